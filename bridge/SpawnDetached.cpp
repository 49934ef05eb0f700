#include "bridge/SpawnDetached.h"

#include <fcntl.h>
#include <spawn.h>

#include <cstring>

extern char** environ;

namespace bridge {
namespace {

std::vector<char*> NullTerminated(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> Environment(const std::vector<std::string>& extra)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& added : extra)
            replaced = replaced || added.compare(0, name.size(), name) == 0;
        if (!replaced)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

} // namespace

pid_t SpawnDetached(const std::string& program, const std::vector<std::string>& arguments,
    const std::vector<std::string>& extra_environment)
{
    std::vector<std::string> argv_words { program };
    argv_words.insert(argv_words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = Environment(extra_environment);
    std::vector<char*> argv = NullTerminated(argv_words);
    std::vector<char*> envp = NullTerminated(environment);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (const int fd : { 0, 1, 2 })
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: the emulator outlives the bridge and the program that
    // opened the file, and a terminal's hang-up or Ctrl+C does not reach it. Once
    // the bridge has ended, the init process (or the session's subreaper) reaps it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    pid_t child = 0;
    const int result = posix_spawnp(&child, program.c_str(), &files, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (result != 0)
        throw SpawnError("Cannot start " + program + ": " + std::strerror(result), result);
    return child;
}

} // namespace bridge
