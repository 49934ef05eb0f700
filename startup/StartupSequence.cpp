#include "startup/StartupSequence.h"

#include "catalogue/PrepareLetterList.h"
#include "data/GameEntry.h"
#include "launcher/ConfigTemplate.h"
#include "platform/FileNameMask.h"
#include "startup/EmulatorCheck.h"

namespace app {
namespace {

void CreateMissingFolder(platform::FileSystem& files, const std::string& path)
{
    if (!files.IsFolder(path))
        files.CreateFolder(path);
}

} // namespace

void DeleteMatchingFiles(platform::FileSystem& files, const std::string& folder, const std::string& mask)
{
    for (const platform::FolderEntry& entry : files.ListFolder(folder)) {
        // Folders, and links to them, stay with everything in them.
        if (entry.is_folder || !platform::MatchesMask(entry.name, mask))
            continue;
        // Not examined: a file that cannot go stays until a later start.
        files.DeleteFile(folder + entry.name);
    }
}

void FormActivate(catalogue::Form& form)
{
    catalogue::FormState& state = form.state;
    // Set first: after an error the window keeps what was prepared, and a later
    // activation must not add the database lines or the template a second time.
    if (state.activated)
        return;
    state.activated = true;

    const std::string& app_dir = state.app_dir;
    platform::FileSystem& files = *form.services.files;
    state.game_db = std::make_unique<data::IniStore>(files, app_dir + data::GAME_DATABASE_FILE);
    state.collection = std::make_unique<data::IniStore>(files, app_dir + data::COLLECTION_FILE);
    CreateMissingFolder(files, app_dir + "ziptmp");
    CreateMissingFolder(files, app_dir + "pic");
    DeleteMatchingFiles(files, app_dir + "ziptmp/", "*.*");
    CheckEmulatorInstallation(form);
    state.game_db->ListAllLines(state.boxcrc);
    catalogue::FillLetterLists(form);
    catalogue::PrepareAllLetterLists(form);
    launcher::BuildConfigTemplate(state.memo1, state.memo2);
}

} // namespace app
