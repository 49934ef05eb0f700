/*
 * Resolves the bridge's data, configuration and state folders from XDG variables with defaults
 * under HOME. It then derives fs-uae's base folder and the log path from them.
 */
#include "bridge/BridgePaths.h"

#include <stdexcept>

namespace bridge {
namespace {

std::string XdgFolder(const Environment& environment, const char* variable, const char* home_default)
{
    const auto value = environment(variable);
    // An empty or relative value falls back to HOME: with XDG_DATA_HOME unset and HOME=/home/u,
    // the result is /home/u/.local/share.
    if (value && !value->empty() && value->front() == '/')
        return *value;
    const auto home = environment("HOME");
    if (!home || home->empty() || home->front() != '/')
        throw std::runtime_error(std::string("Neither ") + variable + " nor HOME names a folder");
    return *home + "/" + home_default;
}

} // namespace

BridgePaths FindBridgePaths(const Environment& environment)
{
    BridgePaths paths;
    paths.xdg_data_home = XdgFolder(environment, "XDG_DATA_HOME", ".local/share");
    paths.xdg_config_home = XdgFolder(environment, "XDG_CONFIG_HOME", ".config");
    paths.fs_uae_base_dir = paths.xdg_data_home + "/zarvo/fs-uae";
    paths.log_file = XdgFolder(environment, "XDG_STATE_HOME", ".local/state") + "/zarvo/uae-bridge.log";
    return paths;
}

} // namespace bridge
