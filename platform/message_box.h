#pragma once
// A modal message box captioned with the application title; returns IDOK.

#include "platform/afx_types.h"

int AfxMessageBox(const CString& strText, UINT nType = MB_OK, UINT nIDHelp = 0);
