// Replaces that the file system refuses: a full disk and a read-only folder, made
// for real. Root ignores folder permissions, so as root both are small tmpfs mounts
// (the read-only one remounted read only); without root the full disk is skipped.
#include "platform/IoError.h"
#include "platform/linux/PosixFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

const std::string OLD_CONTENT = "[A]\r\nAlpha=/g/alpha.adf\r\n\r\n";

/// A tmpfs of 64 KiB mounted on a fresh folder, unmounted at destruction.
class SmallTmpfs {
public:
    SmallTmpfs()
    {
        if (::mount("tmpfs", m_folder.Path().c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0)
            m_mounted = true;
        else
            m_error = std::strerror(errno);
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            ::umount2(m_folder.Path().c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Error() const { return m_error; }
    const std::string& Path() const { return m_folder.Path(); }
    bool MakeReadOnly() { return ::mount(nullptr, Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k") == 0; }

private:
    TempFolder m_folder;
    bool m_mounted = false;
    std::string m_error;
};

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

TEST(RefusedReplaceTest, ARefusedReplaceNamesTheFileAndTheReasonAndKeepsTheOldFile)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        int reason; ///< the errno whose text the message ends in
        std::string new_content;
        /// Makes `folder` refuse what the case stands for, after the old file is in it.
        std::function<bool(SmallTmpfs& tmpfs, const std::string& folder)> refuse;
    };
    const Case cases[] = {
        { "full disk", ENOSPC, std::string(256 * 1024, 'x'), [](SmallTmpfs&, const std::string&) { return true; } },
        { "read-only folder", root ? EROFS : EACCES, "[A]\r\nAlpha=/g/alpha2.adf\r\n\r\n",
            [root](SmallTmpfs& tmpfs, const std::string& folder) {
                return root ? tmpfs.MakeReadOnly() : ::chmod(folder.c_str(), 0555) == 0;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallTmpfs tmpfs;
        const bool needs_tmpfs = root || c.reason == ENOSPC;
        if (needs_tmpfs && !tmpfs.Mounted()) {
            std::cout << "[  SKIPPED ] " << c.name << ": a small tmpfs cannot be mounted here ("
                      << (root ? tmpfs.Error() : "needs root") << ")\n";
            continue;
        }
        const std::string folder = tmpfs.Path();
        const std::string path = folder + "zarvo.sav";
        WriteFile(path, OLD_CONTENT);
        ASSERT_TRUE(c.refuse(tmpfs, folder));

        try {
            platform::linux_desktop::PosixFileSystem().ReplaceFile(path, c.new_content);
            ADD_FAILURE() << "the replace succeeded";
        } catch (const platform::IoError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot write \"" + path + "\": " + std::strerror(c.reason));
        }
        EXPECT_EQ(ReadFile(path), OLD_CONTENT);
        EXPECT_EQ(NamesIn(folder), std::vector<std::string> { "zarvo.sav" }); // no temporary file left
    }
}
