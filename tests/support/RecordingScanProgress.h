#pragma once

#include "scanner/ScanProgress.h"

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

/// A scan's progress that records what the scan showed (the total, the files
/// done, the damaged archives' messages) and never asks it to stop.
struct RecordingScanProgress : scanner::ScanProgress {
    void SetTotal(std::size_t files) override { total = files; }
    void Advance() override { ++done; }
    void ProcessEvents() override { }
    bool StopRequested() const override { return false; }
    void ShowDamagedArchive(const std::string& message) override { messages.push_back(message); }

    std::size_t total = 0;
    std::size_t done = 0;
    std::vector<std::string> messages;
};

} // namespace testing_support
