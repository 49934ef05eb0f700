#include "app/StartupSequence.h"

#include "app/EmulatorCheck.h"
#include "catalogue/PrepareLetterList.h"
#include "data/GameEntry.h"
#include "launcher/ConfigTemplate.h"

#include <cctype>

namespace app {
namespace {

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// "*" any run of characters, "?" one character, letters without case.
bool WildcardMatch(const char* mask, const char* name)
{
    for (; *mask != '\0'; ++mask, ++name) {
        if (*mask == '*') {
            for (const char* rest = name;; ++rest) {
                if (WildcardMatch(mask + 1, rest))
                    return true;
                if (*rest == '\0')
                    return false;
            }
        }
        if (*name == '\0' || (*mask != '?' && Lower(*mask) != Lower(*name)))
            return false;
    }
    return *name == '\0';
}

// As on the original file system, a mask ending in ".*" also takes names without
// a dot, so "*.*" takes every name.
bool MatchesMask(const std::string& mask, const std::string& name)
{
    if (WildcardMatch(mask.c_str(), name.c_str()))
        return true;
    return mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos
        && WildcardMatch(mask.c_str(), (name + ".").c_str());
}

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
        if (entry.is_folder || !MatchesMask(mask, entry.name))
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
    state.game_db = std::make_unique<data::IniStore>(app_dir + data::GAME_DATABASE_FILE);
    state.collection = std::make_unique<data::IniStore>(app_dir + data::COLLECTION_FILE);
    state.zip_separator_pos.fill(0);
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
