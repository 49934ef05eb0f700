#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

/// A file in memory (memfd) that the readers under test open by path like any
/// other regular file, refilled with each input; no disk is touched.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    /// Replaces the content by `size` bytes at `data`.
    void Fill(const uint8_t* data, std::size_t size);
    /// A path that opens this file.
    const std::string& Path() const { return m_path; }

private:
    int m_fd;
    std::string m_path;
};

} // namespace fuzzing
