// The application object's own part: the one settings store and the profile functions over
// it. Starting the toolkit and the message loop is qt/win_app.cpp's.
#include "platform/win_app.h"

#include "platform/wnd.h"
#include "settings/profile_store.h"

CProfileStore& CWinApp::GetProfileStore()
{
    // The store is made on first use with the name m_strProfileName holds then; a later change of
    // the name does not reach it. The names must therefore be derived before the first profile
    // call.
    if (!m_pProfile)
        m_pProfile = std::make_unique<CProfileStore>(m_strProfileName);
    return *m_pProfile;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return m_nExitCode;
}

int CWinApp::GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault)
{
    return GetProfileStore().GetInt(lpszSection, lpszEntry, nDefault);
}

CString CWinApp::GetProfileString(const char* lpszSection, const char* lpszEntry,
                                  const char* lpszDefault)
{
    return GetProfileStore().GetString(lpszSection, lpszEntry,
                                       lpszDefault != nullptr ? lpszDefault : "");
}

BOOL CWinApp::WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue)
{
    return GetProfileStore().WriteInt(lpszSection, lpszEntry, nValue);
}

// A null value reaches the store as "", so it cannot be told from an empty text; in MFC null
// deletes the entry instead.
BOOL CWinApp::WriteProfileString(const char* lpszSection, const char* lpszEntry,
                                 const char* lpszValue)
{
    return GetProfileStore().WriteString(lpszSection, lpszEntry,
                                         lpszValue != nullptr ? lpszValue : "");
}

// The open batch belongs to the one store that all profile functions share, so writes made through
// any of them join it until EndProfileWrites.
void CWinApp::BeginProfileWrites()
{
    GetProfileStore().BeginWrites();
}

BOOL CWinApp::EndProfileWrites()
{
    return GetProfileStore().CommitWrites();
}
