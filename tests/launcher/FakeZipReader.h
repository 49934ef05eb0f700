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
    platform::ZipDirectory ReadDirectory(const std::string&) override { return {}; }

    std::string Extract(const platform::ZipExtraction& extraction) override
    {
        extractions.push_back(extraction);
        if (on_extract)
            on_extract();
        const auto problem = problems.find(extraction.archive_path);
        if (problem != problems.end())
            return problem->second;
        const std::string& name = extraction.target_name.empty() ? extraction.entry_name : extraction.target_name;
        testing_support::WriteFile(extraction.target_folder + name, "disk from " + extraction.archive_path);
        return {};
    }

    std::vector<platform::ZipExtraction> extractions;
    std::map<std::string, std::string> problems;
    std::function<void()> on_extract; ///< e.g. a request arriving meanwhile
};

} // namespace launcher_test
