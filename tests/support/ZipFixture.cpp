/*
 * Builds zip fixtures through libzip and computes the CRC-32 that tests compare with scanner
 * results. WriteZip creates or truncates the archive and adds each entry in order from an
 * in-memory buffer. libzip writes the file only at zip_close, and any failure discards the archive
 * and throws. CrcOf uses the scanner's table update with the usual all-ones start and final
 * inversion.
 */
#include "tests/support/ZipFixture.h"

#include "scanner/Crc32.h"

#include <filesystem>
#include <stdexcept>
#include <zip.h>

namespace testing_support {

void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries, bool stored)
{
    // zip_close writes the file at `path`, so its folder has to exist before then.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot create " + path);
    for (const auto& [name, content] : entries) {
        zip_int64_t index = -1;
        if (!name.empty() && name.back() == '/') {
            index = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The final 0 tells libzip not to free the buffer: the data stays owned by `entries`,
            // which lives until zip_close has read it.
            zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
            index = source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW);
            // A source that zip_file_add refused still has to be freed here; an accepted one
            // belongs to the archive. The store flag is applied only to file entries, never to
            // folders.
            if (index < 0)
                zip_source_free(source);
            else if (stored)
                zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
        if (index < 0) {
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + " to " + path);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path);
    }
}

uint32_t CrcOf(const std::string& content)
{
    // Starts at 0xFFFFFFFF and inverts the result, the standard form: for "123456789" it gives
    // CBF43926.
    return ~scanner::UpdateCrc32ByTable(
        0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(content.data()), content.size());
}

} // namespace testing_support
