#include "scanner/CommittingProgress.h"

namespace scanner {

void CommittingProgress::Advance()
{
    // Before this file's step: the save holds the disks of the steps counted so
    // far, and the time it takes counts to none of this file's.
    SaveIfDue();
    m_progress.Advance();
}

void CommittingProgress::ProcessEvents()
{
    m_progress.ProcessEvents();
    SaveIfDue();
}

void CommittingProgress::SaveIfDue()
{
    // A window closed by the events just processed may have released the store.
    if (!m_progress.StopRequested())
        m_commit.SaveIfDue();
}

} // namespace scanner
