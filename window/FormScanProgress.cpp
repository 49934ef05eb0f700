/*
 * Adapts the scanner's progress callbacks to the main window's gauge, event pump and message box.
 * The scan sees a stop as soon as the close handling sets the form's stop flag.
 */
#include "window/FormScanProgress.h"

namespace window {

void FormScanProgress::SetTotal(std::size_t files)
{
    m_form.controls.gauge4->SetMaxValue(static_cast<int>(files));
}

void FormScanProgress::Advance()
{
    platform::Gauge& gauge = *m_form.controls.gauge4;
    // Progress goes up by one from whatever the gauge already shows; nothing here resets it.
    gauge.SetProgress(gauge.Progress() + 1);
}

void FormScanProgress::ProcessEvents()
{
    m_form.services.events->ProcessEvents();
}

bool FormScanProgress::StopRequested() const
{
    return m_form.state.stop_requested;
}

void FormScanProgress::ShowDamagedArchive(const std::string& message)
{
    m_form.services.dialogs->ShowMessage(message);
}

scanner::ScanLists FormScanLists(FormState& state)
{
    return { state.box, state.boxzip, state.boxcrc, state.disk_number };
}

} // namespace window
