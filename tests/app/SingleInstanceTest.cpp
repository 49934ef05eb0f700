#include "app/SingleInstance.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using app::SingleInstance;
using testing_support::TempFolder;

namespace {

constexpr int FIRST_COPY = 10;
constexpr int SECOND_COPY = 11;

// What a copy of the program started now would find, asked in a process of its own.
int CopyStartedNow(const std::string& lock_path)
{
    const pid_t child = fork();
    if (child == 0) {
        const SingleInstance guard(lock_path);
        _exit(guard.AnotherCopyRuns() ? SECOND_COPY : FIRST_COPY);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A running first copy: a process that holds the guard until it is killed.
pid_t StartHoldingCopy(const std::string& lock_path)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        const SingleInstance guard(lock_path);
        const char answer = guard.AnotherCopyRuns() ? 'n' : 'y';
        if (write(ready[1], &answer, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char answer = 0;
    const bool holding = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
    EXPECT_TRUE(holding) << "the first copy did not get the guard";
    return child;
}

} // namespace

TEST(SingleInstanceTest, SecondCopyIsRefusedUntilTheFirstEndsEvenByKill)
{
    TempFolder folder;
    const std::string lock_path = folder.Path() + "ZarVO.lock";
    ASSERT_EQ(CopyStartedNow(lock_path), FIRST_COPY);

    const pid_t first = StartHoldingCopy(lock_path);
    ASSERT_GT(first, 0);
    EXPECT_EQ(CopyStartedNow(lock_path), SECOND_COPY);
    EXPECT_EQ(CopyStartedNow(lock_path), SECOND_COPY) << "a refused copy must not disturb the first";

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    EXPECT_EQ(CopyStartedNow(lock_path), FIRST_COPY);

    {
        const SingleInstance guard(lock_path);
        ASSERT_FALSE(guard.AnotherCopyRuns());
        EXPECT_EQ(CopyStartedNow(lock_path), SECOND_COPY);
    }
    EXPECT_EQ(CopyStartedNow(lock_path), FIRST_COPY) << "a copy that closed releases the guard";
}

TEST(SingleInstanceTest, RunsWithoutGuardWhenTheLockFileCannotBeMade)
{
    TempFolder folder;
    const SingleInstance guard(folder.Path() + "missing/ZarVO.lock");
    EXPECT_FALSE(guard.AnotherCopyRuns());
}

// In a shared temp folder another user can put a FIFO at the lock's name, which
// an open for reading would wait on for ever.
TEST(SingleInstanceTest, RunsWithoutGuardWhenTheLockIsNoRegularFile)
{
    TempFolder folder;
    const std::string fifo = folder.Path() + "ZarVO.lock";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(5); // a hang ends the child by SIGALRM
        const SingleInstance guard(fifo);
        ::_exit(guard.AnotherCopyRuns() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(SingleInstanceTest, LockFileIsPerUser)
{
    TempFolder folder;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved_value = saved ? saved : "";
    const std::string runtime_dir = folder.Path().substr(0, folder.Path().size() - 1);

    setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
    EXPECT_EQ(SingleInstance::DefaultLockPath(), runtime_dir + "/ZarVO.lock");
    for (const char* unusable : { "", "relative/dir", "/no/such/folder" }) {
        SCOPED_TRACE(unusable);
        setenv("XDG_RUNTIME_DIR", unusable, 1);
        const std::string path = SingleInstance::DefaultLockPath();
        EXPECT_NE(path.find("/ZarVO-" + std::to_string(getuid()) + ".lock"), std::string::npos) << path;
    }

    if (saved)
        setenv("XDG_RUNTIME_DIR", saved_value.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

// Every user who shares a program folder must be able to open its lock file, so
// its bits do not depend on the umask of the user who happened to start first.
TEST(SingleInstanceTest, TheProgramFolderLockIsOneEveryUserOfTheFolderCanTake)
{
    TempFolder folder;
    const std::string lock_path = SingleInstance::ProgramFolderLockPath(folder.Path());
    EXPECT_EQ(lock_path, folder.Path() + ".zarvo.lock");
    const mode_t saved_umask = ::umask(077);
    {
        const SingleInstance guard(lock_path, SingleInstance::PROGRAM_FOLDER_LOCK_MODE);
        EXPECT_FALSE(guard.AnotherCopyRuns());
        EXPECT_EQ(CopyStartedNow(lock_path), SECOND_COPY);
    }
    ::umask(saved_umask);
    struct stat info { };
    ASSERT_EQ(::stat(lock_path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, SingleInstance::PROGRAM_FOLDER_LOCK_MODE);
}
