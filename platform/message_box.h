#pragma once
// A modal message box captioned with the application title, owned by and centred on the
// window in front; returns IDOK.

#include "platform/afx_types.h"

int AfxMessageBox(const CString& strText, UINT nType = MB_OK, UINT nIDHelp = 0);
