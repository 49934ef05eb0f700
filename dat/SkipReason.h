#pragma once

#include <string>

namespace dat {

/// Why a disk or a game of a DAT is not written to the game database.
enum class SkipReason {
    NoCrc,
    BadCrc,
    MissingDisk,
    SameDiskTwice,
    DiskNumberOutOfRange,
    TooManyDisks,
    SameCrcTwice,
    ForbiddenCharacter,
    BadFirstCharacter,
    TrailingBlank,
    NameCollision,
    DiskKeyCollision,
    NameTaken,
};

inline constexpr int SKIP_REASON_COUNT = static_cast<int>(SkipReason::NameTaken) + 1;

/// The reason as the report words it.
const char* SkipReasonText(SkipReason reason);

/// A disk or game left out, under the name the DAT gives it (without the disk part
/// for a set), or the name the import gave it to tell it apart.
struct Skipped {
    std::string name;
    SkipReason reason;
    /// For a game the import named apart (CollidingNames): the name it had before,
    /// as the database would write it; empty otherwise.
    std::string formed_name {};
};

} // namespace dat
