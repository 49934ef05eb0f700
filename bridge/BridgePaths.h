#pragma once

#include <functional>
#include <optional>
#include <string>

namespace bridge {

/// Where the bridge keeps fs-uae's own files and its log, for one user.
struct BridgePaths {
    std::string xdg_data_home; ///< $XDG_DATA_HOME, else ~/.local/share
    std::string xdg_config_home; ///< $XDG_CONFIG_HOME, else ~/.config
    std::string fs_uae_base_dir; ///< fs-uae's --base_dir: <data home>/zarvo/fs-uae
    std::string log_file; ///< <$XDG_STATE_HOME, else ~/.local/state>/zarvo/uae-bridge.log
};

/// Reads one environment variable; nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

/// The paths for the user of `environment`. An XDG variable that is empty or not an
/// absolute path is ignored, as the XDG base directory rules say. Throws
/// std::runtime_error when a default is needed and HOME is not an absolute path.
BridgePaths FindBridgePaths(const Environment& environment);

} // namespace bridge
