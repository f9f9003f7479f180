#pragma once
// One edit of an initialisation file: read once, changed in memory, replaced once. Plain C++.
//
// Opening the session takes an exclusive lock on <file>.lock beside the file and reads the
// file, or takes a copy of the image kept of it while the file is still that one
// (profile_cache.h); the lock is held until the session ends, so two programs never interleave
// their edits. Commit writes <file>.tmp in the same folder, syncs it and renames it over the file,
// then syncs the folder: a crash, a kill or a full disk leaves the old file or the new one,
// whole. A temporary file left by a killed save is removed by the next one.
//
// A symbolic link is written through to the file it names, which keeps its owner and mode,
// but only a link that trusted_link.h trusts.
// A file of another user, a read-only file, or anything but a regular file is never replaced,
// and nothing is made in a folder of another user.
// A commit that fails leaves the file as it was and says why on standard error (a message
// equal to the last one is not repeated).

#include <memory>
#include <string>

#include <sys/stat.h>

#include "settings/profile_image.h"

class CProfileSession {
public:
    explicit CProfileSession(const std::string& strPath);
    ~CProfileSession();
    CProfileSession(const CProfileSession&) = delete;
    CProfileSession& operator=(const CProfileSession&) = delete;

    // False when the file could not be locked or read; GetError says why.
    bool IsOpen() const { return m_bOpen; }
    const std::string& GetError() const { return m_strError; }
    // The file as it was read (empty when it did not exist), with the session's changes.
    CProfileImage& GetImage() { return *m_pImage; }
    const CProfileImage& GetImage() const { return *m_pImage; }

    // Replaces the file with the image (nothing to do when nothing changed). False, with the
    // file as it was and the reason on standard error, when it cannot be done.
    bool Commit();

    // Reads fd to its end; false with errno on a read error.
    static bool ReadAll(int fd, std::string& strBytes);

private:
    bool Open();
    bool TakeLock();
    bool ReadTarget();
    bool CheckReplaceable();
    bool WriteTemporary(const std::string& strTemp, int& fd);
    bool Fail(const std::string& strWhat, int nErrno = 0);

    std::string m_strPath;   // as given
    std::string m_strFolder; // of the file itself, a link followed
    std::string m_strName;   // its name in that folder
    int m_fdFolder = -1;
    int m_fdLock = -1;
    bool m_bOpen = false;
    bool m_bExists = false;
    struct stat m_stFile = {}; // of the file as read, when it exists
    std::shared_ptr<CProfileImage> m_pImage = std::make_shared<CProfileImage>();
    std::string m_strError;
};
