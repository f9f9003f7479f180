#pragma once
// An initialisation file on disk, by its path. Plain C++.
//
// A read takes no lock: a file is only ever replaced whole, so a reader sees the old file or
// the new one; one that another program is rewriting in place is let finish first. It reads
// the file unless the image kept of it is still that file (profile_cache.h). A file that is
// not this user's (profile_file.h) reads as empty, and standard error says why, once. Each write is
// one edit session (profile_session.h) of its own, unless it falls between BeginWrites and
// CommitWrites: the writes there share one session, so they reach the file all together or not at
// all. The rules of the file's text are those of CProfileImage.

#include <memory>
#include <string>

#include "settings/profile_image.h"

class CProfileSession;

class CProfileStore {
public:
    explicit CProfileStore(std::string strPath);
    ~CProfileStore();
    CProfileStore(CProfileStore&&) noexcept;
    CProfileStore(const CProfileStore&) = delete;
    CProfileStore& operator=(const CProfileStore&) = delete;
    const std::string& GetPath() const { return m_strPath; }

    // The file as it is now, with the writes made since BeginWrites; an absent, unreadable or
    // irregular file reads as empty.
    std::shared_ptr<const CProfileImage> Read() const;

    // The stored text (at most nMaxChars - 1 characters) or strDefault when the key is absent.
    std::string GetString(const std::string& strSection, const std::string& strKey,
                          const std::string& strDefault,
                          int nMaxChars = CProfileImage::MAX_TEXT_CHARS) const;
    // The stored signed decimal integer, or nDefault when the key is absent.
    int GetInt(const std::string& strSection, const std::string& strKey, int nDefault) const;
    // Creates the folder, file, section and key as needed; false when nothing could be written.
    // A line break in strValue becomes a blank; a section holding ']' or a key holding '=' (or
    // either holding a line break, or empty) cannot be stored and gives false.
    bool WriteString(const std::string& strSection, const std::string& strKey,
                     const std::string& strValue);
    bool WriteInt(const std::string& strSection, const std::string& strKey, int nValue);

    // Groups the writes up to CommitWrites into one locked read and one replacement of the
    // file. Pairs nest: the outermost CommitWrites writes. CommitWrites is false, with the
    // file as it was, when the writes could not be saved.
    void BeginWrites();
    bool CommitWrites();

private:
    std::string m_strPath;
    std::unique_ptr<CProfileSession> m_pSession; // between BeginWrites and CommitWrites
    int m_nWriteDepth = 0;
};
