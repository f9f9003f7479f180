#pragma once
// The help document in a window of the program's own, for a desktop where no viewer can show
// it: read-only, its links followed inside the window (a link out of the program goes to the
// desktop), Esc closes it. One window, shown again on the next request. Internal to the layer:
// CWinApp::WinHelp falls back to it.

#include <QWidget>

class QTextBrowser;
class QUrl;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the document at strPath, or brings the window up with it; false when the file
    // cannot be read.
    static bool ShowDocument(const QString& strPath);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    HelpWindow();
    bool Load(const QString& strPath);
    void OnLink(const QUrl& url);

    QTextBrowser* m_pBrowser;
    QString m_strPath;
};
