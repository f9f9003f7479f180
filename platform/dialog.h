#pragma once
// CDialog: a dialog built from a numbered template, modal (DoModal) or modeless (Create).
//
// Keyboard: Enter presses the default push button, or the push button that has the focus;
// Esc is IDCANCEL (OnCancel); Tab and Shift+Tab walk the tab stops in template order; the
// arrow keys move within a radio group; Alt+letter presses the control whose caption marks
// that letter; Alt+F4 and the close box are the system Close (WM_SYSCOMMAND SC_CLOSE),
// whose default processing reaches OnCancel.
//
// The mouse cursor: whenever the pointer enters the dialog or one of its controls, the layer
// sends WM_SETCURSOR with HTCLIENT and that window or control; a handler that returns
// SetClientCursor sets its cursor there. Caption and border keep the desktop's cursors.

#include "platform/data_exchange.h"
#include "platform/wnd.h"

struct DialogTemplate;

class CDialog : public CWnd {
public:
    CDialog(); // no template until Create
    explicit CDialog(int nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: makes the window from the template, owned by pParentWnd or, without one, by
    // the application's main window; runs OnInitDialog and shows it when the template's
    // style is visible. FALSE when the template is unknown.
    BOOL Create(int nIDTemplate, CWnd* pParentWnd = nullptr);

    // Makes ready, once the program is idle, what a dialog on this template draws with and
    // keeps between openings (its fonts and their glyphs, the style's caches), so that its
    // first opening is as quick as the later ones: its controls are built away from the
    // screen, drawn into an image and thrown away. No window is made, nothing is exchanged.
    static void PrepareWhenIdle(int nIDTemplate);

    // Modal: makes the window over the parent given to the constructor (or the main window),
    // disables that window while it runs, and returns IDOK or IDCANCEL (the value given to
    // EndDialog), or -1 when the template is unknown. Over an always-on-top window the
    // dialog is on top too.
    virtual int DoModal();
    // Ends a modal dialog with nResult; a modeless one is destroyed.
    void EndDialog(int nResult);
    // The innermost modal dialog that runs now, or nullptr.
    static CDialog* GetRunningModal();
    // Ends every modal dialog that runs with IDCANCEL, the innermost first; each DoModal
    // returns once the loops inside it have ended.
    static void CancelRunningModals();

    // TRUE: controls to members; FALSE: members to controls (DoDataExchange).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // WM_NEXTDLGCTL: the focus to pWndCtrl, with all of its text selected when it is an edit
    // field or a combo box.
    void GotoDlgCtrl(CWnd* pWndCtrl);

    // Names the radio group that begins at control nIDFirst, for assistive technology, in the
    // user's language.
    void SetGroupName(int nIDFirst, const CString& strName);

    // Alt+chLetter (A-Z) clicks button nID from anywhere in the window, though its caption
    // marks no letter. The focus stays where it is, and assistive technology is told the
    // button's name, since nothing else on the screen answers the key.
    void SetAccessKey(char chLetter, int nID);

    // Runs during creation; the default loads the controls (UpdateData(FALSE)) and returns
    // TRUE, which gives the focus to the first tab stop. Return FALSE when you set it.
    virtual BOOL OnInitDialog();
    // The default saves the controls (UpdateData(TRUE)) and ends with IDOK.
    virtual void OnOK();
    // The default ends with IDCANCEL.
    virtual void OnCancel();

    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    void OnClose() override; // the close box, Alt+F4: IDCANCEL
    void OnWindowGone() override;

    int m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    friend class CDialogBuilder;
    BOOL CreateFromTemplate(CWnd* pOwner, bool bModal);
    void CommandOK() { OnOK(); }
    void CommandCancel() { OnCancel(); }

    struct ModalState;
    ModalState* m_pModal = nullptr; // while DoModal runs
};
