#pragma once
// The image of the settings file as this process last read or wrote it, kept for as long as
// the file on disk is provably the same one, so that the many reads of a session of the
// program (every option read, every opening of the window) cost a stat instead of a read.
// Plain C++.
//
// The same file means the same device, inode, size, and modification and change times to the
// nanosecond. A file read is kept only when its last change lies before the read began, by
// the clock the file system stamps changes with: a rewrite in place that kept the size then
// shows in its times. A file this process has just written is kept at once, as a copy of the
// image written: what the writer changes after that is in neither the file nor the copy.

#include <memory>
#include <string>

#include <sys/stat.h>
#include <time.h>

#include "settings/profile_image.h"

class CProfileCache {
public:
    // The kept image of strPath when st is still its file; null otherwise.
    static std::shared_ptr<const CProfileImage> Find(const std::string& strPath,
                                                     const struct stat& st);
    // After a read of the file, begun at tBegun (CProfileFile::FileClock).
    static void KeepRead(const std::string& strPath, const struct stat& st,
                         const struct timespec& tBegun,
                         std::shared_ptr<const CProfileImage> pImage);
    // After this process replaced the file with the image.
    static void KeepWritten(const std::string& strPath, const struct stat& st,
                            std::shared_ptr<const CProfileImage> pImage);
    static void Forget(const std::string& strPath);
};
