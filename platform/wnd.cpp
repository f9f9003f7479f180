// The window objects' own bookkeeping: ownership, children, the message map. The widgets
// behind them are qt/wnd.cpp's.
#include "platform/wnd.h"

#include <algorithm>
#include <vector>

#include "platform/window_handle.h"

namespace {

CWnd::DestroyedHook g_pfnDestroyedHook = nullptr;

// Windows made by the layer that may own others.
std::vector<CWnd*>& LiveWindows()
{
    static std::vector<CWnd*> windows;
    return windows;
}

void Forget(CWnd* pWnd)
{
    auto& windows = LiveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), pWnd), windows.end());
}

const MessageMapEntry* FindEntry(const MessageMap* pMap, UINT message, WPARAM wParam)
{
    auto nID = static_cast<int>(LOWORD(wParam));
    UINT nCode = HIWORD(wParam);
    for (; pMap != nullptr; pMap = pMap->pBaseMap) {
        for (const MessageMapEntry& entry : pMap->entries) {
            if (entry.nMessage != message)
                continue;
            if (message != WM_COMMAND || (entry.nID == nID && entry.nCode == nCode))
                return &entry;
        }
    }
    return nullptr;
}

} // namespace

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Only this level's handlers are left to run here: the derived parts are gone.
    if (m_hWnd)
        DestroyWindow();
    Forget(this);
}

const MessageMap* CWnd::GetThisMessageMap()
{
    static const MessageMap map{nullptr, {}};
    return &map;
}

const MessageMap* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

void CWnd::SetDestroyedHook(DestroyedHook pfnHook)
{
    g_pfnDestroyedHook = pfnHook;
}

void CWnd::AttachWindow(HWND hWnd, CWnd* pOwner)
{
    m_hWnd = std::move(hWnd);
    m_pOwnerWnd = pOwner;
    BindWindow(m_hWnd, this);
    LiveWindows().push_back(this);
}

void CWnd::AddChild(int nID, std::unique_ptr<CWnd> pChild)
{
    pChild->m_nID = nID;
    pChild->m_pOwnerWnd = this;
    if (pChild->m_hWnd)
        BindWindow(pChild->m_hWnd, pChild.get());
    if (nID == -1) {
        // Controls without an id cannot be asked for; keep them under unused negative keys.
        int nKey = -2;
        while (m_children.count(nKey) != 0)
            --nKey;
        m_children[nKey] = std::move(pChild);
    } else {
        m_children[nID] = std::move(pChild);
    }
}

void CWnd::ClearChildren()
{
    m_children.clear();
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    if (nID < 0 && nID != -1)
        return nullptr;
    auto it = m_children.find(nID);
    return it == m_children.end() ? nullptr : it->second.get();
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Owned windows go first, as their owner's destruction takes them along.
    std::vector<CWnd*> owned;
    for (CWnd* pWnd : LiveWindows()) {
        if (pWnd != this && pWnd->m_pOwnerWnd == this && pWnd->m_hWnd)
            owned.push_back(pWnd);
    }
    for (CWnd* pWnd : owned) {
        auto& windows = LiveWindows();
        if (std::find(windows.begin(), windows.end(), pWnd) != windows.end())
            pWnd->DestroyWindow();
    }
    if (!m_hWnd)
        return TRUE; // an owned window's handler destroyed this one already

    SendMessage(WM_DESTROY);
    Forget(this);
    for (auto& child : m_children)
        child.second->m_hWnd = nullptr;
    HWND hWnd = std::move(m_hWnd);
    m_hWnd = nullptr;
    ReleaseWindow(hWnd);
    OnWindowGone();

    if (g_pfnDestroyedHook != nullptr)
        g_pfnDestroyedHook(this);
    PostNcDestroy();
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const MessageMapEntry* pEntry = FindEntry(GetMessageMap(), message, wParam))
        return pEntry->pfn(this, wParam, lParam);
    switch (message) {
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_QUERYOPEN:
        return OnQueryOpen();
    case WM_SETCURSOR:
        return OnSetCursor(reinterpret_cast<CWnd*>(wParam), LOWORD(lParam), HIWORD(lParam));
    default:
        return 0;
    }
}

void CWnd::OnClose()
{
    DestroyWindow();
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return FALSE;
    // Delivered only while the same window exists; its object may be gone otherwise.
    PostToWindow(m_hWnd, [message, wParam, lParam](CWnd* pWnd) {
        pWnd->SendMessage(message, wParam, lParam);
    });
    return TRUE;
}

BOOL CWnd::OnSetCursor(CWnd* pWnd, UINT /*nHitTest*/, UINT /*message*/)
{
    if (pWnd != nullptr && pWnd->m_hWnd)
        SetWindowCursor(pWnd->m_hWnd, nullptr);
    return FALSE;
}

BOOL CWnd::SetClientCursor(HCURSOR hCursor, CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT || pWnd == nullptr || !pWnd->m_hWnd)
        return OnSetCursor(pWnd, nHitTest, message);
    SetWindowCursor(pWnd->m_hWnd, hCursor);
    return TRUE;
}

void CWnd::OnSysCommand(UINT nID, LPARAM /*lParam*/)
{
    if (!m_hWnd)
        return;
    UINT nCommand = nID & 0xFFF0;
    if (nCommand == SC_CLOSE)
        SendMessage(WM_CLOSE);
    else if (nCommand != SC_RESTORE || SendMessage(WM_QUERYOPEN))
        ShowForCommand(m_hWnd, nCommand); // moving and sizing are the desktop's
}
