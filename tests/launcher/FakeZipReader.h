#pragma once

#include "platform/ZipReader.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace launcher_test {

/// Records every extraction and writes a small file for it; archives listed in
/// `problems` extract nothing and answer with their text.
class FakeZipReader : public platform::ZipReader {
public:
    struct Extraction {
        std::string archive_path;
        std::string entry_name;
        std::string target_folder;
    };

    platform::ZipDirectory ReadDirectory(const std::string&) override { return {}; }

    std::string ExtractEntry(
        const std::string& archive_path, const std::string& entry_name, const std::string& target_folder) override
    {
        extractions.push_back({ archive_path, entry_name, target_folder });
        if (on_extract)
            on_extract();
        const auto problem = problems.find(archive_path);
        if (problem != problems.end())
            return problem->second;
        testing_support::WriteFile(target_folder + entry_name, "disk from " + archive_path);
        return {};
    }

    std::vector<Extraction> extractions;
    std::map<std::string, std::string> problems;
    std::function<void()> on_extract; ///< e.g. a request arriving meanwhile
};

} // namespace launcher_test
