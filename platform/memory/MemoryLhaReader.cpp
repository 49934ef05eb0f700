/*
 * Implements the test LHA reader. Open reads the whole input file and uses its bytes as the key
 * into `archives`, then returns an archive that walks that key's entries in order. Next moves to
 * the following entry and resets the read position; Read serves the current file entry's content.
 */
#include "platform/memory/MemoryLhaReader.h"

#include <algorithm>
#include <cstring>

namespace platform::memory {
namespace {

class MemoryLhaArchive : public LhaArchive {
public:
    // Keeps a reference to the reader's entry list, so the reader must outlive the archive and
    // that list must stay unchanged while it is read.
    explicit MemoryLhaArchive(const std::vector<MemoryLhaReader::Entry>& entries)
        : m_entries(entries)
    {
    }

    std::optional<ArchiveEntry> Next() override
    {
        if (m_next >= m_entries.size())
            return std::nullopt;
        m_current = &m_entries[m_next++];
        m_offset = 0;
        return m_current->header;
    }

    std::size_t Read(unsigned char* buffer, std::size_t size) override
    {
        // Before the first Next, and for entries that are not files, there is nothing to read.
        if (m_current == nullptr || m_current->header.kind != ArchiveEntryKind::File)
            return 0;
        if (m_current->damaged)
            throw ArchiveError("the data of an entry does not match its checksum");
        // As a real reader, never more than the header declares.
        const std::size_t end = std::min<std::size_t>(m_current->content.size(), m_current->header.size);
        // With 10 content bytes and a declared size of 6, a 100-byte read at offset 4 gets 2
        // bytes, then 0. min(m_offset, end) keeps the subtraction from wrapping.
        const std::size_t got = std::min(size, end - std::min(m_offset, end));
        std::memcpy(buffer, m_current->content.data() + m_offset, got);
        m_offset += got;
        return got;
    }

private:
    const std::vector<MemoryLhaReader::Entry>& m_entries;
    std::size_t m_next = 0;
    const MemoryLhaReader::Entry* m_current = nullptr;
    std::size_t m_offset = 0;
};

} // namespace

std::unique_ptr<LhaArchive> MemoryLhaReader::Open(std::unique_ptr<InputFile> file)
{
    std::string content;
    unsigned char buffer[4096];
    while (const std::size_t got = file->Read(buffer, sizeof buffer))
        content.append(reinterpret_cast<const char*>(buffer), got);
    const auto found = archives.find(content);
    if (found == archives.end())
        throw ArchiveError("no LHA archive");
    // Counts only archives that were recognised.
    ++opened;
    return std::make_unique<MemoryLhaArchive>(found->second);
}

} // namespace platform::memory
