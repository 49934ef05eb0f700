#include "window/StartupSequence.h"

#include "data/EmulatorContract.h"
#include "data/GameDatabaseLimits.h"
#include "data/GameEntry.h"
#include "launcher/ConfigTemplate.h"
#include "platform/FileNameMask.h"
#include "platform/IoError.h"
#include "platform/TemporaryFileName.h"
#include "scanner/ScanCache.h"
#include "window/DatabaseAdvice.h"
#include "window/EmulatorCheck.h"
#include "window/PrepareLetterList.h"

namespace window {
namespace {

void CreateMissingFolder(platform::FileSystem& files, const std::string& path)
{
    if (!files.IsFolder(path))
        files.CreateFolder(path);
}

/// Opens the game database. Without it nothing can be recognised, ticked or
/// started and the lists would only show raw keys, so a missing file is named
/// in an error box and an unreadable one in the error, each with the way to get one.
std::unique_ptr<data::IniStore> OpenGameDatabase(Form& form)
{
    const std::string path = form.state.app_dir + data::GAME_DATABASE_FILE;
    const bool missing = !form.services.files->IsFile(path) && !form.services.files->IsFolder(path);
    std::unique_ptr<data::IniStore> game_db;
    try {
        game_db = std::make_unique<data::IniStore>(*form.services.files, path, data::GAME_DATABASE_LIMITS);
    } catch (const platform::IoError& error) {
        throw platform::IoError(std::string(error.what())
            + ". Replace it with a readable game database, for example one built " + HOW_TO_GET_A_DATABASE);
    }
    if (missing)
        form.services.dialogs->ShowError("The game database \"" + path
            + "\" is missing, so no game can be recognised, ticked or started. Build one " + HOW_TO_GET_A_DATABASE);
    return game_db;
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

void FormActivate(Form& form)
{
    FormState& state = form.state;
    // Set first: after an error the window keeps what was prepared, and a later
    // activation must not add the database lines or the template a second time.
    if (state.activated)
        return;
    state.activated = true;

    const std::string& app_dir = state.app_dir;
    platform::FileSystem& files = *form.services.files;
    // A copy killed while it replaced a file left its temporary file behind, and
    // so did a killed import of the game database. The guard on the program folder
    // keeps other copies out, but an import may be writing one right now: only
    // files older than this run count as stale.
    for (const char* replaced :
        { data::COLLECTION_FILE, data::CONFIG_FILE, scanner::SCAN_CACHE_FILE, data::GAME_DATABASE_FILE })
        platform::RemoveStaleTemporaryFiles(files, app_dir, replaced, state.started_ns);
    state.game_db = OpenGameDatabase(form);
    state.collection = std::make_unique<data::IniStore>(files, app_dir + data::COLLECTION_FILE);
    CreateMissingFolder(files, app_dir + data::SCRATCH_FOLDER);
    CreateMissingFolder(files, app_dir + data::PICTURE_FOLDER);
    DeleteMatchingFiles(files, app_dir + data::SCRATCH_FOLDER + "/", "*.*");
    CheckEmulatorInstallation(form);
    state.game_db->ListAllLines(state.boxcrc);
    FillLetterLists(form);
    PrepareAllLetterLists(form);
    launcher::BuildConfigTemplate(state.memo1, state.memo2);
}

} // namespace window
