#include "platform/linux/LhasaReader.h"

#include "platform/IoError.h"

#include <climits>
#include <cstring>
#include <lhasa.h>

namespace platform::linux_desktop {
namespace {

/// The CRC-16 that LHA stores for each entry's unpacked data (polynomial 0x8005,
/// reflected, starting at 0).
std::uint16_t Crc16(std::uint16_t crc, const unsigned char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

/// The archive file as lhasa's input stream; a read failure of the file is kept
/// and thrown once lhasa returns, since lhasa itself cannot tell it from the end.
class StreamState {
public:
    explicit StreamState(std::unique_ptr<InputFile> file)
        : m_file(std::move(file))
    {
    }

    static int ReadCallback(void* handle, void* buffer, std::size_t size)
    {
        return static_cast<StreamState*>(handle)->Read(buffer, size);
    }

    // lhasa skips the data of an entry it does not unpack (a folder's, say) by
    // reading it when the stream has no skip of its own, and goes on reading at
    // the end of the file for as many bytes as a damaged header declares; this
    // skip fails at the end of the file instead.
    static int SkipCallback(void* handle, std::size_t size)
    {
        return static_cast<StreamState*>(handle)->Skip(size) ? 1 : 0;
    }

    /// Throws the IoError met by a read, if any.
    void ThrowReadFailure() const
    {
        if (!m_failure.empty())
            throw IoError(m_failure);
    }

private:
    int Read(void* buffer, std::size_t size)
    {
        if (!m_failure.empty())
            return -1;
        try {
            const std::size_t wanted = size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : size;
            return static_cast<int>(m_file->Read(static_cast<unsigned char*>(buffer), wanted));
        } catch (const IoError& error) {
            m_failure = error.what();
            return -1;
        }
    }

    bool Skip(std::size_t size)
    {
        unsigned char buffer[4096];
        while (size > 0) {
            const int got = Read(buffer, size < sizeof buffer ? size : sizeof buffer);
            if (got <= 0)
                return false;
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }

    std::unique_ptr<InputFile> m_file;
    std::string m_failure;
};

const LHAInputStreamType STREAM_TYPE = { &StreamState::ReadCallback, &StreamState::SkipCallback, nullptr };

class LhasaArchive : public LhaArchive {
public:
    explicit LhasaArchive(std::unique_ptr<InputFile> file)
        : m_state(std::move(file))
    {
        m_stream = lha_input_stream_new(&STREAM_TYPE, &m_state);
        if (m_stream != nullptr)
            m_reader = lha_reader_new(m_stream);
        if (m_reader == nullptr)
            throw ArchiveError("out of memory");
        // Folders are reported once, where they are stored, and never again.
        lha_reader_set_dir_policy(m_reader, LHA_READER_DIR_PLAIN);
    }

    ~LhasaArchive() override
    {
        if (m_reader != nullptr)
            lha_reader_free(m_reader);
        if (m_stream != nullptr)
            lha_input_stream_free(m_stream);
    }

    LhasaArchive(const LhasaArchive&) = delete;
    LhasaArchive& operator=(const LhasaArchive&) = delete;

    std::optional<ArchiveEntry> Next() override
    {
        m_header = lha_reader_next_file(m_reader);
        m_state.ThrowReadFailure();
        if (m_header == nullptr)
            return std::nullopt;
        m_done = 0;
        m_crc = 0;
        ArchiveEntry entry;
        const bool special = std::strcmp(m_header->compress_method, LHA_COMPRESS_TYPE_DIR) == 0;
        entry.kind = !special                     ? ArchiveEntryKind::File
            : m_header->symlink_target != nullptr ? ArchiveEntryKind::Link
                                                  : ArchiveEntryKind::Folder;
        if (m_header->path != nullptr)
            entry.path = m_header->path;
        if (m_header->filename != nullptr)
            entry.path += m_header->filename;
        if (entry.kind == ArchiveEntryKind::Folder && !entry.path.empty() && entry.path.back() == '/')
            entry.path.pop_back();
        entry.size = entry.kind == ArchiveEntryKind::File ? m_header->length : 0;
        return entry;
    }

    std::size_t Read(unsigned char* buffer, std::size_t size) override
    {
        if (m_header == nullptr || std::strcmp(m_header->compress_method, LHA_COMPRESS_TYPE_DIR) == 0)
            return 0;
        const std::size_t left = m_header->length - m_done;
        if (left == 0 || size == 0) {
            if (left == 0 && m_crc != m_header->crc)
                throw ArchiveError("the data of an entry does not match its checksum");
            return 0;
        }
        const std::size_t got = lha_reader_read(m_reader, buffer, size < left ? size : left);
        m_state.ThrowReadFailure();
        if (got == 0)
            throw ArchiveError(std::string("the data of an entry is damaged or packed with the unknown method ")
                + m_header->compress_method);
        m_crc = Crc16(m_crc, buffer, got);
        m_done += got;
        return got;
    }

private:
    StreamState m_state;
    LHAInputStream* m_stream = nullptr;
    LHAReader* m_reader = nullptr;
    LHAFileHeader* m_header = nullptr;
    std::size_t m_done = 0;
    std::uint16_t m_crc = 0;
};

} // namespace

std::unique_ptr<LhaArchive> LhasaReader::Open(std::unique_ptr<InputFile> file)
{
    return std::make_unique<LhasaArchive>(std::move(file));
}

} // namespace platform::linux_desktop
