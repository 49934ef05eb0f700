#pragma once

#include "form/Form.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/memory/MemoryControls.h"
#include "platform/memory/MemoryServices.h"

#include <array>
#include <string>

namespace testing_support {

/// A complete Form on in-memory controls and services, with the real file system,
/// for a program folder `app_dir` (ending in "/"). The stores are not opened;
/// OpenStores() opens them as the start-up sequence does.
class TestForm {
public:
    explicit TestForm(const std::string& app_dir);

    /// Opens "zarvo.dat" and "zarvo.sav" of the program folder.
    void OpenStores();
    /// The texts of page `page`'s list, with "[x] " before ticked items.
    std::vector<std::string> ListTexts(int page) const;

    catalogue::Form form;

    std::array<platform::memory::MemoryCheckListBox, catalogue::LETTER_PAGE_COUNT> lists;
    std::array<platform::memory::MemoryPicture, catalogue::LETTER_PAGE_COUNT> pictures;
    std::array<platform::memory::MemoryLabel, catalogue::LETTER_PAGE_COUNT> statuses;
    std::array<platform::memory::MemoryButton, catalogue::LETTER_PAGE_COUNT> starts;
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
    platform::linux_desktop::PosixFileSystem files;
    platform::memory::MemoryVersionSource version;
    platform::memory::MemoryWindowQuery windows;
    platform::memory::MemoryClock clock;
};

} // namespace testing_support
