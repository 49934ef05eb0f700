#pragma once

#include "data/IniStore.h"
#include "platform/Button.h"
#include "platform/CheckListBox.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/DmsUnpacker.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/Gauge.h"
#include "platform/Label.h"
#include "platform/LhaReader.h"
#include "platform/MainWindow.h"
#include "platform/Picture.h"
#include "platform/Shell.h"
#include "platform/VersionSource.h"
#include "platform/WindowQuery.h"
#include "platform/ZipReader.h"
#include "window/LetterPages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace window {

/// The controls of one letter page.
struct LetterPageControls {
    platform::CheckListBox* list = nullptr;
    platform::Picture* picture = nullptr;
    platform::Label* status = nullptr;
    platform::Button* start = nullptr;
};

/// The window's controls that the logic drives; pages in the order of LETTER_PAGES.
struct FormControls {
    std::array<LetterPageControls, LETTER_PAGE_COUNT> pages {};
    platform::Label* label1 = nullptr; ///< the summary line
    platform::Label* label6 = nullptr; ///< the emulator version line
    platform::Gauge* gauge4 = nullptr; ///< the scan progress bar
    platform::Button* button1 = nullptr; ///< "Scan new !"
    platform::Button* button2 = nullptr; ///< the home-page button
    platform::Option* radio_button2 = nullptr; ///< "Start Game in FullScreen Mode"
    platform::MainWindow* window = nullptr;
};

/// The desktop and system services the logic calls.
struct FormServices {
    platform::Dialogs* dialogs = nullptr;
    platform::EventPump* events = nullptr;
    platform::Shell* shell = nullptr;
    platform::FileSystem* files = nullptr;
    platform::ZipReader* zip = nullptr;
    platform::LhaReader* lha = nullptr;
    platform::DmsUnpacker* dms = nullptr; ///< may stay null: DMS images are then known by their own CRC-32
    platform::VersionSource* version = nullptr;
    platform::WindowQuery* windows = nullptr;
    platform::Clock* clock = nullptr;
};

/// The program's working data, kept between handlers for the whole run.
struct FormState {
    std::string app_dir; ///< the program's folder, ending in "/"
    std::unique_ptr<data::IniStore> game_db; ///< "zarvo.dat", read only
    std::unique_ptr<data::IniStore> collection; ///< "zarvo.sav"
    std::vector<std::string> box; ///< found disk images, sorted without case, duplicates kept
    std::vector<std::string> boxzip; ///< found zip archives, in found order
    std::vector<std::string> boxcrc; ///< every line of the game database
    std::vector<std::string> memo1; ///< working copy of the configuration template
    std::vector<std::string> memo2; ///< pristine copy of the configuration template
    std::string disk_number; ///< the matcher's current disk number, for one scan
    /// When the program started, nanoseconds since 1970: a temporary file last
    /// written before it was left by a process that no longer writes it.
    std::int64_t started_ns = 0;

    // The window's lifecycle. The first show schedules the activation, which runs
    // the start-up sequence once. Every user action runs as a handler; a handler
    // may pump events, so another can start inside it. A close while any handler
    // runs is refused and kept pending, and a running scan is told to stop; when
    // the last handler returns, the pending close happens. The close releases the
    // stores; nothing reads or writes them afterwards.
    bool activation_scheduled = false; ///< the first show has scheduled the activation
    bool activated = false; ///< the start-up sequence has run
    int running_handlers = 0; ///< handlers inside their run, nested ones included
    bool close_pending = false; ///< a close came while a handler ran
    bool stop_requested = false; ///< the window is closing: a running scan stops
    bool launch_running = false; ///< a launch attempt is running
    bool closed = false; ///< FormClose released the stores
};

/// Sets one of the FormState flags for the life of a handler, and clears it
/// however the handler ends.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~ScopedFlag() { m_flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};

/// The main window as the logic sees it: its controls, the services it calls and
/// its working data. Every handler takes it.
struct Form {
    FormControls controls;
    FormServices services;
    FormState state;
};

} // namespace window
