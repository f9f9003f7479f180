#pragma once
// The bytes of a settings file as read, in memory of their own that goes back to the system
// when they are dropped. Plain C++.
//
// A file read into the heap would leave the heap that much larger: after one free of a block
// this size the allocator serves the next from the heap and keeps it, so a file of a few
// megabytes read twice would cost twice its size. Pages mapped for the file alone are
// unmapped whole.

#include <cstddef>
#include <string>
#include <string_view>

class CProfileBytes {
public:
    CProfileBytes() = default;
    explicit CProfileBytes(std::string strBytes);
    ~CProfileBytes();
    CProfileBytes(CProfileBytes&& other) noexcept;
    CProfileBytes& operator=(CProfileBytes&& other) noexcept;
    CProfileBytes(const CProfileBytes&) = delete;
    CProfileBytes& operator=(const CProfileBytes&) = delete;

    // Reads fd from where it stands to its end; false with errno on a read error or when
    // there is no memory for it (ENOMEM).
    bool ReadFrom(int fd);

    std::string_view View() const
    {
        return m_pMapped ? std::string_view(m_pMapped, m_nSize) : m_str;
    }

private:
    bool Grow(size_t nAtLeast);
    void Unmap();

    std::string m_str;         // bytes handed in
    char* m_pMapped = nullptr; // bytes read
    size_t m_nSize = 0;        // of the mapped bytes
    size_t m_nCapacity = 0;    // of the mapping
};
