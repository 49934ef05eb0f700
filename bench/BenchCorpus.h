#pragma once

#include <string>

namespace bench {

/// A collection at the scale of a TOSEC Amiga games set: most disks zipped one per
/// archive, one in six loose.
inline constexpr int DISK_IMAGES = 14000;
/// The tree is split into this many parts of about equal size, so that a scan of
/// one part and one of the whole tree show how the scan grows.
inline constexpr int TREE_PARTS = 4;

/// One generated game of the corpus.
struct CorpusGame {
    std::string name; ///< TOSEC-like: "Title (year)(publisher)", now and then a flag
    int disks = 1; ///< 1 to 4
    bool in_database = false; ///< fifteen games in sixteen are known to the database
};

/// The layout of generated game number `game`: names spread over the letter tabs,
/// now and then a game of 2, 3 or 4 disks.
CorpusGame CorpusGameOf(int game);

/// The file name (without extension) of disk `disk` of `game`.
std::string DiskFileName(const CorpusGame& game, int disk);

/// Whether disk number `serial` lies loose (one in six) rather than zipped.
bool IsLoose(int serial);

/// The folder below the tree that holds disk `serial` of `game`: its part, then a
/// TOSEC-like set folder and the letter, as collectors lay them out.
std::string FolderOf(const CorpusGame& game, int serial);

/// The entry name of a zipped disk: now and then inside a folder of the archive.
std::string EntryNameOf(int serial, const std::string& file_name);

} // namespace bench
