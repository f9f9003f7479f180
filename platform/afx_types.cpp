/*
 * Compares rectangles edge by edge; the member needs :: because the bare name would find itself.
 */
#include "platform/afx_types.h"

BOOL CRect::EqualRect(const RECT& rc) const
{
    return ::EqualRect(this, &rc);
}

BOOL EqualRect(const RECT* lprc1, const RECT* lprc2)
{
    return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
           lprc1->bottom == lprc2->bottom;
}
