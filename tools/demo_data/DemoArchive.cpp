/*
 * Writes a zip with libzip and then checks it. The first pass creates the file and adds each
 * folder prefix once. It adds each member deflated at level 9, with FIXED_TIME on every entry, and
 * zip_close writes it all. The second pass reopens the file read-only with consistency checks and
 * compares each stored CRC-32 with the caller's value. Every failure discards any open archive
 * before it throws.
 */
#include "tools/demo_data/DemoArchive.h"

#include <zip.h>

#include <filesystem>
#include <set>
#include <stdexcept>

namespace tools {

namespace {

// 1994-01-01 00:00 UTC: a fixed time keeps the archive bytes the same on every run.
constexpr time_t FIXED_TIME = 757382400;

// The libzip message is copied before zip_discard frees the archive that owns it; a null archive
// gives a generic reason.
[[noreturn]] void Fail(const std::string& path, const std::string& what, zip_t* archive)
{
    std::string reason = archive ? zip_strerror(archive) : "unknown error";
    if (archive)
        zip_discard(archive);
    throw std::runtime_error("Cannot " + what + " the archive " + path + ": " + reason);
}

} // namespace

void WriteDemoArchive(
    const std::string& path, const std::vector<ArchiveMember>& members, const std::vector<std::uint32_t>& expected_crcs)
{
    // ZIP_EXCL makes zip_open fail when the path exists, so an older archive is removed first.
    std::filesystem::remove(path);
    int error_code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &error_code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, error_code);
        std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error("Cannot create the archive " + path + ": " + reason);
    }

    std::set<std::string> folders;
    for (const auto& member : members) {
        // Each slash yields a prefix that ends in a slash; "Game/Disk 1.adf" gives "Game/". The
        // set ensures each folder entry is added once across all members.
        for (auto slash = member.name.find('/'); slash != std::string::npos; slash = member.name.find('/', slash + 1)) {
            std::string folder = member.name.substr(0, slash + 1);
            if (!folders.insert(folder).second)
                continue;
            zip_int64_t index = zip_dir_add(archive, folder.c_str(), ZIP_FL_ENC_UTF_8);
            if (index < 0 || zip_file_set_mtime(archive, index, FIXED_TIME, 0) < 0)
                Fail(path, "add a folder to", archive);
        }
        // With freep 0 libzip neither copies nor frees the buffer, so member.bytes must stay alive
        // until zip_close reads it.
        zip_source_t* source = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
        if (!source)
            Fail(path, "fill", archive);
        zip_int64_t index = zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that zip_file_add rejects stays with the caller, so it is freed here.
            zip_source_free(source);
            Fail(path, "add a file to", archive);
        }
        if (zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 9) < 0
            || zip_file_set_mtime(archive, index, FIXED_TIME, 0) < 0)
            Fail(path, "set up", archive);
    }
    if (zip_close(archive) < 0)
        Fail(path, "write", archive);

    archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error_code);
    if (!archive)
        throw std::runtime_error("Cannot read back the archive " + path);
    // expected_crcs runs parallel to members and must hold at least members.size() entries.
    for (std::size_t i = 0; i < members.size(); ++i) {
        zip_stat_t stat;
        if (zip_stat(archive, members[i].name.c_str(), 0, &stat) < 0)
            Fail(path, "read back", archive);
        // A stat without a CRC counts as a mismatch.
        if (!(stat.valid & ZIP_STAT_CRC) || stat.crc != expected_crcs[i]) {
            zip_discard(archive);
            throw std::runtime_error("The archive " + path + " stores another CRC-32 for " + members[i].name);
        }
    }
    zip_discard(archive);
}

} // namespace tools
