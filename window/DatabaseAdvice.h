#pragma once

namespace window {

/// How a user gets a game database, for the messages that find none: the importer
/// installed beside the program. It ends a sentence that begins "Build one ".
inline constexpr const char* HOW_TO_GET_A_DATABASE
    = "from the TOSEC DAT files of your disks with the program zarvo-dat beside "
      "this one (zarvo-dat import DAT-FILE...), then restart the program.";

} // namespace window
