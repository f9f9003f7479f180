/*
 * Holds the bytes of a file either in a string handed in or in an anonymous mapping filled by
 * ReadFrom; a mapping, once there, is what View shows. ReadFrom drops the old contents, sizes the
 * mapping from the file and grows it while data keeps coming. The object alone owns the mapping,
 * so moves hand it over and leave the source with none. Views taken earlier do not survive another
 * ReadFrom.
 */
#include "settings/profile_bytes.h"

#include <cerrno>
#include <utility>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kReadPiece = 65536;

// Rounds up to whole pages; with 4096-byte pages, 4097 becomes 8192.
size_t PageRounded(size_t n)
{
    const size_t nPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (n + nPage - 1) / nPage * nPage;
}

} // namespace

CProfileBytes::CProfileBytes(std::string strBytes) : m_str(std::move(strBytes)) {}

CProfileBytes::~CProfileBytes()
{
    Unmap();
}

// Clearing the source's pointer keeps its destructor from unmapping pages that now belong here.
CProfileBytes::CProfileBytes(CProfileBytes&& other) noexcept
    : m_str(std::move(other.m_str)),
      m_pMapped(std::exchange(other.m_pMapped, nullptr)),
      m_nSize(std::exchange(other.m_nSize, 0)),
      m_nCapacity(std::exchange(other.m_nCapacity, 0))
{
}

CProfileBytes& CProfileBytes::operator=(CProfileBytes&& other) noexcept
{
    // On self-assignment, Unmap would throw away the very bytes to be kept.
    if (this != &other) {
        Unmap();
        m_str = std::move(other.m_str);
        m_pMapped = std::exchange(other.m_pMapped, nullptr);
        m_nSize = std::exchange(other.m_nSize, 0);
        m_nCapacity = std::exchange(other.m_nCapacity, 0);
    }
    return *this;
}

void CProfileBytes::Unmap()
{
    if (m_pMapped)
        munmap(m_pMapped, m_nCapacity);
    m_pMapped = nullptr;
    m_nSize = m_nCapacity = 0;
}

// The mapping moves when it cannot grow in place; its pages are never copied twice over.
bool CProfileBytes::Grow(size_t nAtLeast)
{
    size_t nCapacity = PageRounded(nAtLeast);
    void* p = m_pMapped ? mremap(m_pMapped, m_nCapacity, nCapacity, MREMAP_MAYMOVE)
                        : mmap(nullptr, nCapacity, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A failed mremap leaves the old mapping in place, and the members still describe it, so Unmap
    // can release it later.
    if (p == MAP_FAILED) {
        errno = ENOMEM;
        return false;
    }
    m_pMapped = static_cast<char*>(p);
    m_nCapacity = nCapacity;
    return true;
}

bool CProfileBytes::ReadFrom(int fd)
{
    Unmap();
    m_str.clear();
    // Room for the whole file at once, and one piece more to see its end.
    struct stat st;
    // The size is only a first guess; when it is unknown, reading starts with one piece and grows.
    size_t nExpected = fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    if (!Grow(nExpected + kReadPiece))
        return false;
    for (;;) {
        // Keeps at least one piece free before each read, as a read of zero bytes would look like
        // the end of the file. Growing by half each time keeps the number of remaps low.
        if (m_nCapacity - m_nSize < kReadPiece && !Grow(m_nCapacity + m_nCapacity / 2 + kReadPiece))
            return false;
        ssize_t n = read(fd, m_pMapped + m_nSize, m_nCapacity - m_nSize);
        if (n < 0 && errno == EINTR)
            continue;
        // The bytes read so far stay mapped, so the caller must go by the result and not by View.
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        m_nSize += static_cast<size_t>(n);
    }
}
