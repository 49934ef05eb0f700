#include "scanner/IdentifyDisks.h"

#include "scanner/CachedListings.h"
#include "scanner/Crc32.h"
#include "scanner/CrcIndex.h"
#include "scanner/FileCrc32.h"
#include "scanner/FindFiles.h"
#include "text/ArchiveEntryName.h"

namespace scanner {
namespace {

// A location is read back by splitting it at its first "*" and line by line, so
// a loose path with a "*" or an entry name with a "*" or a line break would be
// recorded as something it is not. Such names do not occur on the system the
// collection format comes from.
bool IsRecordableImagePath(const std::string& path)
{
    return path.find('*') == std::string::npos;
}

bool IsRecordableEntryName(const std::string& name)
{
    return !name.empty() && name.find_first_of("*\r\n") == std::string::npos;
}

void AdvanceGauge(platform::Gauge& gauge)
{
    gauge.SetProgress(gauge.Progress() + 1);
}

} // namespace

bool IdentifyDisks(catalogue::Form& form, const std::string& root, const DiskRecorder& record)
{
    catalogue::FormState& state = form.state;
    platform::Gauge& gauge = *form.controls.gauge4;

    {
        CachedListings listings(*form.services.files);
        FindAdfFiles(listings, root + "*.adf", state.box);
        FindZipFiles(listings, root + "*.zip", state.boxzip);
    }
    gauge.SetMaxValue(static_cast<int>(state.box.size() + state.boxzip.size()));

    const CrcIndex index(state.boxcrc);
    state.disk_number.clear();

    const std::size_t images = state.box.size();
    for (std::size_t i = 0; i < images; ++i) {
        const std::string path = state.box[i];
        const std::optional<uint32_t> crc
            = FileCrc32UnlessStopped(path, *form.services.files, *form.services.events, state.stop_requested);
        if (!crc || state.stop_requested)
            return false;
        AdvanceGauge(gauge);
        if (IsRecordableImagePath(path))
            MatchDiskCrc(index, CrcText(*crc), path, state.disk_number, record);
    }

    const std::size_t archives = state.boxzip.size();
    for (std::size_t i = 0; i < archives; ++i) {
        const std::string archive = state.boxzip[i];
        const platform::ZipDirectory directory = form.services.zip->ReadDirectory(archive);
        if (!directory.error.empty())
            form.services.dialogs->ShowMessage(directory.error);
        // The message box lets events in, the window's close among them.
        if (state.stop_requested)
            return false;
        AdvanceGauge(gauge);
        for (const platform::ZipDirEntry& entry : directory.entries) {
            const std::string name = text::BareEntryName(entry.name);
            if (IsRecordableEntryName(name))
                MatchDiskCrc(index, CrcText(entry.crc32), name + "*" + archive, state.disk_number, record);
        }
    }
    return true;
}

} // namespace scanner
