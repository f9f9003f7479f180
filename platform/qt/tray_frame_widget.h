#pragma once
// The Qt side of a CFrameWnd: a widget that is never put on the screen, holding the system
// menu and, where the desktop has a tray, the tray icon that shows it. Internal to the layer.

#include <QPointer>
#include <QWidget>

#include <functional>

#include "platform/afx_types.h"

class QMenu;
class QSystemTrayIcon;
class CWnd;
class WidgetAdapter;

class TrayFrameWidget : public QWidget {
    Q_OBJECT
public:
    // wantsTray: asked when the tray is looked for, whether to make the icon.
    TrayFrameWidget(const QString& strTitle, const QIcon& icon, std::function<bool()> wantsTray);
    ~TrayFrameWidget() override;

    static TrayFrameWidget* Of(const CWnd* pFrame); // a frame's widget (made as one), or nullptr

    // SW_HIDE takes the icon away; anything else shows the frame as its icon. The tray is
    // looked for only once the windows shown by then are on the screen.
    void ShowAs(int nCmdShow);
    // Still waiting to look for the tray: until then, no icon proves nothing.
    bool IsLookingForTray() const { return m_bIconPending; }
    void Detach();
    QMenu* Menu() const { return m_pMenu; }
    QSystemTrayIcon* Tray() const { return m_pTray; }
    // Posts WM_SYSCOMMAND nID to the frame, only while it is enabled, then and on delivery:
    // a modal dialog started meanwhile must not have a command run inside its loop.
    // bFromOutside: asked for by another copy, which may want the calculator in front.
    void PostCommand(UINT nID, bool bFromOutside = false);
    // Activates pWnd (a window this frame owns) as another copy asked.
    void ActivateFromOutside(CWnd* pWnd);
    bool RunsRequestFromOutside() const { return m_bFromOutside; }
    // What its window object holds it by.
    WidgetAdapter* Adapter() const { return m_pAdapter; }

signals:
    void menuAboutToShow();
    void enabledChanged();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    CWnd* Frame() const;
    void ShowTrayIcon();

    QString m_strTitle;
    QIcon m_icon;
    std::function<bool()> m_wantsTray;
    QMenu* m_pMenu;
    QSystemTrayIcon* m_pTray = nullptr;
    WidgetAdapter* m_pAdapter;
    bool m_bDetached = false;
    bool m_bShownAsIcon = false;
    bool m_bIconPending = false;
    bool m_bFromOutside = false;
};
