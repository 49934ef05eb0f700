#pragma once

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Shell.h"
#include "platform/VersionSource.h"
#include "platform/WindowQuery.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::memory {

/// Records every box shown and answers the folder dialog from a queue.
class MemoryDialogs : public Dialogs {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowInformationAbortIgnore(const std::string& text) override { informations.push_back(text); }
    std::optional<std::string> ChooseFolder(const std::string& instruction) override;
    void SetBusyCursor(bool busy) override { busy_cursor = busy; }

    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<std::string> informations;
    std::vector<std::string> folder_instructions;
    std::deque<std::optional<std::string>> folder_answers; ///< empty queue answers "cancelled"
    bool busy_cursor = false;
};

/// Counts event pumps and runs `on_process` (if set) at each, as a user acting
/// between two blocks would.
class MemoryEventPump : public EventPump {
public:
    void ProcessEvents() override;

    int count = 0;
    std::function<void()> on_process;
};

class MemoryShell : public Shell {
public:
    void OpenFile(const std::string& path) override;
    void OpenAddress(const std::string& address) override { opened_addresses.push_back(address); }

    std::vector<std::string> opened_files;
    std::vector<std::string> opened_addresses;
    std::function<void(const std::string&)> on_open_file; ///< e.g. to copy the file away
};

/// Records the waits instead of sleeping. Its time stands still until a test moves
/// it: `now` is advanced by every Sleep and may be set directly.
class MemoryClock : public Clock {
public:
    void Sleep(int milliseconds) override;
    std::chrono::steady_clock::time_point Now() override { return now; }

    std::chrono::steady_clock::time_point now {};
    std::vector<int> sleeps;
    std::function<void()> on_sleep;
};

class MemoryVersionSource : public VersionSource {
public:
    InstalledVersion ReadVersion() override { return version; }
    InstalledVersion version;
};

class MemoryWindowQuery : public WindowQuery {
public:
    bool WindowClassExists(const std::string& window_class) override;
    std::vector<std::string> open_classes;
};

} // namespace platform::memory
