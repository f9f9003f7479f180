// The frame's own part: its system menu and the message map. The icon in the tray, the menu
// on the screen and the requests of other copies are qt/frame_wnd.cpp's.
#include "platform/frame_wnd.h"

#include <utility>
#include <vector>

const MessageMap* CFrameWnd::GetThisMessageMap()
{
    static const MessageMap map{CWnd::GetThisMessageMap(), {}};
    return &map;
}

const MessageMap* CFrameWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

void CFrameWnd::ResetSystemMenu()
{
    std::vector<CMenu::Item> items = {
        {SC_RESTORE,
         "元のサイズに戻す(\x1E"
         "R\x1F"
         "ﾓ)",
         false, false, false},
        {SC_MOVE,
         "移動(\x1E"
         "M\x1F"
         "ｲ)",
         false, false, true}, // cannot work on an icon here
        {SC_SIZE,
         "サイズ変更(\x1E"
         "S\x1F"
         "ｻ)",
         false, false, false},
        {SC_MINIMIZE,
         "最小化(\x1E"
         "N\x1F"
         "ｻ)",
         false, false, false},
        {SC_MAXIMIZE,
         "最大化(\x1E"
         "X\x1F"
         "ｻ)",
         false, false, false},
        {0, "", true, false, false},
        {SC_CLOSE,
         "閉じる(\x1E"
         "C\x1F"
         "ﾄ)",
         false, false, false},
    };
    m_systemMenu.SetItems(std::move(items));
}

bool CFrameWnd::OffersCommand(UINT nID) const
{
    for (const CMenu::Item& item : m_systemMenu.GetItems()) {
        if (!item.bSeparator && !item.bHidden && !item.bGrayed && item.nID == nID)
            return true;
    }
    return false;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}
