/*
 * Runs the "Scan new" button. It asks for a folder, deletes the old collection file and reloads
 * the collection, then identifies the disks below that folder while a BusyPhase holds the busy
 * cursor and the two disabled buttons. Afterwards it refills the letter lists. BusyPhase gives the
 * UI back on End() or in its destructor, whichever comes first, so an early return or an exception
 * also restores it.
 */
#include "scanner/ScanDriver.h"

#include "catalogue/PrepareLetterList.h"
#include "data/GameEntry.h"
#include "scanner/IdentifyDisks.h"
#include "scanner/MatchDiskCrc.h"

namespace scanner {
namespace {

/// Busy cursor and the two disabled buttons for the busy phase; given back when
/// the phase ends normally, is stopped, or ends in an error.
class BusyPhase {
public:
    explicit BusyPhase(catalogue::Form& form)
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
        // Makes End() do its work once, so the destructor after an explicit End() changes nothing.
        if (m_ended)
            return;
        m_ended = true;
        m_form.services.dialogs->SetBusyCursor(false);
        m_form.controls.button1->SetEnabled(true);
        m_form.controls.button2->SetEnabled(true);
    }

private:
    catalogue::Form& m_form;
    bool m_ended = false;
};

} // namespace

void Button1Click(catalogue::Form& form)
{
    catalogue::FormState& state = form.state;
    if (state.stop_requested || state.closed)
        return;
    // The window refuses to close while the scan runs.
    platform::Dialogs& dialogs = *form.services.dialogs;

    form.controls.gauge4->SetProgress(0);
    const std::optional<std::string> folder = dialogs.ChooseFolder("choose a Directory !");
    // The empty check also keeps root.back() below from reading an empty string.
    if (!folder || folder->empty()) {
        dialogs.ShowMessage("Scan abortet");
        return;
    }

    const std::string collection_path = state.app_dir + data::COLLECTION_FILE;
    if (form.services.files->IsFile(collection_path)) {
        form.services.files->DeleteFile(collection_path);
        state.collection->Reload(collection_path);
    }

    dialogs.ShowMessage("Scan can take a lot of time!...a fast cpu and fast harddisk is recommended");
    // The message box handles events, so the window may have closed while it was open.
    if (state.stop_requested)
        return;

    BusyPhase busy(form);
    std::string root = *folder;
    if (root.back() != '/')
        root += '/';
    // On failure or stop, `busy` restores the UI on return and the lists are not refilled.
    if (!IdentifyDisks(form, root, SaveToCollection(*state.collection)))
        return;
    busy.End();

    catalogue::FillLetterLists(form);
    catalogue::PrepareAllLetterLists(form);
}

} // namespace scanner
