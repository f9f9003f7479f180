/*
 * Edits and queries a menu held as a list of items. The methods that take flags resolve their
 * target through Find, and new items are made by MakeItem, so both addressing modes behave alike
 * throughout. Changes touch only the list; whoever shows the menu has to read it again.
 */
#include "platform/menu.h"

int CMenu::Find(UINT nPosition, UINT nFlags) const
{
    if (nFlags & MF_BYPOSITION)
        return nPosition < m_items.size() ? static_cast<int>(nPosition) : -1;
    // Separators carry id 0 and are skipped, so a search for command 0 cannot hit one. Of items
    // with the same id the first is taken.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i].bSeparator && m_items[i].nID == nPosition)
            return static_cast<int>(i);
    }
    return -1;
}

CMenu::Item CMenu::MakeItem(UINT nFlags, UINT nID, const char* lpszText)
{
    Item item;
    item.bSeparator = (nFlags & MF_SEPARATOR) != 0;
    item.bGrayed = (nFlags & MF_GRAYED) != 0;
    item.nID = item.bSeparator ? 0 : nID;
    if (!item.bSeparator && lpszText != nullptr)
        item.strText = lpszText;
    return item;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, const char* lpszNewItem)
{
    int nIndex = Find(nPosition, nFlags);
    if (nIndex < 0)
        return FALSE;
    Item& item = m_items[static_cast<size_t>(nIndex)];
    // MakeItem returns an item that is not hidden, so the flag is carried over; otherwise
    // modifying a hidden placeholder would make it appear.
    bool bHidden = item.bHidden;
    item = MakeItem(nFlags, nIDNewItem, lpszNewItem);
    item.bHidden = bHidden;
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, const char* lpszNewItem)
{
    int nIndex = Find(nPosition, nFlags);
    if (nIndex < 0) {
        // By position, past the end appends; a missing command inserts nothing.
        if (!(nFlags & MF_BYPOSITION))
            return FALSE;
        // In a menu of 7 items, positions 7 and 20 both append at index 7. A found item, even a
        // hidden one, is pushed down by the new one.
        nIndex = static_cast<int>(m_items.size());
    }
    m_items.insert(m_items.begin() + nIndex, MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    int nIndex = Find(nPosition, nFlags);
    if (nIndex < 0)
        return FALSE;
    m_items.erase(m_items.begin() + nIndex);
    return TRUE;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0 || nPos >= GetMenuItemCount())
        return static_cast<UINT>(-1);
    return m_items[static_cast<size_t>(nPos)].nID;
}

CString CMenu::GetMenuString(UINT nIDItem, UINT nFlags) const
{
    int nIndex = Find(nIDItem, nFlags);
    // A missing item and one without text both give an empty string.
    return nIndex < 0 ? CString() : m_items[static_cast<size_t>(nIndex)].strText;
}
