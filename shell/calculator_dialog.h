#pragma once
// The calculator window: a modeless dialog on template 101. One object lives as long as the
// resident frame; its window is made by OpenDialog and destroyed at every closing, and the
// members (expression, result, base, angle unit, engineering state) outlive it.

#include "evaluator/eval_context.h"
#include "platform/dialog.h"

class CComboBox;

class CCalculatorDialog : public CDialog {
public:
    CCalculatorDialog();
    ~CCalculatorDialog() override;

    // Makes and shows the window; FALSE when it could not be made.
    BOOL OpenDialog();

    CString m_strExpression; // combo box 1100
    CString m_strResult;     // result field 1101
    int m_nBase;             // CNumberText::BASE_*, the index of the base button
    int m_nAngle;            // 0 DEG, 1 RAD, 2 GRA
    RECT m_rectWindow;       // where OnInitDialog placed the window
    HCURSOR m_hCursor;
    CEvalContext m_context;

    // Engineering display of DEC results, shifted by ENG+ and ENG-.
    int m_bEngineering; // 1 while the engineering form is shown
    int m_nEngStep;     // -5..-1 and 1..5: where the form stands relative to the split form
    double m_dEngMantissa;
    int m_nEngExponent;

    const MessageMap* GetMessageMap() const override;
    void OnCancel() override; // Esc: closes as the close button does

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnDestroy();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnCloseButton();
    void OnCalculate();
    void OnVersion();
    void OnHelp();
    void OnUserFunctions();
    void OnVariables();
    void OnOptions();

    // Result and display mode (calculator_display.cpp).
    void FormatResult();
    void OnBaseChanged();
    void OnAngleChanged();
    void OnCopyResult();
    void OnEngPlus();
    void OnEngMinus();
    void AnnounceResult(const CString& strBefore = CString()); // the result, after strBefore

private:
    CComboBox* GetExpressionBox() const;
    void GotoExpression(); // the focus back to the combo box
    void ShowNewestEntry();
    void NameControls();
    void PlaceWindow();
    void LoadSettings();
    void SaveSettings();
    void UpdateHistory();
    void StepEngineering(int nDirection); // ENG+ 1, ENG- -1
};
