#pragma once
// A menu as data: items with command ids and captions (\x1E/\x1F access-key marks allowed).
// The window that shows the menu rebuilds its Qt menu from it.

#include <vector>

#include "platform/afx_types.h"

class CMenu {
public:
    struct Item {
        UINT nID = 0;
        CString strText;
        bool bSeparator = false;
        bool bGrayed = false;
        bool bHidden = false; // kept as a place to insert before, never shown
    };

    // nPosition is a command id with MF_BYCOMMAND, an index with MF_BYPOSITION; FALSE when
    // there is no such item.
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem = 0,
                    const char* lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem = 0,
                    const char* lpszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);

    int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
    UINT GetMenuItemID(int nPos) const; // 0 for a separator, -1 beyond the menu
    CString GetMenuString(UINT nIDItem, UINT nFlags) const;

    const std::vector<Item>& GetItems() const { return m_items; }
    void SetItems(std::vector<Item> items) { m_items = std::move(items); }

private:
    int Find(UINT nPosition, UINT nFlags) const; // index or -1
    static Item MakeItem(UINT nFlags, UINT nID, const char* lpszText);

    std::vector<Item> m_items;
};
