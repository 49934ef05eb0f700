#pragma once

#include <string>

namespace bench {

inline constexpr int LOOSE_IMAGES = 2000;
inline constexpr int ZIPPED_IMAGES = 10000;

/// One generated game of the corpus.
struct CorpusGame {
    std::string name;
    int disks = 1; ///< 1 to 4
    bool in_database = false; ///< about a quarter of the games are known to the database
};

/// The layout of generated game number `game`: names spread over the letter tabs,
/// now and then a game of 2, 3 or 4 disks.
CorpusGame CorpusGameOf(int game);

/// The file name (without extension) of disk `disk` of `game`.
std::string DiskFileName(const CorpusGame& game, int disk);

/// Whether disk number `serial` lies loose (one in six) rather than zipped.
bool IsLoose(int serial);

/// The nested folder below the tree that holds disk `serial` of `game`.
std::string FolderOf(const CorpusGame& game, int serial);

/// The entry name of a zipped disk: now and then inside a folder of the archive.
std::string EntryNameOf(int serial, const std::string& file_name);

} // namespace bench
