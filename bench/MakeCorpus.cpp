// Builds the scan benchmark's corpus: a tree of disk images at the scale of a TOSEC
// Amiga games set, loose and zipped, a program folder whose game database knows
// nearly all of them, and a program folder "owned/" for the start-up: a database
// and a collection of OWNED_GAMES games.
//
//   zarvo_bench_corpus <corpus folder>
//
// The output is deterministic: the same folder content on every run.

#include "bench/BenchCorpus.h"
#include "bench/TosecDatabase.h"
#include "data/CrcText.h"
#include "data/GameEntry.h"
#include "data/SectionLetter.h"
#include "scanner/Crc32.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>
#include <zip.h>

namespace {

constexpr int OWNED_GAMES = 40000;
constexpr std::size_t IMAGE_SIZE = 901120;
constexpr time_t FIXED_TIME = 946684800; // 2000-01-01, so the archives come out the same each time

/// A floppy image as most are: empty sectors, a boot block and a root block that
/// differ from disk to disk.
std::string DiskImage(int serial, const std::string& title)
{
    std::string image(IMAGE_SIZE, '\0');
    std::mt19937 random(static_cast<unsigned>(serial) * 2654435761u + 1);
    image.replace(0, 4, std::string("DOS\0", 4));
    for (std::size_t i = 12; i < 1024; ++i)
        image[i] = static_cast<char>(random() & 0x7F);
    const std::size_t root_block = 880 * 512;
    image.replace(root_block + 432, title.size(), title);
    for (std::size_t i = 0; i < 200; ++i)
        image[root_block + i] = static_cast<char>(random());
    return image;
}

void WriteLoose(const std::filesystem::path& path, const std::string& image)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteZipped(const std::filesystem::path& path, const std::string& entry_name, const std::string& image)
{
    std::filesystem::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot create " + path.string());
    zip_source_t* source = zip_source_buffer(archive, image.data(), image.size(), 0);
    const zip_int64_t index = source == nullptr ? -1 : zip_file_add(archive, entry_name.c_str(), source, 0);
    // The fastest compression: the corpus is quick to make, and the scan reads only
    // the archive's directory.
    if (index < 0 || zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), FIXED_TIME, 0) != 0
        || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) != 0
        || zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.string());
    }
}

/// A program folder whose database knows OWNED_GAMES single-disk games and whose
/// collection records every one of them, at paths as long as a real set's.
void WriteOwnedFolder(const std::filesystem::path& folder)
{
    std::vector<bench::DatabaseGame> games;
    std::map<std::string, std::string> sections;
    for (int game = 0; game < OWNED_GAMES; ++game) {
        const std::string name = bench::CorpusGameOf(game).name;
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(game) * 2654435761u);
        games.push_back({ name, { crc } });
        sections[data::SectionLetter(name)]
            += name + "=" + name + ".adf*/home/user/TOSEC/" + bench::FolderOf({ name }, game) + "/" + name + ".zip\r\n";
    }
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "zarvo.dat", std::ios::binary) << bench::GameDatabaseText(games);
    std::ofstream collection(folder / "zarvo.sav", std::ios::binary);
    for (const auto& [section, lines] : sections)
        collection << "[" << section << "]\r\n" << lines << "\r\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    try {
        std::vector<bench::DatabaseGame> database
            = bench::ReadTosecGames(std::string(ZARVO_TOSEC_DIR) + "/" + bench::TOSEC_DAT_FILE);
        const std::size_t tosec_games = database.size();
        int disk_serial = 0;
        int known_disks = 0;
        for (int game = 0; disk_serial < bench::DISK_IMAGES; ++game) {
            const bench::CorpusGame layout = bench::CorpusGameOf(game);
            bench::DatabaseGame entry { layout.name, {} };
            for (int disk = 1; disk <= layout.disks && disk_serial < bench::DISK_IMAGES; ++disk, ++disk_serial) {
                const std::string file = bench::DiskFileName(layout, disk);
                const std::string image = DiskImage(disk_serial, file);
                entry.crcs.push_back(data::CrcText(~scanner::UpdateCrc32(
                    0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(image.data()), image.size())));
                const std::filesystem::path folder = corpus / "tree" / bench::FolderOf(layout, disk_serial);
                if (bench::IsLoose(disk_serial))
                    WriteLoose(folder / (file + ".adf"), image);
                else
                    WriteZipped(folder / (file + ".zip"), bench::EntryNameOf(disk_serial, file + ".adf"), image);
            }
            if (layout.in_database && static_cast<int>(entry.crcs.size()) == layout.disks) {
                known_disks += layout.disks;
                database.push_back(std::move(entry));
            }
        }
        std::filesystem::create_directories(corpus / "app");
        std::ofstream(corpus / "app" / "zarvo.dat", std::ios::binary) << bench::GameDatabaseText(database);
        WriteOwnedFolder(corpus / "owned");
        std::printf("%d disk images (one in six loose, the rest zipped) in %d parts below %s\n", bench::DISK_IMAGES,
            bench::TREE_PARTS, (corpus / "tree").c_str());
        std::printf("game database %s: %zu games from the DAT, %zu generated games with %d disks\n",
            (corpus / "app" / "zarvo.dat").c_str(), tosec_games, database.size() - tosec_games, known_disks);
        std::printf("program folder %s: %d games, all owned\n", (corpus / "owned").c_str(), OWNED_GAMES);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
