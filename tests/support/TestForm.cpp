/*
 * Connects a window::Form to the fixture's in-memory controls and services, picking either the
 * in-memory file system or the POSIX one. Both public constructors delegate to the private one,
 * which fills every control and service pointer. The stores stay closed until OpenStores.
 */
#include "tests/support/TestForm.h"

#include "data/GameEntry.h"

namespace testing_support {

TestForm::TestForm()
    : TestForm(MEMORY_APP_DIR, memory_files)
{
    // Done in the body because the delegated constructor must finish first. Until then the folder
    // exists only as a path.
    memory_files.AddFolder(MEMORY_APP_DIR);
}

TestForm::TestForm(const std::string& app_dir)
    : TestForm(app_dir, posix_files)
{
}

TestForm::TestForm(const std::string& app_dir, platform::FileSystem& chosen_files)
    : files(chosen_files)
{
    for (std::size_t page = 0; page < window::LETTER_PAGE_COUNT; ++page) {
        statuses[page].SetText("Status :");
        form.controls.pages[page] = { &lists[page], &pictures[page], &statuses[page], &starts[page] };
    }
    form.controls.label1 = &label1;
    form.controls.label6 = &label6;
    form.controls.gauge4 = &gauge4;
    form.controls.button1 = &button1;
    form.controls.button2 = &button2;
    form.controls.radio_button2 = &radio_button2;
    form.controls.window = &window;

    form.services.dialogs = &dialogs;
    form.services.events = &events;
    form.services.shell = &shell;
    form.services.files = &files;
    form.services.zip = &zip;
    form.services.lha = &lha;
    form.services.version = &version;
    form.services.windows = &windows;
    form.services.clock = &clock;
    form.state.app_dir = app_dir;
}

TestForm::~TestForm()
{
    // form is the first member, so it is destroyed last. The stores are dropped here, while the
    // file system they save through still exists.
    form.state.game_db.reset();
    form.state.collection.reset();
}

void TestForm::OpenStores()
{
    // Both stores use the chosen file system and take their paths from app_dir, which must end in
    // "/".
    form.state.game_db = std::make_unique<data::IniStore>(files, form.state.app_dir + data::GAME_DATABASE_FILE);
    form.state.collection = std::make_unique<data::IniStore>(files, form.state.app_dir + data::COLLECTION_FILE);
}

std::vector<std::string> TestForm::ListTexts(int page) const
{
    std::vector<std::string> texts;
    for (const auto& item : lists[page].Items())
        texts.push_back((item.checked ? "[x] " : "") + item.text);
    return texts;
}

} // namespace testing_support
