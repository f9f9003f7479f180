#pragma once
// The settings file where it lies: the folder it is in, opened, and the file there as this
// process last looked at it. Plain C++.
//
// Only a file that is this user's is opened: every link on the way trusted (trusted_link.h),
// a regular file of the user's own in a folder of the user's own (for reading, root's will
// do). Reads never block (a FIFO in place of the file is refused, not waited on).
//
// A file is told unchanged by its device, inode, size and nanosecond modification and change
// times. Another program that rewrites the file in place holds it open for writing meanwhile;
// WaitForWriters asks the kernel whether any program does (through a read lease, taken and
// let go at once) where the file system can tell.

#include <string>

#include <sys/stat.h>
#include <time.h>

#include "settings/profile_bytes.h"

class CProfileFile {
public:
    // How long a read or a save waits for another program's rewrite before it goes ahead.
    enum { WRITER_WAIT_MS = 5000 };

    CProfileFile() = default;
    ~CProfileFile();
    CProfileFile(const CProfileFile&) = delete;
    CProfileFile& operator=(const CProfileFile&) = delete;

    // Follows strPath's links and opens the folder of the file (for writing: made first, when
    // missing); false, with GetError, when the place is not this user's.
    bool Locate(const std::string& strPath, bool bForWriting);
    // Opens the file at its name for reading; false with GetError when what is there cannot be
    // the settings file. No file there is no error: Exists is then false.
    bool Open();
    // Reads the opened file whole, from its start, and takes its state anew.
    bool Read(CProfileBytes& bytes);
    // True once no other program holds the opened file open for writing, or when that cannot
    // be told; false when one still did after nMs.
    bool WaitForWriters(int nMs) const;
    // What the opened file holds is as it was read (its size and modification time).
    bool IsUnchanged() const;
    // The file at the name is the one opened.
    bool IsAtName() const;
    // The opened file's state, from before the read.
    const struct stat& GetStat() const { return m_st; }
    bool Exists() const { return m_fd >= 0; }

    int GetFolder() const { return m_fdFolder; }
    const std::string& GetName() const { return m_strName; }
    std::string GetFullName() const { return m_strFolder + "/" + m_strName; }
    const std::string& GetError() const { return m_strError; }

    // Same device, inode, size and times.
    static bool IsSameFile(const struct stat& a, const struct stat& b);
    // When a file's change time lies before tBegun (a clock reading of the file system's own
    // clock), a later change shows in its times, even in place at the same size.
    static bool IsSettledBefore(const struct stat& st, const struct timespec& tBegun);
    static struct timespec FileClock();
    // One line on standard error; a message equal to the last one is not repeated.
    static void Report(const std::string& strMessage);
    static void ForgetLastReport();

private:
    bool Fail(const std::string& strWhat, int nErrno = 0);
    bool IsOwner(uid_t uid) const;
    void CloseFile();

    std::string m_strFolder;
    std::string m_strName;
    int m_fdFolder = -1;
    int m_fd = -1;
    bool m_bForWriting = false;
    struct stat m_st = {};
    std::string m_strError;
};
