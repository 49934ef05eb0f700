/*
 * Maps each SkipReason to the fixed wording the report prints. The texts are string literals, so
 * the returned pointers stay valid for the whole run and need no freeing.
 */
#include "dat/SkipReason.h"

namespace dat {

const char* SkipReasonText(SkipReason reason)
{
    switch (reason) {
    case SkipReason::NoCrc:
        return "no CRC";
    case SkipReason::BadCrc:
        return "CRC is not 8 hexadecimal digits";
    case SkipReason::MissingDisk:
        return "a disk of the set is missing";
    case SkipReason::SameDiskTwice:
        return "a disk of the set comes in several versions";
    case SkipReason::DiskNumberOutOfRange:
        return "its disk number N of \"(Disk N of M)\" lies outside 1 .. M";
    case SkipReason::TooManyDisks:
        return "more than 20 disks";
    case SkipReason::SameCrcTwice:
        return "two of its disks have the same CRC, so a scan can only find the first";
    case SkipReason::ForbiddenCharacter:
        return "name holds \"=\", a line break or another control character";
    case SkipReason::BadFirstCharacter:
        return "name does not begin with a letter or a digit";
    case SkipReason::TrailingBlank:
        return "name ends in a blank";
    case SkipReason::NameCollision:
        return "name equals another game's name without regard to case";
    case SkipReason::DiskKeyCollision:
        return "name or disk key equals a disk key or name of another game";
    case SkipReason::NameTaken:
        return "name already taken by another game in the file";
    }
    // Reached only for a value outside the enumerators, such as one cast from an int; every named
    // reason returns within the switch.
    return "unknown";
}

} // namespace dat
