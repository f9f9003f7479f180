#pragma once
// The program's main window, which lives as an icon for as long as the program runs. It owns
// the one calculator dialog object; its icon's menu opens the calculator and the About box.

#include "platform/frame_wnd.h"

class CCalculatorDialog;

class CResidentFrame : public CFrameWnd {
public:
    CResidentFrame();
    ~CResidentFrame() override;

    CCalculatorDialog* m_pDialog;

    const MessageMap* GetMessageMap() const override;

protected:
    BOOL OnQueryEndSession();
    BOOL OnQueryOpen();
    void OnSysColorChange();
    void OnSysCommand(UINT nID, LPARAM lParam);

private:
    bool HasCalculatorWindow() const;
    void EditSystemMenu();
    void ShowAbout();
};
