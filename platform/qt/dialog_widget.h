#pragma once
// The Qt window of a CDialog: keeps the controls in template order and gives them the
// dialog keyboard (Enter, Esc, Tab, arrows in radio groups, Alt+F4) and the cursor rule.
// Internal to the layer.

#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

#include "platform/afx_types.h"
#include "platform/dialog_controls.h"
#include "platform/qt/dialog_units.h"

class CWnd;
class QButtonGroup;
class QPushButton;
class WidgetAdapter;

class DialogWidget : public QWidget {
    Q_OBJECT
public:
    DialogWidget();
    ~DialogWidget() override;

    void AddControl(CWnd* pWnd, WidgetAdapter* pAdapter, unsigned long dwStyle);
    void SetDefaultButton(QPushButton* pButton);
    // WM_COMMAND to the dialog, while it has the window.
    void Notify(int nID, UINT nCode);
    void SetBaseUnits(const DialogBaseUnits& units) { m_units = units; }
    const DialogBaseUnits& BaseUnits() const { return m_units; }
    // The radio buttons of the group that begins at control nID, in template order.
    std::vector<CWnd*> RadioGroup(int nID) const { return m_controls.RadioGroup(nID); }
    // The first enabled, visible tab stop; nullptr when there is none.
    QWidget* FirstTabStop() const;
    // Asks the dialog for the cursor of every control and of the client area.
    void ApplyCursors();
    // Forget the dialog object: the window is being destroyed.
    void Detach();
    // What its window object holds it by.
    WidgetAdapter* Adapter() const { return m_pAdapter; }

    // The window of a dialog (made as one), or nullptr.
    static DialogWidget* Of(const CWnd* pDialog);

    // The name of the radio group that begins at control nID, for assistive technology.
    void SetGroupName(int nID, const QString& strName);
    static constexpr const char* kGroupNameProperty = "mirvaneGroupName";

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    bool focusNextPrevChild(bool bNext) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    CWnd* Dialog() const;
    int IndexOf(const QWidget* pWidget) const; // the control holding pWidget, or -1
    WidgetAdapter* AdapterAt(int nIndex) const { return m_adapters[static_cast<size_t>(nIndex)]; }
    // Whether it can take the focus now, and whether a radio button is chosen.
    CDialogControls::Test Usable() const;
    CDialogControls::Test Checked() const;
    bool HandleKey(QWidget* pWatched, QKeyEvent* pKey);
    bool PressEnter(QWidget* pFocus);
    bool MoveInGroup(int nIndex, int nStep);
    void AskCursor(QWidget* pWidget);
    void FollowFocus(QWidget* pFocus);
    bool IgnoreAccessKey(const QKeyEvent* pKey) const;

    CDialogControls m_controls;
    std::vector<WidgetAdapter*> m_adapters;     // each control's kind, in the same order
    std::map<int, QButtonGroup*> m_radioGroups; // by the index that starts the group
    DialogBaseUnits m_units{1, 1};
    QPointer<QPushButton> m_pDefault;
    void KeepNormalSize();

    WidgetAdapter* m_pAdapter;
    bool m_bDetached = false;
    bool m_bStatesWatched = false;
    bool m_bSizeFreed = false; // while a compositor keeps the window maximised
    QSize m_fixedSize;
};
