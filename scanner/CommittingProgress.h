#pragma once

#include "scanner/CollectionCommit.h"
#include "scanner/ScanProgress.h"

namespace scanner {

/// A scan's progress that also keeps the group commit's promise when no disk is
/// found for a while: as each file is counted and after each event pump it has
/// `commit` save a changed collection whose interval has passed, so that thousands
/// of files that match nothing cannot hold a found disk back from the file. Asks
/// the scan to stop once a save failed; the commit's Finish then throws that
/// failure. Everything else goes to `progress`. Both must outlive it.
class CommittingProgress : public ScanProgress {
public:
    CommittingProgress(ScanProgress& progress, CollectionCommit& commit)
        : m_progress(progress)
        , m_commit(commit)
    {
    }

    void SetTotal(std::size_t files) override { m_progress.SetTotal(files); }
    void Advance() override;
    void ProcessEvents() override;
    bool StopRequested() const override { return m_progress.StopRequested() || m_commit.Failed(); }
    void ShowDamagedArchive(const std::string& message) override { m_progress.ShowDamagedArchive(message); }

private:
    void SaveIfDue();

    ScanProgress& m_progress;
    CollectionCommit& m_commit;
};

} // namespace scanner
