#pragma once

#include "scanner/IdentifyDisks.h"
#include "scanner/ScanProgress.h"
#include "window/Form.h"

namespace window {

/// A scan's progress on the window: the total and the steps on `Gauge4`, the
/// events through the window's event pump, the damaged archives in a message
/// box, and a stop when FormState::stop_requested is set (the window closing).
/// The form must outlive it.
class FormScanProgress : public scanner::ScanProgress {
public:
    explicit FormScanProgress(Form& form)
        : m_form(form)
    {
    }

    void SetTotal(std::size_t files) override;
    void Advance() override;
    void ProcessEvents() override;
    bool StopRequested() const override;
    void ShowDamagedArchive(const std::string& message) override;

private:
    Form& m_form;
};

/// The window's lists that a scan works on.
scanner::ScanLists FormScanLists(FormState& state);

} // namespace window
