/*
 * Remembers settings images by path, each with the stat that belongs to it, and gives one back
 * only while a newer stat still matches. Find drops an entry that no longer matches; KeepRead and
 * KeepWritten replace it. Images are shared and const, so one already handed out outlives its
 * entry.
 */
#include "settings/profile_cache.h"

#include <map>
#include <utility>

namespace {

constexpr time_t kTimestampSlack = 1; // seconds; far beyond any file system's granularity

struct Entry {
    struct stat st = {};
    std::shared_ptr<const CProfileImage> pImage;
};

// By path: a program keeps one settings file, a test a few.
std::map<std::string, Entry>& Kept()
{
    static std::map<std::string, Entry> entries;
    return entries;
}

bool SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    // The change time also catches a rewrite whose modification time was set back.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           SameTime(a.st_mtim, b.st_mtim) && SameTime(a.st_ctim, b.st_ctim);
}

} // namespace

std::shared_ptr<const CProfileImage> CProfileCache::Find(const std::string& strPath,
                                                         const struct stat& st)
{
    auto it = Kept().find(strPath);
    if (it == Kept().end())
        return nullptr;
    Entry& entry = it->second;
    if (!SameFile(entry.st, st)) {
        Kept().erase(it);
        return nullptr;
    }
    return entry.pImage;
}

void CProfileCache::KeepRead(const std::string& strPath, const struct stat& st, time_t tRead,
                             std::shared_ptr<const CProfileImage> pImage)
{
    // An equal sum still counts as too recent: with tRead 100, a change at 99 is not kept, one at
    // 98 is.
    if (st.st_mtim.tv_sec + kTimestampSlack >= tRead ||
        st.st_ctim.tv_sec + kTimestampSlack >= tRead)
        return;
    Kept()[strPath] = Entry{st, std::move(pImage)};
}

void CProfileCache::KeepWritten(const std::string& strPath, const struct stat& st,
                                std::shared_ptr<const CProfileImage> pImage)
{
    Kept()[strPath] = Entry{st, std::move(pImage)};
}

void CProfileCache::Forget(const std::string& strPath)
{
    Kept().erase(strPath);
}
