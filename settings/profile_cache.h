#pragma once
// The image of the settings file as this process last read or wrote it, kept for as long as
// the file on disk is provably the same one, so that the many reads of a session of the
// program (every option read, every opening of the window) cost a stat instead of a read.
// Plain C++.
//
// The same file means the same device, inode, size, modification and change times. A file
// read is kept only when it was last changed more than a second before the read began: a
// rewrite in place that kept the size could otherwise fall within the file system's
// timestamp granularity and go unseen. A file this process has just written is kept at once,
// as a copy of the image written: what the writer changes after that is in neither the file
// nor the copy.

#include <memory>
#include <string>

#include <sys/stat.h>

#include "settings/profile_image.h"

class CProfileCache {
public:
    // The kept image of strPath when st is still its file; null otherwise.
    static std::shared_ptr<const CProfileImage> Find(const std::string& strPath,
                                                     const struct stat& st);
    // After a read of the file, begun at tRead.
    static void KeepRead(const std::string& strPath, const struct stat& st, time_t tRead,
                         std::shared_ptr<const CProfileImage> pImage);
    // After this process replaced the file with the image.
    static void KeepWritten(const std::string& strPath, const struct stat& st,
                            std::shared_ptr<const CProfileImage> pImage);
    static void Forget(const std::string& strPath);
};
