#pragma once
// The Qt side of a CFrameWnd: a tray icon with the system menu, or, without a tray, a small
// window that stays minimised. Internal to the layer.

#include <QPointer>
#include <QWidget>

class QMenu;
class QSystemTrayIcon;
class CWnd;

class FrameWindow : public QWidget {
    Q_OBJECT
public:
    FrameWindow(const QString& strTitle, const QIcon& icon, bool bUseTray);
    ~FrameWindow() override;

    void ShowAs(int nCmdShow);
    void Detach();
    QMenu* Menu() const { return m_pMenu; }
    QSystemTrayIcon* Tray() const { return m_pTray; }

signals:
    void menuAboutToShow();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

private:
    CWnd* Frame() const;
    void RequestRestore();

    QMenu* m_pMenu;
    QSystemTrayIcon* m_pTray = nullptr;
    bool m_bDetached = false;
    bool m_bWasMinimized = false;
};
