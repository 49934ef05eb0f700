#pragma once

#include "platform/linux/PosixFileSystem.h"
#include "platform/memory/MemoryControls.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLhaReader.h"
#include "platform/memory/MemoryServices.h"
#include "platform/memory/MemoryZipReader.h"
#include "window/Form.h"

#include <array>
#include <string>

namespace testing_support {

/// A complete Form on in-memory controls and services, the zip reader included.
/// The stores are not opened; OpenStores() opens them as the start-up sequence does.
class TestForm {
public:
    /// The program folder in memory, for a test of the logic.
    static constexpr const char* MEMORY_APP_DIR = "/zarvo/";

    /// On the in-memory file system `memory_files`, with the program folder
    /// MEMORY_APP_DIR created.
    TestForm();
    /// On the real file system, for the real program folder `app_dir` (ending in
    /// "/"): for a test where the real file system is the point.
    explicit TestForm(const std::string& app_dir);
    /// Releases the stores while the file system they save through still exists.
    ~TestForm();

    /// Opens "zarvo.dat" and "zarvo.sav" of the program folder.
    void OpenStores();
    /// The texts of page `page`'s list, with "[x] " before ticked items.
    std::vector<std::string> ListTexts(int page) const;

    TestForm(const TestForm&) = delete;
    TestForm& operator=(const TestForm&) = delete;

    window::Form form;

    std::array<platform::memory::MemoryCheckListBox, window::LETTER_PAGE_COUNT> lists;
    std::array<platform::memory::MemoryPicture, window::LETTER_PAGE_COUNT> pictures;
    std::array<platform::memory::MemoryLabel, window::LETTER_PAGE_COUNT> statuses;
    std::array<platform::memory::MemoryButton, window::LETTER_PAGE_COUNT> starts;
    platform::memory::MemoryLabel label1;
    platform::memory::MemoryLabel label6 { "WinUAE Version" };
    platform::memory::MemoryGauge gauge4;
    platform::memory::MemoryButton button1;
    platform::memory::MemoryButton button2;
    platform::memory::MemoryOption radio_button2;
    platform::memory::MemoryMainWindow window;

    platform::memory::MemoryDialogs dialogs;
    platform::memory::MemoryEventPump events;
    platform::memory::MemoryShell shell;
    platform::memory::MemoryFileSystem memory_files;
    platform::linux_desktop::PosixFileSystem posix_files;
    platform::FileSystem& files; ///< the one of the two in use
    platform::memory::MemoryZipReader zip { files };
    platform::memory::MemoryLhaReader lha;
    platform::memory::MemoryVersionSource version;
    platform::memory::MemoryWindowQuery windows;
    platform::memory::MemoryClock clock;

private:
    TestForm(const std::string& app_dir, platform::FileSystem& chosen_files);
};

} // namespace testing_support
