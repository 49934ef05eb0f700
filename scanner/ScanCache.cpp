#include "scanner/ScanCache.h"

#include "platform/IoError.h"
#include "scanner/Crc32.h"
#include "scanner/DamagedImage.h"
#include "scanner/FileCrc32.h"
#include "scanner/ImageKind.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace scanner {
namespace {

// The file: the magic text, then one record per file, then the number of records
// and the CRC-32 of everything before it. Numbers are little-endian.
//   record: kind (1 image, 2 archive, 3 folder, 4 image of two CRC-32s, 5 archive holding packed images), path, size
//   (8), modification time (8), change time (8), device (8), inode (8), then for an image its CRC-32 (4), and for
//   kind 4 the file's own (4) after it; for an archive its entry count (4) and per entry its CRC-32 (4) and name, and
//   for kind 5 a byte after the name, 1 when the CRC-32 of the packed disk (4) follows; for a folder its entry count
//   (4) and per entry its kind (1: bit 0 a folder, bit 1 a link) and name. A text is its length (4) and its bytes.
//   Kinds 4 and 5 are written only where kinds 1 and 2 cannot say it, so a cache of plain images and archives
//   stays what it was.
constexpr char MAGIC[] = "ZarVO scan cache 3\n";
constexpr std::size_t MAGIC_LENGTH = sizeof MAGIC - 1;
constexpr unsigned char IMAGE_RECORD = 1;
constexpr unsigned char ARCHIVE_RECORD = 2;
constexpr unsigned char FOLDER_RECORD = 3;
constexpr unsigned char TWO_CRC_IMAGE_RECORD = 4;
constexpr unsigned char PACKED_ARCHIVE_RECORD = 5;
constexpr unsigned char ENTRY_IS_FOLDER = 1;
constexpr unsigned char ENTRY_IS_LINK = 2;
constexpr std::size_t TRAILER_LENGTH = 8;

constexpr int64_t UNSETTLED_NS = 10'000'000'000;

/// Reads into `buffer` until `size` bytes or the end of the file; how many were read.
std::size_t ReadUpTo(platform::InputFile& file, char* buffer, std::size_t size)
{
    std::size_t total = 0;
    while (total < size) {
        const std::size_t got = file.Read(reinterpret_cast<unsigned char*>(buffer) + total, size - total);
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

class Writer {
public:
    void Byte(unsigned char value) { m_bytes.push_back(static_cast<char>(value)); }
    void Number(uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            Byte(static_cast<unsigned char>(value >> (8 * i)));
    }
    void Text(const std::string& text)
    {
        Number(text.size(), 4);
        m_bytes += text;
    }
    void Stat(const platform::FileStat& stat)
    {
        Number(stat.size, 8);
        Number(static_cast<uint64_t>(stat.modified_ns), 8);
        Number(static_cast<uint64_t>(stat.changed_ns), 8);
        Number(stat.device, 8);
        Number(stat.inode, 8);
    }
    void Entry(const platform::ZipDirEntry& entry)
    {
        Number(entry.crc32, 4);
        Text(entry.name);
        if (packed_entries) {
            Byte(entry.disk_crc32 ? 1 : 0);
            if (entry.disk_crc32)
                Number(*entry.disk_crc32, 4);
        }
    }
    /// Whether archive entries are written with their disk CRC-32s (kind 5).
    bool packed_entries = false;
    void Entry(const platform::FolderEntry& entry)
    {
        Byte((entry.is_folder ? ENTRY_IS_FOLDER : 0) | (entry.is_link ? ENTRY_IS_LINK : 0));
        Text(entry.name);
    }
    /// An entry count, then the entries.
    template <typename Entry> void Entries(const std::vector<Entry>& entries)
    {
        Number(entries.size(), 4);
        for (const Entry& entry : entries)
            this->Entry(entry);
    }
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

/// Reads the records; every read fails softly at the end of the bytes.
class Reader {
public:
    Reader(const std::string& bytes, std::size_t begin, std::size_t end)
        : m_bytes(bytes)
        , m_at(begin)
        , m_end(end)
    {
    }

    bool AtEnd() const { return m_at == m_end; }
    bool Number(uint64_t& value, int bytes)
    {
        if (m_end - m_at < static_cast<std::size_t>(bytes))
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(m_bytes[m_at + i])) << (8 * i);
        m_at += static_cast<std::size_t>(bytes);
        return true;
    }
    bool Crc(uint32_t& value)
    {
        uint64_t wide = 0;
        if (!Number(wide, 4))
            return false;
        value = static_cast<uint32_t>(wide);
        return true;
    }
    bool Text(std::string& text)
    {
        uint64_t length = 0;
        if (!Number(length, 4) || m_end - m_at < length)
            return false;
        text.assign(m_bytes, m_at, length);
        m_at += length;
        return true;
    }
    /// The stat of a record of `type`.
    bool Stat(platform::FileStat& stat, platform::FileType type)
    {
        uint64_t modified = 0;
        uint64_t changed = 0;
        if (!Number(stat.size, 8) || !Number(modified, 8) || !Number(changed, 8) || !Number(stat.device, 8)
            || !Number(stat.inode, 8))
            return false;
        stat.type = type;
        stat.modified_ns = static_cast<int64_t>(modified);
        stat.changed_ns = static_cast<int64_t>(changed);
        return true;
    }
    bool Entry(platform::ZipDirEntry& entry)
    {
        if (!Crc(entry.crc32) || !Text(entry.name))
            return false;
        if (!packed_entries)
            return true;
        uint64_t packed = 0;
        if (!Number(packed, 1) || packed > 1)
            return false;
        if (packed == 1) {
            uint32_t disk = 0;
            if (!Crc(disk))
                return false;
            entry.disk_crc32 = disk;
        }
        return true;
    }
    /// Whether archive entries are read with their disk CRC-32s (kind 5).
    bool packed_entries = false;
    bool Entry(platform::FolderEntry& entry)
    {
        uint64_t kind = 0;
        if (!Number(kind, 1) || kind > (ENTRY_IS_FOLDER | ENTRY_IS_LINK))
            return false;
        entry.is_folder = (kind & ENTRY_IS_FOLDER) != 0;
        entry.is_link = (kind & ENTRY_IS_LINK) != 0;
        return Text(entry.name);
    }
    /// An entry count, then the entries.
    template <typename Entry> bool Entries(std::vector<Entry>& entries)
    {
        uint64_t count = 0;
        if (!Number(count, 4))
            return false;
        for (uint64_t i = 0; i < count; ++i) {
            entries.emplace_back();
            if (!this->Entry(entries.back()))
                return false;
        }
        return true;
    }

private:
    const std::string& m_bytes;
    std::size_t m_at;
    std::size_t m_end;
};

uint32_t CrcOfBytes(const std::string& bytes, std::size_t length)
{
    return ~UpdateCrc32(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(bytes.data()), length);
}

bool IsOfType(const std::optional<platform::FileStat>& status, platform::FileType type)
{
    return status && status->type == type;
}

/// zip.ReadDirectory(path) with the disk CRC-32 of every packed entry, read in
/// the same opening of the archive; the first entry that cannot be read or
/// unpacked sets the directory's error, unless it has one.
platform::ZipDirectory ReadWithPackedEntries(
    const std::string& path, platform::ZipReader& zip, platform::DmsUnpacker* dms)
{
    const auto packed = [](const platform::ZipDirEntry& entry) {
        const std::optional<ImageKind> kind = ImageKindOf(entry.name);
        return kind && *kind != ImageKind::Plain;
    };
    std::string first_error;
    const auto take = [&](platform::ZipDirEntry& entry, const std::string& content, std::string error) {
        if (error.empty()) {
            const ImageKind kind = *ImageKindOf(entry.name);
            try {
                const ImageCrcs crcs = PackedImageCrcs(kind, content, dms);
                // A ".dms" that could not be unpacked has its own CRC-32 alone,
                // which the entry holds already.
                if (kind == ImageKind::Gzip || crcs.file_crc)
                    entry.disk_crc32 = crcs.crc;
            } catch (const DamagedImage& damage) {
                error = "Cannot read the packed disk image \"" + entry.name + "\" in the zip archive \"" + path
                    + "\": " + damage.what();
            }
        }
        if (!error.empty() && first_error.empty())
            first_error = std::move(error);
    };
    platform::ZipDirectory directory = zip.ReadDirectoryWith(path, packed, platform::MAX_EXTRACTED_SIZE, take);
    if (directory.error.empty())
        directory.error = std::move(first_error);
    return directory;
}

} // namespace

ScanCache::ScanCache(int64_t remember_before_ns)
    : m_remember_before_ns(remember_before_ns)
{
}

ScanCache::ScanCache(ScanCache&& other) noexcept
    : m_remember_before_ns(other.m_remember_before_ns)
    , m_loaded_damaged(other.m_loaded_damaged)
    , m_images(std::move(other.m_images))
    , m_archives(std::move(other.m_archives))
    , m_folders(std::move(other.m_folders))
{
}

ScanCache& ScanCache::operator=(ScanCache&& other) noexcept
{
    m_remember_before_ns = other.m_remember_before_ns;
    m_loaded_damaged = other.m_loaded_damaged;
    m_images = std::move(other.m_images);
    m_archives = std::move(other.m_archives);
    m_folders = std::move(other.m_folders);
    return *this;
}

void ScanCache::Load(const std::string& bytes)
{
    m_images = {};
    m_archives = {};
    m_folders = {};
    // Cleared once the bytes have proved whole.
    m_loaded_damaged = !bytes.empty();
    if (bytes.size() < MAGIC_LENGTH + TRAILER_LENGTH || bytes.compare(0, MAGIC_LENGTH, MAGIC) != 0)
        return;
    const std::size_t body_end = bytes.size() - TRAILER_LENGTH;
    Reader trailer(bytes, body_end, bytes.size());
    uint64_t count = 0;
    uint32_t crc = 0;
    if (!trailer.Number(count, 4) || !trailer.Crc(crc) || crc != CrcOfBytes(bytes, body_end + 4))
        return;

    Records<ImageCrcs> images;
    Records<std::vector<platform::ZipDirEntry>> archives;
    Records<std::vector<platform::FolderEntry>> folders;
    Reader reader(bytes, MAGIC_LENGTH, body_end);
    uint64_t records = 0;
    while (!reader.AtEnd()) {
        uint64_t kind = 0;
        std::string path;
        platform::FileStat status;
        if (!reader.Number(kind, 1) || !reader.Text(path))
            return;
        const platform::FileType type = kind == FOLDER_RECORD ? platform::FileType::Folder : platform::FileType::File;
        if (!reader.Stat(status, type))
            return;
        if (kind == IMAGE_RECORD || kind == TWO_CRC_IMAGE_RECORD) {
            auto& image = images.loaded[path];
            image.status = status;
            if (!reader.Crc(image.value.crc))
                return;
            if (kind == TWO_CRC_IMAGE_RECORD) {
                uint32_t file_crc = 0;
                if (!reader.Crc(file_crc))
                    return;
                image.value.file_crc = file_crc;
            }
        } else if (kind == ARCHIVE_RECORD || kind == PACKED_ARCHIVE_RECORD) {
            auto& archive = archives.loaded[path];
            archive.status = status;
            reader.packed_entries = kind == PACKED_ARCHIVE_RECORD;
            if (!reader.Entries(archive.value))
                return;
        } else if (kind == FOLDER_RECORD) {
            auto& folder = folders.loaded[path];
            folder.status = status;
            if (!reader.Entries(folder.value))
                return;
        } else {
            return;
        }
        ++records;
    }
    // Each path once, as Serialise() writes them.
    if (records != count || images.loaded.size() + archives.loaded.size() + folders.loaded.size() != records)
        return;
    m_loaded_damaged = false;
    m_images = std::move(images);
    m_archives = std::move(archives);
    m_folders = std::move(folders);
}

std::string ScanCache::Serialise() const
{
    Writer writer;
    writer.Bytes() = MAGIC;
    uint64_t records = 0;
    const auto start = [&](unsigned char kind, const std::string& path, const platform::FileStat& status) {
        writer.Byte(kind);
        writer.Text(path);
        writer.Stat(status);
        ++records;
    };
    for (const auto& [path, image] : m_images.kept) {
        start(image.value.file_crc ? TWO_CRC_IMAGE_RECORD : IMAGE_RECORD, path, image.status);
        writer.Number(image.value.crc, 4);
        if (image.value.file_crc)
            writer.Number(*image.value.file_crc, 4);
    }
    for (const auto& [path, archive] : m_archives.kept) {
        writer.packed_entries = std::any_of(archive.value.begin(), archive.value.end(),
            [](const platform::ZipDirEntry& entry) { return entry.disk_crc32.has_value(); });
        start(writer.packed_entries ? PACKED_ARCHIVE_RECORD : ARCHIVE_RECORD, path, archive.status);
        writer.Entries(archive.value);
    }
    for (const auto& [path, folder] : m_folders.kept) {
        start(FOLDER_RECORD, path, folder.status);
        writer.Entries(folder.value);
    }
    writer.Number(records, 4);
    writer.Number(CrcOfBytes(writer.Bytes(), writer.Bytes().size()), 4);
    return writer.Bytes();
}

bool ScanCache::Changed() const
{
    return m_loaded_damaged || m_images.kept != m_images.loaded || m_archives.kept != m_archives.loaded
        || m_folders.kept != m_folders.loaded;
}

template <typename Value>
std::optional<Value> ScanCache::Reuse(Records<Value>& records, const std::string& path,
    const platform::FileStat& status, const std::function<bool(const Value&)>& stale)
{
    const std::lock_guard lock(m_mutex);
    const auto loaded = records.loaded.find(path);
    if (loaded == records.loaded.end() || loaded->second.status != status || (stale && stale(loaded->second.value)))
        return std::nullopt;
    if (Settled(status))
        records.kept.insert_or_assign(path, loaded->second);
    return loaded->second.value;
}

template <typename Value>
void ScanCache::Keep(Records<Value>& records, const std::string& path, const platform::FileStat& status, Value value)
{
    if (!Settled(status))
        return;
    const std::lock_guard lock(m_mutex);
    records.kept.insert_or_assign(path, Record<Value> { status, std::move(value) });
}

bool ScanCache::Settled(const platform::FileStat& stat) const
{
    return stat.modified_ns < m_remember_before_ns && stat.changed_ns < m_remember_before_ns;
}

std::optional<uint32_t> ScanCache::ImageCrc(const std::string& path, const std::optional<platform::FileStat>& status,
    const std::function<std::optional<uint32_t>()>& read)
{
    const std::optional<ImageCrcs> crcs = ImageCrcsOf(path, status, [&]() -> std::optional<ImageCrcs> {
        const std::optional<uint32_t> crc = read();
        return crc ? std::optional<ImageCrcs>(ImageCrcs { *crc, std::nullopt }) : std::nullopt;
    });
    return crcs ? std::optional<uint32_t>(crcs->crc) : std::nullopt;
}

std::optional<ImageCrcs> ScanCache::ImageCrcsOf(const std::string& path,
    const std::optional<platform::FileStat>& status, const std::function<std::optional<ImageCrcs>()>& read,
    const std::function<bool(const ImageCrcs&)>& stale)
{
    if (!IsOfType(status, platform::FileType::File))
        return read();
    if (std::optional<ImageCrcs> crcs = Reuse(m_images, path, *status, stale))
        return crcs;
    const std::optional<ImageCrcs> crcs = read();
    if (crcs)
        Keep(m_images, path, *status, *crcs);
    return crcs;
}

platform::ZipDirectory ScanCache::ArchiveDirectory(const std::string& path,
    const std::optional<platform::FileStat>& status, const std::function<platform::ZipDirectory()>& read,
    const std::function<bool(const std::vector<platform::ZipDirEntry>&)>& stale)
{
    if (!IsOfType(status, platform::FileType::File))
        return read();
    if (std::optional<std::vector<platform::ZipDirEntry>> entries = Reuse(m_archives, path, *status, stale))
        return { std::move(*entries), {} };
    platform::ZipDirectory directory = read();
    if (directory.error.empty())
        Keep(m_archives, path, *status, directory.entries);
    return directory;
}

std::vector<platform::FolderEntry> ScanCache::FolderListing(const std::string& path,
    const std::optional<platform::FileStat>& status, const std::function<std::vector<platform::FolderEntry>()>& read)
{
    if (!IsOfType(status, platform::FileType::Folder))
        return read();
    if (std::optional<std::vector<platform::FolderEntry>> entries = Reuse(m_folders, path, *status))
        return std::move(*entries);
    std::vector<platform::FolderEntry> entries = read();
    const bool holds_link
        = std::any_of(entries.begin(), entries.end(), [](const platform::FolderEntry& entry) { return entry.is_link; });
    if (!entries.empty() && !holds_link)
        Keep(m_folders, path, *status, entries);
    return entries;
}

std::optional<ImageCrcs> CachedImageCrcs(const std::string& path, platform::FileSystem& files, ScanCache* cache,
    platform::DmsUnpacker* dms, const std::function<bool()>& between)
{
    const auto read = [&] { return ReadImageCrcs(path, files, dms, between); };
    if (cache == nullptr)
        return read();
    const bool unpackable = dms != nullptr && ImageKindOf(path) == ImageKind::DiskMasher;
    // The status is taken before reading, so that a change during the read
    // shows as a different status next time.
    return cache->ImageCrcsOf(
        path, files.Stat(path), read, [unpackable](const ImageCrcs& crcs) { return unpackable && !crcs.file_crc; });
}

platform::ZipDirectory CachedArchiveDirectory(const std::string& path, platform::FileSystem& files,
    platform::ZipReader& zip, ScanCache* cache, platform::DmsUnpacker* dms)
{
    const auto read = [&] { return ReadWithPackedEntries(path, zip, dms); };
    if (cache == nullptr)
        return read();
    const auto lacks_disk_crc = [dms](const std::vector<platform::ZipDirEntry>& entries) {
        return std::any_of(entries.begin(), entries.end(), [dms](const platform::ZipDirEntry& entry) {
            const std::optional<ImageKind> kind = ImageKindOf(entry.name);
            return !entry.disk_crc32 && (kind == ImageKind::Gzip || (kind == ImageKind::DiskMasher && dms != nullptr));
        });
    };
    return cache->ArchiveDirectory(path, files.Stat(path), read, lacks_disk_crc);
}

int64_t SettledBeforeNow()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() - UNSETTLED_NS;
}

ScanCache LoadScanCache(platform::FileSystem& files, const std::string& path, int64_t remember_before_ns)
{
    ScanCache cache(remember_before_ns);
    const std::optional<platform::FileStat> stat = files.Stat(path);
    if (!stat || stat->type != platform::FileType::File)
        return cache;
    // The start and the size are checked before the rest is read: a huge or
    // foreign file named like the cache must not be read whole on the window's
    // thread. The start alone, which is no whole cache, marks it for replacing.
    std::string bytes(std::min<uint64_t>(stat->size, MAGIC_LENGTH), '\0');
    try {
        const std::unique_ptr<platform::InputFile> file = files.OpenRead(path);
        bytes.resize(ReadUpTo(*file, bytes.data(), bytes.size()));
        if (bytes == MAGIC && stat->size <= MAX_SCAN_CACHE_BYTES) {
            // One byte more than the size told, so that a file that grew since shows.
            bytes.resize(stat->size + 1);
            bytes.resize(MAGIC_LENGTH + ReadUpTo(*file, bytes.data() + MAGIC_LENGTH, bytes.size() - MAGIC_LENGTH));
        }
    } catch (const platform::IoError&) {
        bytes.clear();
    }
    cache.Load(bytes);
    return cache;
}

void SaveScanCache(platform::FileSystem& files, const ScanCache& cache, const std::string& path)
{
    if (!cache.Changed())
        return;
    try {
        files.ReplaceFile(path, cache.Serialise());
    } catch (const platform::IoError&) {
        // Next scan reads every file again, as without the cache.
    }
}

} // namespace scanner
