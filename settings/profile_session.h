#pragma once
// One edit of an initialisation file: read once, changed in memory, replaced once. Plain C++.
//
// Opening the session takes an exclusive lock on <file>.lock beside the file and reads the
// file, or takes a copy of the image kept of it while the file is still that one
// (profile_cache.h); the lock is held until the session ends, so two programs of ours never
// interleave their edits. Commit writes <file>.tmp in the same folder, syncs it and renames it
// over the file, then syncs the folder: a crash, a kill or a full disk leaves the old file or
// the new one, whole. A temporary file left by a killed save is removed by the next one.
//
// Another program (an editor) takes no lock: it may rewrite the file in place at any moment.
// The session waits while a program holds the file open for writing, and when the file
// changed between the read and the rename, or the file replaced was written to after all, it
// reads what is there then and makes its own writes again on that: the lines it did not write
// survive, and for its own keys the last writer wins.
//
// A symbolic link is written through to the file it names, which keeps its owner and mode,
// but only a link that trusted_link.h trusts. Replacing a file with other hard links parts it
// from them; standard error says so, once.
// A file of another user, a read-only file, or anything but a regular file is never replaced,
// and nothing is made in a folder of another user.
// A commit that fails leaves the file as it was and says why on standard error (a message
// equal to the last one is not repeated).

#include <memory>
#include <string>
#include <vector>

#include "settings/profile_file.h"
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
    // The file as it was read (empty when it did not exist), with the session's writes.
    const CProfileImage& GetImage() const { return *m_pImage; }

    // As CProfileImage's; each write is kept, to be made again on a file that changed.
    bool WriteString(const std::string& strSection, const std::string& strKey,
                     const std::string& strValue);
    bool WriteInt(const std::string& strSection, const std::string& strKey, int nValue);

    // Replaces the file with the image (nothing to do when nothing changed). False, with the
    // file as it was and the reason on standard error, when it cannot be done.
    bool Commit();

private:
    struct Write {
        std::string strSection, strKey, strValue;
    };

    bool Open();
    bool TakeLock();
    bool ReadTarget();
    bool Rebase();
    bool CheckReplaceable();
    bool WriteTemporary(const std::string& strTemp, int& fd);
    bool Replace();
    void SayIfLinked();
    bool IsWritten(const struct stat& st) const;
    bool Fail(const std::string& strWhat, int nErrno = 0);

    std::string m_strPath; // as given
    CProfileFile m_file;   // its folder, and the file the image was read from
    int m_fdLock = -1;
    bool m_bOpen = false;
    std::shared_ptr<CProfileImage> m_pImage = std::make_shared<CProfileImage>();
    std::vector<Write> m_writes;  // since the last commit
    struct stat m_stWritten = {}; // of the file the last commit wrote
    std::string m_strError;
};
