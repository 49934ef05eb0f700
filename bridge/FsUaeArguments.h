#pragma once

#include "bridge/UaeConfig.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bridge {

/// A configuration that the bridge cannot hand to fs-uae; the message says which
/// setting and why, in words for the user.
class BadConfig : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Whether a Kickstart file can be handed to fs-uae, and if not, why.
struct KickstartCheck {
    bool usable = false;
    std::string reason; ///< when not usable: "not found", "not a Kickstart ROM image", ...
};

/// Looks at the Kickstart file at a path.
using KickstartProbe = std::function<KickstartCheck(const std::string& path)>;

/// What lies at a disk's path.
struct DiskCheck {
    enum class Kind { Regular, Missing, Other };
    Kind kind = Kind::Regular;
    std::string what; ///< for Other, what it is: "is a FIFO, not a disk image file", "cannot be reached: ..."
};

/// Looks at the disk at a path, following links.
using DiskProbe = std::function<DiskCheck(const std::string& path)>;

/// The longest path fs-uae opens: it cuts a longer one and finds no file.
inline constexpr std::size_t FS_UAE_MAX_PATH = 999;

/// Makes a short path that opens the file at `path`, for this start only; `name`
/// ("df0", "kickstart") tells the start's files apart. Throws std::runtime_error
/// saying why when it cannot.
using ShortPathMaker = std::function<std::string(const std::string& path, const std::string& name)>;

/// What the translation asks of the files of the host.
struct HostFiles {
    KickstartProbe kickstart;
    DiskProbe disk;
    ShortPathMaker short_path; ///< only called for a path longer than FS_UAE_MAX_PATH
};

/// fs-uae's options for one configuration, and what the log should say about it.
struct Translation {
    std::vector<std::string> arguments; ///< "--key=value", in the mapping table's order
    std::vector<std::string> notes; ///< what was left out or replaced, and why
};

/// Translates `config` through the mapping table: each key the table knows becomes
/// its fs-uae options; other keys are left out and named in one note. A Kickstart
/// file that `host` finds unusable is left out, so that fs-uae runs its built-in
/// replacement ROM; a note says so. A path longer than fs-uae opens is handed over
/// as the short path `host` makes for it. Each "filesystem2" line, in order,
/// becomes the options of one hard drive (hard_drive_0 first), after the table's.
/// Throws BadConfig when neither a disk for the first drive nor a hard drive is
/// named, a hard-drive line is malformed, a named disk is not there or is no
/// regular file, a long path gets no short one, or a known key holds a control
/// byte or a value the table cannot translate.
Translation TranslateConfig(const UaeConfig& config, const HostFiles& host);

} // namespace bridge
