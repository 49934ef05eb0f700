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

/// fs-uae's options for one configuration, and what the log should say about it.
struct Translation {
    std::vector<std::string> arguments; ///< "--key=value", in the mapping table's order
    std::vector<std::string> notes; ///< what was left out or replaced, and why
};

/// Translates `config` through the mapping table: each key the table knows becomes
/// its fs-uae options; other keys are left out and named in one note. A Kickstart
/// file that `probe` finds unusable is left out, so that fs-uae runs its built-in
/// replacement ROM, and a note says so. Throws BadConfig when no disk is named for
/// the first drive or a known key holds a control byte or a value the table cannot
/// translate.
Translation TranslateConfig(const UaeConfig& config, const KickstartProbe& probe);

} // namespace bridge
