#include "scanner/CollectionCommit.h"

#include "platform/IoError.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryServices.h"

#include <gtest/gtest.h>

using platform::memory::MemoryFileSystem;
using std::chrono::milliseconds;

namespace {

const std::string PATH = "/p/zarvo.sav";

/// A collection file in memory with a clock that moves only when told.
struct CommitFixture {
    CommitFixture() { files.AddFolder("/p"); }

    /// The file's content, or "(none)".
    std::string File() { return files.IsFile(PATH) ? files.Content(PATH) : "(none)"; }

    MemoryFileSystem files;
    platform::memory::MemoryClock clock;
    data::IniStore collection { files, PATH };
};

} // namespace

TEST(CollectionCommitTest, SavesWhenTheIntervalHasPassedSinceTheLastSaveAndAtTheEnd)
{
    CommitFixture fixture;
    scanner::CollectionCommit commit(fixture.collection, fixture.clock, milliseconds(250));
    const scanner::DiskRecorder record = commit.Recorder();
    struct Step {
        int at_ms; ///< the clock when the disk is recorded
        const char* key;
        const char* location;
        std::string file; ///< the file afterwards
    };
    const std::string first = "[A]\r\nAtlas=/a.adf\r\nAlien=/b.adf\r\nArk=/x.adf\r\n\r\n";
    const std::string second = "[A]\r\nAtlas=/a.adf\r\nAlien=/b.adf\r\nArk=/x.adf\r\nAxe=/d.adf\r\n\r\n";
    const Step steps[] = {
        { 0, "Atlas", "/a.adf", "(none)" }, // the interval counts from the start
        { 249, "Alien", "/b.adf", "(none)" }, { 250, "Ark", "/x.adf", first },
        { 600, "Ark", "/x.adf", first }, // due, but nothing changed
        { 601, "Axe", "/d.adf", second }, { 850, "Ark", "/c.adf", second }, // 249 ms after the last save
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.at_ms) + " ms " + step.key);
        fixture.clock.now = std::chrono::steady_clock::time_point(milliseconds(step.at_ms));
        record("A", step.key, step.location);
        EXPECT_EQ(fixture.File(), step.file);
    }
    commit.Finish(); // the end of the scan saves what the interval held back
    EXPECT_EQ(fixture.File(), "[A]\r\nAtlas=/a.adf\r\nAlien=/b.adf\r\nArk=/c.adf\r\nAxe=/d.adf\r\n\r\n");
    EXPECT_FALSE(fixture.collection.Changed());
}

TEST(CollectionCommitTest, AFailedSaveKeepsTheLastSavedFileAndIsNotRepeated)
{
    CommitFixture fixture;
    scanner::CollectionCommit commit(fixture.collection, fixture.clock, milliseconds(0));
    commit.Record("A", "Atlas", "/a.adf");
    const std::string saved = fixture.File();
    ASSERT_EQ(saved, "[A]\r\nAtlas=/a.adf\r\n\r\n");

    fixture.files.failing_replaces[PATH] = MemoryFileSystem::ReplaceFailure::DiskFull;
    EXPECT_THROW(commit.Record("B", "Bard", "/b.adf"), platform::IoError);
    fixture.files.failing_replaces.clear();
    commit.Record("C", "Cosmo", "/c.adf");
    commit.Finish();
    EXPECT_EQ(fixture.File(), saved);
    EXPECT_TRUE(fixture.collection.Changed()); // still to be saved by the store's own close
}

TEST(CollectionCommitTest, SaveIfDueSavesWhatTheIntervalHeldBackAndKeepsAFailureForFinish)
{
    // A scan calls it as it goes on through files that match nothing.
    CommitFixture fixture;
    scanner::CollectionCommit commit(fixture.collection, fixture.clock, milliseconds(250));
    const auto at = [&](int ms) { fixture.clock.now = std::chrono::steady_clock::time_point(milliseconds(ms)); };
    const std::string first = "[A]\r\nAtlas=/a.adf\r\n\r\n";
    at(100);
    commit.Record("A", "Atlas", "/a.adf");
    at(249);
    commit.SaveIfDue();
    EXPECT_EQ(fixture.File(), "(none)");
    at(250);
    commit.SaveIfDue();
    EXPECT_EQ(fixture.File(), first);

    at(300);
    commit.Record("B", "Bard", "/b.adf");
    fixture.files.failing_replaces[PATH] = MemoryFileSystem::ReplaceFailure::DiskFull;
    at(550);
    EXPECT_NO_THROW(commit.SaveIfDue());
    EXPECT_TRUE(commit.Failed());
    fixture.files.failing_replaces.clear();
    at(900);
    commit.SaveIfDue();
    EXPECT_EQ(fixture.File(), first) << "no save after a failed one";
    EXPECT_THROW(commit.Finish(), platform::IoError);
    EXPECT_NO_THROW(commit.Finish()) << "the failure is reported once";
    EXPECT_EQ(fixture.File(), first);
}
