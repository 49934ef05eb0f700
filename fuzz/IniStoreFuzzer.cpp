// Reads any bytes as an INI file, runs every lookup over what was read, and checks
// that the file a save would write reads back as the same store.
#include "data/IniStore.h"
#include "platform/linux/PosixFileSystem.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> AllLines(const data::IniStore& store)
{
    std::vector<std::string> lines;
    store.ListAllLines(lines);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static platform::linux_desktop::PosixFileSystem files;
    // No file is there: the store starts empty, and the inputs are parsed into it.
    static data::IniStore store(files, "/nonexistent-zarvo-fuzz/zarvo.sav");
    store.Parse(std::string(reinterpret_cast<const char*>(data), size));

    const std::vector<std::string> lines = AllLines(store);
    std::string section;
    for (const std::string& line : lines) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        store.ReadValue(section, line.substr(0, line.find('=')), "0");
        store.ListKeys(section);
    }

    const std::string saved = store.Serialise();
    store.Parse(saved);
    if (AllLines(store) != lines || store.Serialise() != saved)
        std::abort();

    store.WriteValue("A", "Alpha", "1");
    if (store.ReadValue("A", "Alpha", "") != "1")
        std::abort();
    store.Parse({}); // unchanged again: nothing is saved at exit
    return 0;
}
