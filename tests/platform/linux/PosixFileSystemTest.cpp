/*
 * Checks that replacing a file through PosixFileSystem keeps the permission bits of the file it
 * replaces, and that a file it creates gets its mode from the process umask.
 */
#include "platform/linux/PosixFileSystem.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // Keeps the permission bits plus the setuid, setgid and sticky bits, and drops the file-type
    // bits, so a plain file reads back as, for example, 0640.
    return info.st_mode & 07777;
}

} // namespace

TEST(PosixFileSystemTest, ReplacedFileKeepsItsPermissionBitsAndANewOneFollowsTheUmask)
{
    testing_support::TempFolder folder;
    platform::linux_desktop::PosixFileSystem files;
    const std::string kept = folder.Path() + "zarvo.sav";
    testing_support::WriteFile(kept, "old");
    ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
    files.ReplaceFile(kept, "new");
    EXPECT_EQ(ModeOf(kept), 0640u);

    // The expected 0640 is 0666 with the umask's 027 bits cleared.
    const mode_t old_mask = ::umask(027);
    files.ReplaceFile(folder.Path() + "tmp.uae", "new");
    ::umask(old_mask);
    EXPECT_EQ(ModeOf(folder.Path() + "tmp.uae"), 0640u);
}
