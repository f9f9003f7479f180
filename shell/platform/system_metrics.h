#pragma once
// SM_CXFULLSCREEN and SM_CYFULLSCREEN: the primary screen's available width and height.

int GetSystemMetrics(int nIndex);
