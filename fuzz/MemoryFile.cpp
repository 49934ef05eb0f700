/*
 * Holds each fuzz input in a memfd that readers open through its /proc/self/fd path; any failure
 * aborts the run.
 */
#include "fuzz/MemoryFile.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzzing {

MemoryFile::MemoryFile()
    : m_fd(::memfd_create("fuzz-input", MFD_CLOEXEC))
{
    if (m_fd < 0)
        std::abort();
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

MemoryFile::~MemoryFile()
{
    ::close(m_fd);
}

void MemoryFile::Fill(const uint8_t* data, std::size_t size)
{
    // Truncating first drops the bytes a longer previous input left past the new end.
    if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
}

} // namespace fuzzing
