// Reads any bytes as an INI file and runs every lookup over what was read.
#include "data/IniStore.h"
#include "fuzz/MemoryFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static fuzzing::MemoryFile file;
    file.Fill(data, size);
    data::IniStore store(file.Path());
    std::vector<std::string> lines;
    store.ListAllLines(lines);
    // Every listed section's keys and values can be looked up again.
    std::string section;
    for (const std::string& line : lines) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const std::string key = line.substr(0, line.find('='));
        store.ReadValue(section, key, "0");
        store.ListKeys(section);
    }
    store.WriteValue("A", "Alpha", "1");
    if (store.ReadValue("A", "Alpha", "") != "1")
        std::abort();
    store.Reload(file.Path()); // drops the change: nothing is saved into the input
    return 0;
}
