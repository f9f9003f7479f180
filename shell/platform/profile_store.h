#pragma once
// An initialisation file on disk, by its path. Plain C++.
//
// A read takes no lock: a file is only ever replaced whole, so a reader sees the old file or
// the new one. It reads the file unless the image kept of it is still that file
// (profile_cache.h). Each write is one edit session (profile_session.h)
// of its own; a sequence of writes that belong together uses one session for all of them.
// The rules of the file's text are those of CProfileImage.

#include <memory>
#include <string>

#include "shell/platform/profile_image.h"

class CProfileStore {
public:
    explicit CProfileStore(std::string strPath);
    const std::string& GetPath() const { return m_strPath; }

    // The file as it is now; an absent, unreadable or irregular file reads as empty.
    std::shared_ptr<const CProfileImage> Read() const;

    // The stored text (at most nMaxChars - 1 characters) or strDefault when the key is absent.
    std::string GetString(const std::string& strSection, const std::string& strKey,
                          const std::string& strDefault, int nMaxChars = 260) const;
    // The stored signed decimal integer, or nDefault when the key is absent.
    int GetInt(const std::string& strSection, const std::string& strKey, int nDefault) const;
    // Creates the folder, file, section and key as needed; false when nothing could be written.
    // A line break in strValue becomes a blank; a section holding ']' or a key holding '=' (or
    // either holding a line break, or empty) cannot be stored and gives false.
    bool WriteString(const std::string& strSection, const std::string& strKey,
                     const std::string& strValue);
    bool WriteInt(const std::string& strSection, const std::string& strKey, int nValue);

private:
    std::string m_strPath;
};
