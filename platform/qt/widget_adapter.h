#pragma once
// The Qt side of a window or control as its window object sees it. What differs per kind of
// control (edit field, combo box, list box, button, static text) is a hook here, overridden by
// that kind's adapter (beside its class: button.cpp, edit.cpp, ...), which the dialog builder
// picks once when it makes the control; a window of the layer's own has one too
// (DialogWidget, TrayFrameWidget). So CWnd and the dialog never ask which kind they have. The
// adapter is a child of its widget and goes with it. Internal to the layer.

#include <QObject>
#include <QString>
#include <QWidget>

#include <vector>

#include "platform/afx_types.h"

class CWnd;
class QAbstractButton;

class WidgetAdapter : public QObject {
public:
    WidgetAdapter(QWidget* pWidget, const char* pszCaption);
    QWidget* Widget() const { return static_cast<QWidget*>(parent()); }

    // A caption comes back as the program gave it, access-key marks included.
    void SetText(const CString& strText)
    {
        m_strCaption = strText;
        ShowText(strText);
    }
    virtual CString GetText() const { return m_strCaption; }
    // The name assistive technology gives it, already in the user's language.
    virtual void SetAccessibleName(const QString& strName) { Widget()->setAccessibleName(strName); }
    // A static text names the control after it; edit fields, combo boxes and list boxes
    // take that name.
    virtual QString NameForNext() const { return QString(); }
    virtual bool IsNamedByLabel() const { return false; }
    // Whether a click may give it the focus (Tab takes only the tab stops).
    virtual bool IsFocusable() const { return true; }
    // WM_NEXTDLGCTL: the focus, with all of the text selected where there is text.
    virtual void TakeFocus() { Widget()->setFocus(Qt::OtherFocusReason); }
    // Where the template puts it, in pixels inside the dialog.
    virtual void Place(const QRect& rcPlace) { Widget()->setGeometry(rcPlace); }
    // A push button looks like the default button, or not; the others have no such look.
    virtual void ShowAsDefault(bool /*bDefault*/) {}
    // The button of a push button, check box or radio button; nullptr for the other kinds.
    virtual QAbstractButton* Button() const { return nullptr; }
    virtual bool IsRadio() const { return false; }
    virtual bool IsPushButton() const { return false; }
    // A dialog's radio buttons of the group that begins at control nIDFirst; none elsewhere.
    virtual std::vector<CWnd*> RadioGroup(int /*nIDFirst*/) const { return {}; }
    // ShowWindow's nCmdShow: SW_HIDE, SW_SHOWMINNOACTIVE, SW_SHOWMINIMIZED / SW_MINIMIZE,
    // SW_SHOWNORMAL / SW_RESTORE, or shown as it was.
    virtual void ShowAs(int nCmdShow);
    // The window object lets go: the window is being destroyed.
    virtual void Detach() {}
    // While it runs a command another copy asked for: an activation then is the user's wish
    // to have the window in front, not the program's own.
    virtual bool RunsRequestFromOutside() const { return false; }

protected:
    const CString& Caption() const { return m_strCaption; }
    // The caption on the screen; a window shows it as its title.
    virtual void ShowText(const CString& strText);

private:
    CString m_strCaption;
};
