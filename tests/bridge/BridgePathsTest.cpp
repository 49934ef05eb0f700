/*
 * Tests how FindBridgePaths builds its folders from an environment given as a lookup function.
 * Absolute XDG variables are taken; anything else falls back to folders under HOME, and a missing
 * or empty HOME throws.
 */
#include "bridge/BridgePaths.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Turns a map into the lookup FindBridgePaths takes; a name absent from the map reads as unset,
// unlike one set to an empty string.
bridge::BridgePaths PathsWith(const std::map<std::string, std::string>& variables)
{
    return bridge::FindBridgePaths([&](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
}

TEST(BridgePathsTest, XdgFoldersWhenAbsoluteOtherwiseTheHomeDefaults)
{
    const auto own = PathsWith({ { "HOME", "/home/ann" }, { "XDG_DATA_HOME", "/d" }, { "XDG_CONFIG_HOME", "/c" },
        { "XDG_STATE_HOME", "/s" } });
    EXPECT_EQ(own.xdg_data_home, "/d");
    EXPECT_EQ(own.xdg_config_home, "/c");
    EXPECT_EQ(own.fs_uae_base_dir, "/d/zarvo/fs-uae");
    EXPECT_EQ(own.log_file, "/s/zarvo/uae-bridge.log");

    for (const auto& variables : { std::map<std::string, std::string> { { "HOME", "/home/ann" } },
             std::map<std::string, std::string> { { "HOME", "/home/ann" }, { "XDG_DATA_HOME", "" },
                 { "XDG_CONFIG_HOME", "relative" }, { "XDG_STATE_HOME", "~/state" } } }) {
        const auto paths = PathsWith(variables);
        EXPECT_EQ(paths.xdg_data_home, "/home/ann/.local/share");
        EXPECT_EQ(paths.xdg_config_home, "/home/ann/.config");
        EXPECT_EQ(paths.fs_uae_base_dir, "/home/ann/.local/share/zarvo/fs-uae");
        EXPECT_EQ(paths.log_file, "/home/ann/.local/state/zarvo/uae-bridge.log");
    }
    // With HOME unset or empty, the call throws, even when XDG_DATA_HOME is absolute.
    EXPECT_THROW(PathsWith({}), std::runtime_error);
    EXPECT_THROW(PathsWith({ { "XDG_DATA_HOME", "/d" }, { "HOME", "" } }), std::runtime_error);
}

} // namespace
