// Adds the disks of the TOSEC DAT in tests/fixtures/tosec/ to the scan
// benchmark's corpus, for the collection report's figures: each disk zipped
// with its exact CRC-32 under the DAT's name, except every 25th (missing); every
// 40th also lies loose in a second folder (a duplicate); and one damaged archive.
//
//   zarvo_report_corpus <corpus folder made by zarvo_bench_corpus>
//
// The output is deterministic: the same folder content on every run.

#include "bench/TosecDatabase.h"
#include "dat/DatDisks.h"
#include "dat/DatFile.h"
#include "tests/support/DiskWithCrc.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZipFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t IMAGE_SIZE = 901120;
constexpr int MISSING_EVERY = 25;
constexpr int DUPLICATE_EVERY = 40;

/// A floppy image of empty sectors with the disk's name in its root block and
/// the CRC-32 the DAT gives it.
std::string DiskImage(const dat::KnownDisk& disk)
{
    std::string image(IMAGE_SIZE, '\0');
    image.replace(0, 4, std::string("DOS\0", 4));
    image.replace(880 * 512 + 432, std::min<std::size_t>(disk.name.size(), 60), disk.name.substr(0, 60));
    return testing_support::ForgeCrc(std::move(image), disk.crc);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path tree = std::filesystem::path(argv[1]) / "tree";
    try {
        const std::string dat_path = std::string(ZARVO_TOSEC_DIR) + "/" + bench::TOSEC_DAT_FILE;
        const std::string bytes = testing_support::ReadFile(dat_path);
        const std::vector<dat::KnownDisk> disks = dat::KnownDisksOf(dat::DatFile(dat_path, bytes));
        int written = 0;
        int duplicates = 0;
        for (std::size_t i = 0; i < disks.size(); ++i) {
            if (static_cast<int>(i) % MISSING_EVERY == MISSING_EVERY - 1)
                continue;
            const std::string image = DiskImage(disks[i]);
            const std::filesystem::path folder = tree / "tosec" / std::to_string(i / 500);
            testing_support::WriteZip(
                (folder / (std::to_string(i) + ".zip")).string(), { { disks[i].name + ".adf", image } });
            ++written;
            if (static_cast<int>(i) % DUPLICATE_EVERY == 0) {
                std::filesystem::create_directories(tree / "tosec-copies");
                testing_support::WriteFile((tree / "tosec-copies" / (std::to_string(i) + ".adf")).string(), image);
                ++duplicates;
            }
        }
        testing_support::WriteFile((tree / "tosec" / "damaged.zip").string(), "PK\x03\x04 cut short");
        std::printf("%d of the DAT's %zu disks zipped below %s, %d of them also loose, 1 damaged archive\n", written,
            disks.size(), (tree / "tosec").c_str(), duplicates);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
