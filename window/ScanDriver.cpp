#include "window/ScanDriver.h"

#include "data/GameEntry.h"
#include "scanner/CollectionCommit.h"
#include "scanner/CommittingProgress.h"
#include "scanner/IdentifyDisks.h"
#include "scanner/RunWhilePumping.h"
#include "scanner/ScanCache.h"
#include "scanner/UnreadableImages.h"
#include "text/AsciiText.h"
#include "window/DatabaseAdvice.h"
#include "window/FormScanProgress.h"
#include "window/PrepareLetterList.h"
#include "window/RequireOpenStores.h"

#include <optional>

namespace window {
namespace {

/// Busy cursor and the two disabled buttons for the busy phase; given back when
/// the phase ends normally, is stopped, or ends in an error.
class BusyPhase {
public:
    explicit BusyPhase(Form& form)
        : m_form(form)
    {
        m_form.services.dialogs->SetBusyCursor(true);
        m_form.controls.button1->SetEnabled(false);
        m_form.controls.button2->SetEnabled(false);
    }
    ~BusyPhase() { End(); }
    BusyPhase(const BusyPhase&) = delete;
    BusyPhase& operator=(const BusyPhase&) = delete;

    void End()
    {
        if (m_ended)
            return;
        m_ended = true;
        m_form.services.dialogs->SetBusyCursor(false);
        m_form.controls.button1->SetEnabled(true);
        m_form.controls.button2->SetEnabled(true);
    }

private:
    Form& m_form;
    bool m_ended = false;
};

/// The rescan cache of one scan, saved when the scan ends, however it ends.
/// Loading and saving the cache of a large collection (about 20 MB for 100,000
/// files) takes a noticeable part of a second, so a scan does both on a thread of
/// its own while the window processes its events.
class CacheOfScan {
public:
    CacheOfScan(
        platform::FileSystem& files, std::string path, const ScanSettings& settings, scanner::ScanProgress& progress)
        : m_files(files)
        , m_path(std::move(path))
    {
        if (!settings.use_cache_file)
            return;
        const int64_t remember_before_ns = settings.remember_before_ns.value_or(scanner::SettledBeforeNow());
        m_cache.emplace(scanner::RunWhilePumping(
            progress, [&] { return scanner::LoadScanCache(files, m_path, remember_before_ns); }));
    }
    /// Saves the cache when the scan was stopped or failed: at once, with no
    /// more events for a window that may be closing.
    ~CacheOfScan()
    {
        if (m_cache)
            scanner::SaveScanCache(m_files, *m_cache, m_path);
    }
    CacheOfScan(const CacheOfScan&) = delete;
    CacheOfScan& operator=(const CacheOfScan&) = delete;

    scanner::ScanCache* Get() { return m_cache ? &*m_cache : nullptr; }

    /// Saves the cache of a finished scan; it is not used afterwards.
    void Save(scanner::ScanProgress& progress)
    {
        if (m_cache)
            scanner::RunWhilePumping(progress, [this] { scanner::SaveScanCache(m_files, *m_cache, m_path); });
        m_cache.reset();
    }

private:
    platform::FileSystem& m_files;
    std::string m_path;
    std::optional<scanner::ScanCache> m_cache;
};

/// Whether the game database holds a game in one of the 27 letter sections:
/// without one a scan could recognise nothing and would only empty the collection.
bool HoldsGames(const data::IniStore& game_db)
{
    for (const char* section : PREPARE_ORDER) {
        if (!game_db.ListKeys(section).empty())
            return true;
    }
    return false;
}

} // namespace

void Button1Click(Form& form, const ScanSettings& settings)
{
    FormState& state = form.state;
    if (state.stop_requested || state.closed)
        return;
    RequireOpenStores(form);
    // The window refuses to close while the scan runs.
    platform::Dialogs& dialogs = *form.services.dialogs;
    if (!HoldsGames(*state.game_db)) {
        dialogs.ShowMessage("The game database \"" + state.game_db->Path()
            + "\" is missing or holds no game, so a scan could recognise no disk. Build one " + HOW_TO_GET_A_DATABASE
            + " Scan abortet");
        return;
    }

    form.controls.gauge4->SetProgress(0);
    const std::optional<std::string> folder = dialogs.ChooseFolder("choose a Directory !");
    if (!folder || folder->empty()) {
        dialogs.ShowMessage("Scan abortet");
        return;
    }
    // The path goes into every collection line: a line break would add lines,
    // sections and games of its own to the file.
    if (text::HoldsLineBreak(*folder)) {
        dialogs.ShowMessage("The chosen folder \"" + *folder
            + "\" holds a line break in its path, which cannot stand in the collection file. Scan abortet");
        return;
    }

    const std::string collection_path = state.app_dir + data::COLLECTION_FILE;
    if (form.services.files->IsFile(collection_path)) {
        form.services.files->DeleteFile(collection_path);
        state.collection->Reload(collection_path);
    }

    dialogs.ShowMessage("Scan can take a lot of time!...a fast cpu and fast harddisk is recommended");
    if (state.stop_requested)
        return;

    BusyPhase busy(form);
    std::string root = *folder;
    if (root.back() != '/')
        root += '/';
    scanner::Identified identified;
    {
        FormScanProgress progress(form);
        CacheOfScan cache(*form.services.files, state.app_dir + scanner::SCAN_CACHE_FILE, settings, progress);
        // The window may have closed, releasing the stores, while the cache loaded.
        if (state.stop_requested)
            return;
        scanner::CollectionCommit commit(*state.collection, *form.services.clock);
        scanner::CommittingProgress committing(progress, commit);
        try {
            identified = scanner::IdentifyDisks(*form.services.files, *form.services.zip, committing,
                FormScanLists(state), root, commit.Recorder(),
                { settings.overlapped, cache.Get(), scanner::DefaultReadingThreads(), form.services.dms });
        } catch (...) {
            // The scan's own error is the one shown. The disks recorded before it are
            // saved as far as possible; a save that fails here leaves the file as it
            // was and the store changed, so the window's close tries it again.
            if (!state.closed) {
                try {
                    commit.Finish();
                } catch (const std::exception&) {
                }
            }
            throw;
        }
        // A window closed meanwhile released the store, saving it.
        if (!state.closed)
            commit.Finish();
        if (identified.finished)
            cache.Save(progress);
    }
    // A window closing while the cache was saved needs its lists no more.
    if (!identified.finished || state.stop_requested)
        return;
    busy.End();

    FillLetterLists(form);
    PrepareAllLetterLists(form);
    if (!identified.unreadable.empty())
        dialogs.ShowMessage(scanner::UnreadableImagesMessage(identified.unreadable));
}

} // namespace window
