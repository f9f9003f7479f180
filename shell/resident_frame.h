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

    // The icon menu's About entry.
    enum { IDM_ABOUT = 0x8000 };
    // The frame's window class, by which a second copy finds the running one.
    static constexpr char CLASS_NAME[] = "MirvaneFrameClass";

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
