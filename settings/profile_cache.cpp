/*
 * Keeps one shared image per path in a process-wide map, together with the file state it belongs
 * to. Find compares that state with the caller's fresh stat and drops an entry that no longer
 * matches; the two Keep methods replace entries.
 */
#include "settings/profile_cache.h"

#include "settings/profile_file.h"

#include <map>
#include <utility>

namespace {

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

} // namespace

std::shared_ptr<const CProfileImage> CProfileCache::Find(const std::string& strPath,
                                                         const struct stat& st)
{
    auto it = Kept().find(strPath);
    if (it == Kept().end())
        return nullptr;
    Entry& entry = it->second;
    if (!CProfileFile::IsSameFile(entry.st, st)) {
        // Callers that still hold the old image keep it alive through their own shared_ptr.
        Kept().erase(it);
        return nullptr;
    }
    return entry.pImage;
}

void CProfileCache::KeepRead(const std::string& strPath, const struct stat& st,
                             const struct timespec& tBegun,
                             std::shared_ptr<const CProfileImage> pImage)
{
    if (CProfileFile::IsSettledBefore(st, tBegun))
        Kept()[strPath] = Entry{st, std::move(pImage)};
    else
        Kept().erase(strPath);
}

// Skips the settling check of KeepRead, so st must describe the file exactly as this process wrote
// it.
void CProfileCache::KeepWritten(const std::string& strPath, const struct stat& st,
                                std::shared_ptr<const CProfileImage> pImage)
{
    Kept()[strPath] = Entry{st, std::move(pImage)};
}

void CProfileCache::Forget(const std::string& strPath)
{
    Kept().erase(strPath);
}
