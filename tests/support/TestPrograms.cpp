/*
 * Helpers for tests that need outside programs. RunProgram starts a program through posix_spawnp
 * and waits for its exit code. ProgramOnPath lets a test skip when a tool is absent. MakeJpeg
 * draws the PatternColour picture as a binary PPM and converts it with cjpeg through RunProgram.
 * No state is shared between calls; MakeJpeg leaves its ".ppm" beside the JPEG and fails the
 * running test through gtest when the conversion does not succeed.
 */
#include "tests/support/TestPrograms.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared for posix_spawnp, so that the child gets this process's environment, PATH included.
extern char** environ;

namespace testing_support {

int RunProgram(const std::vector<std::string>& arguments)
{
    // argv points into the strings of `arguments`, so it is valid only while `arguments` lives;
    // the trailing nullptr ends the list as exec requires.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp searches PATH for argv[0]; a nonzero result means no child was started, which
    // is reported as -1.
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal is not WIFEXITED, so it also gives -1 rather than an exit code
    // from 0 to 255.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool ProgramOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // An unset PATH reads as empty, so no folder is tried and the result is false.
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        // Empty PATH entries are skipped instead of being taken as the current folder, and the
        // file must also pass access(X_OK) for this user.
        if (!folder.empty() && std::filesystem::is_regular_file(candidate) && access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::array<unsigned char, 3> PatternColour(int x, int y)
{
    // Green is tested first, so it wins even on the left: (10, 200) is green, (10, 10) is red and
    // (150, 10) is blue.
    if (x >= 224 || y >= 179)
        return { 0, 255, 0 };
    if (x < 112)
        return { 255, 0, 0 };
    return { 0, 0, 255 };
}

void MakeJpeg(const std::string& path, int width, int height, const std::vector<std::string>& options)
{
    // Binary PPM with a maximum of 255, then three bytes per pixel, row by row; a 2 x 1 picture
    // adds 6 bytes after the header.
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (unsigned char channel : PatternColour(x, y))
                ppm.push_back(static_cast<char>(channel));
    const std::string ppm_path = path + ".ppm";
    WriteFile(ppm_path, ppm);
    std::vector<std::string> command = { "cjpeg", "-quality", "95" };
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), { "-outfile", path, ppm_path });
    // ASSERT_EQ returns from MakeJpeg only; the calling test keeps running unless it checks for
    // the fatal failure itself.
    ASSERT_EQ(RunProgram(command), 0) << "cjpeg (libjpeg-turbo-progs) could not write " << path;
}

} // namespace testing_support
