#pragma once

#include "window/Form.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace platform::linux_desktop {
class PosixFileSystem;
class LhasaReader;
class LibzipReader;
class XdmsUnpacker;
class WineRegistryVersionSource;
class X11WindowQuery;
class X11HotKey;
} // namespace platform::linux_desktop

namespace platform::qt {
class QtButton;
class QtCheckListBox;
class QtClock;
class QtDialogs;
class QtEventPump;
class QtGauge;
class QtLabel;
class QtMainWindow;
class QtOption;
class QtPicture;
class QtShell;
} // namespace platform::qt

namespace app {

/// `Form1`, the program's one window: the 27 letter pages, the scan and home-page
/// buttons, the display options, the emulator version line, the summary line and
/// the scan progress bar, on a fixed 640 x 480 client area. It owns the Qt adapters
/// of its controls and the window::Form the handlers work on, and forwards every user action
/// to its handler; an error a handler raises is shown in an error box and the
/// window goes on.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    /// `app_dir` is the program's folder, ending in "/". The start-up sequence runs
    /// at the first show.
    explicit TForm1(std::string app_dir, QWidget* parent = nullptr);
    ~TForm1() override;

    window::Form& form() { return m_form; }

protected:
    void showEvent(QShowEvent* event) override;
    /// `FormClose`; while a handler runs (a scan, a launch) the close waits until it
    /// has returned, and a running scan is told to stop.
    void closeEvent(QCloseEvent* event) override;

private:
    struct LetterPage {
        std::unique_ptr<platform::qt::QtCheckListBox> list;
        std::unique_ptr<platform::qt::QtPicture> picture;
        std::unique_ptr<platform::qt::QtLabel> status;
        std::unique_ptr<platform::qt::QtButton> start;
    };

    void BuildLetterPages(QLabel* default_picture);
    void BuildGroupBoxes();
    void BindForm();
    /// Runs a handler; a std::exception it raises goes to the error box.
    void Run(const std::function<void()>& handler);

    window::Form m_form;
    std::array<LetterPage, window::LETTER_PAGE_COUNT> m_pages;
    std::unique_ptr<platform::qt::QtLabel> m_label1;
    std::unique_ptr<platform::qt::QtLabel> m_label6;
    std::unique_ptr<platform::qt::QtGauge> m_gauge4;
    std::unique_ptr<platform::qt::QtButton> m_button1;
    std::unique_ptr<platform::qt::QtButton> m_button2;
    std::unique_ptr<platform::qt::QtOption> m_radio_button2;
    std::unique_ptr<platform::qt::QtMainWindow> m_window;

    std::unique_ptr<platform::qt::QtDialogs> m_dialogs;
    std::unique_ptr<platform::qt::QtEventPump> m_events;
    std::unique_ptr<platform::qt::QtShell> m_shell;
    std::unique_ptr<platform::linux_desktop::PosixFileSystem> m_files;
    std::unique_ptr<platform::linux_desktop::LibzipReader> m_zip;
    std::unique_ptr<platform::linux_desktop::LhasaReader> m_lha;
    std::unique_ptr<platform::linux_desktop::XdmsUnpacker> m_dms; ///< null when xdms is not installed
    std::unique_ptr<platform::linux_desktop::WineRegistryVersionSource> m_version;
    std::unique_ptr<platform::linux_desktop::X11WindowQuery> m_windows;
    std::unique_ptr<platform::qt::QtClock> m_clock;
    std::unique_ptr<platform::linux_desktop::X11HotKey> m_hot_key;
};

} // namespace app
