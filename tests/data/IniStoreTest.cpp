/*
 * Exercises IniStore, which reads an INI file through a file-system interface (here the in-memory
 * MemoryFileSystem) and keeps its lines. It answers lookups, applies writes and saves the result
 * back. The tests follow one store through reading, lookups, writes, saves, reloads, failures and
 * size limits. A randomised test checks that the store's lookups give the same answers as a plain
 * line-by-line reading of what ListAllLines returns.
 */
#include "data/IniStore.h"
#include "platform/IoError.h"
#include "platform/memory/MemoryFileSystem.h"

#include "text/AsciiText.h"

#include <gtest/gtest.h>

#include <random>

using data::IniStore;
using platform::memory::MemoryFileSystem;

namespace {

// Collects the lines the store would write, with an empty line after each section.
std::vector<std::string> AllLines(const IniStore& store)
{
    std::vector<std::string> lines;
    store.ListAllLines(lines);
    return lines;
}

} // namespace

TEST(IniStoreTest, ReadingFollowsTheFileSyntax)
{
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    };
    // Reading rules shown here: a bare CR inside a line is removed rather than splitting it, and
    // empty lines vanish. A 0x1A byte ends the content. Lines before the first header are dropped.
    // A later section whose name equals an earlier one without regard to case is dropped with its
    // lines. Sections left empty are not listed. Other lines are kept with their blanks.
    const Case cases[] = {
        { "CR LF, LF and stray CR", "[A]\r\nAlpha=1\nBe\rta=2\r\n", { "[A]", "Alpha=1", "Beta=2", "" } },
        { "empty lines dropped", "\r\n[A]\r\n\r\n\r\nx=1\r\n\r\n", { "[A]", "x=1", "" } },
        { "0x1A ends the file", "[A]\r\nx=1\r\n\x1A tail\r\ny=2\r\n", { "[A]", "x=1", "" } },
        { "lines before the first header dropped", "orphan=1\r\n[A]\r\nx=1\r\n", { "[A]", "x=1", "" } },
        { "repeated section (any case) drops its lines", "[A]\r\nx=1\r\n[a]\r\ny=2\r\n[B]\r\nz=3\r\n",
            { "[A]", "x=1", "", "[B]", "z=3", "" } },
        { "empty sections are not listed", "[A]\r\n[B]\r\nz=3\r\n", { "[B]", "z=3", "" } },
        { "lines kept verbatim", "[A]\r\n ; note = x \r\nname=a=b \r\n", { "[A]", " ; note = x ", "name=a=b ", "" } },
        { "no final line end", "[ROMS]\r\nROMS=42", { "[ROMS]", "ROMS=42", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        files.AddFolder("/p");
        files.AddFile("/p/f.ini", c.content);
        IniStore store(files, "/p/f.ini");
        EXPECT_EQ(AllLines(store), c.lines);
    }
}

TEST(IniStoreTest, LookupsFollowTheirOwnCaseRules)
{
    MemoryFileSystem files;
    files.AddFolder("/p");
    // Two keys differ only in case, one line has no '=', and one value holds a second '='.
    files.AddFile("/p/f.ini", "[A]\r\nAlpha=0123ABCD0100042\r\nalpha=second\r\nbare\r\nEq=a=b\r\n[B]\r\nBeta=1\r\n");
    IniStore store(files, "/p/f.ini");

    EXPECT_EQ(store.ReadValue("A", "ALPHA", "0"), "0123ABCD0100042"); // key without case, first match
    EXPECT_EQ(store.ReadValue("a", "Alpha", "0"), "0"); // section by exact name
    EXPECT_EQ(store.ReadValue("A", "Eq", ""), "a=b"); // text after the first "="
    EXPECT_EQ(store.ReadValue("A", "Missing", "dflt"), "dflt");
    EXPECT_EQ(store.ReadValue("C", "Beta", "dflt"), "dflt");
    // Unlike ReadValue, ListKeys finds "[A]" when asked for "a". It lists every line's text before
    // its first '=', keeping case twins and the bare line.
    EXPECT_EQ(store.ListKeys("a"), (std::vector<std::string> { "Alpha", "alpha", "bare", "Eq" }));
    EXPECT_TRUE(store.ListKeys("Z").empty());
}

TEST(IniStoreTest, WriteValueReplacesAppendsAndSavesOnlyWhenChanged)
{
    MemoryFileSystem files;
    files.AddFolder("/p");
    const std::string path = "/p/zarvo.sav";
    // The file uses LF line ends only, which survive only while nothing is saved.
    files.AddFile(path, "[A]\nAlpha=old\nBeta=b\n");
    IniStore store(files, path);

    store.WriteValue("A", "Alpha", "old"); // same text: nothing changes, nothing is written
    EXPECT_FALSE(store.Changed());
    store.Save();
    // An unchanged store writes nothing, so the LF-only content stays as it was.
    EXPECT_EQ(files.Content(path), "[A]\nAlpha=old\nBeta=b\n");

    store.WriteValue("A", "ALPHA", "new"); // key matched without case, replaced in place under the new text
    store.WriteValue("A", "Gamma", "g"); // appended to its section
    store.WriteValue("#", "1943", "/x.adf"); // new last section
    store.WriteValue("a", "lower", "l"); // sections match exactly: another new one
    EXPECT_TRUE(store.Changed());
    store.Save();
    EXPECT_FALSE(store.Changed());
    // Once changed, Save rewrites the whole file with CR LF ends and an empty line after each
    // section. New sections follow in the order they were created, and the replaced key keeps its
    // place but takes the spelling of the write.
    EXPECT_EQ(files.Content(path),
        "[A]\r\nALPHA=new\r\nBeta=b\r\nGamma=g\r\n\r\n[#]\r\n1943=/x.adf\r\n\r\n[a]\r\nlower=l\r\n\r\n");

    IniStore reread(files, path); // the case-twin section is dropped on reading, as in any INI file
    EXPECT_EQ(reread.ReadValue("#", "1943", ""), "/x.adf");
    EXPECT_EQ(reread.ListKeys("a"), (std::vector<std::string> { "ALPHA", "Beta", "Gamma" }));
}

TEST(IniStoreTest, MissingFileIsEmptyAndReloadDropsUnsavedContent)
{
    MemoryFileSystem files;
    files.AddFolder("/p");
    const std::string path = "/p/zarvo.sav";
    // A missing file gives an empty store and raises no error.
    IniStore store(files, path);
    EXPECT_TRUE(AllLines(store).empty());
    store.WriteValue("A", "x", "1");
    // Reload reads the file again and drops the unsaved write, so Changed is false. The following
    // Close therefore writes nothing, and the file is never created.
    store.Reload(path);
    EXPECT_FALSE(store.Changed());
    EXPECT_TRUE(AllLines(store).empty());
    store.Close();
    EXPECT_FALSE(files.IsFile(path));
}

TEST(IniStoreTest, CloseAndDestructionSaveAChangedStore)
{
    MemoryFileSystem files;
    files.AddFolder("/p");
    const std::string path = "/p/zarvo.sav";
    {
        // The store is destroyed at the end of this block without an explicit Save, and its write
        // still reaches the file.
        IniStore store(files, path);
        store.WriteValue("B", "Beta", "1");
    }
    EXPECT_EQ(files.Content(path), "[B]\r\nBeta=1\r\n\r\n");
    IniStore store(files, path);
    store.WriteValue("B", "Beta", "2");
    store.Close();
    EXPECT_EQ(files.Content(path), "[B]\r\nBeta=2\r\n\r\n");
}

TEST(IniStoreTest, FailedSaveKeepsTheOldFileAndNamesIt)
{
    using Failure = MemoryFileSystem::ReplaceFailure;
    // Both simulated replace failures must leave the old content in place. Save must throw an
    // IoError whose message names the path, and the store must stay changed so that a later Save
    // can retry.
    for (const Failure failure : { Failure::DiskFull, Failure::RenameRefused }) {
        MemoryFileSystem files;
        files.AddFolder("/p");
        const std::string path = "/p/zarvo.sav";
        files.AddFile(path, "[A]\r\nAlpha=1\r\n\r\n");
        IniStore store(files, path);
        store.WriteValue("A", "Alpha", "2");
        files.failing_replaces[path] = failure;
        try {
            store.Save();
            FAIL() << "Save must fail";
        } catch (const platform::IoError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
        EXPECT_TRUE(store.Changed());
        EXPECT_EQ(files.Content(path), "[A]\r\nAlpha=1\r\n\r\n");

        // With the failures cleared, the same store saves the write it still holds.
        files.failing_replaces.clear();
        store.Save();
        EXPECT_EQ(files.Content(path), "[A]\r\nAlpha=2\r\n\r\n");
    }
}

TEST(IniStoreTest, UnreadableFileRaisesAnError)
{
    MemoryFileSystem files;
    files.AddFolder("/p");
    // A folder at the path makes the read fail, unlike a missing file.
    files.AddFolder("/p/zarvo.dat"); // exists, cannot be read as a file
    EXPECT_THROW(IniStore(files, "/p/zarvo.dat"), platform::IoError);
}

namespace {

/// The lookups as a plain reading of the listed lines does them, one line after
/// another: the model the indexed store must agree with.
std::string LinearReadValue(const IniStore& store, const std::string& section, const std::string& key)
{
    bool inside = false;
    for (const std::string& line : AllLines(store)) {
        // A line starting with '[' opens a section, and the section name is compared exactly, as
        // ReadValue does.
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        // The key is the text before the first '=', or the whole line when it has none; substr
        // with npos takes the rest. The first match without regard to case wins, and a bare line
        // yields "". For example, "x=y=z" has key "x", so "x=y" never matches it.
        if (inside && text::EqualsIgnoreCase(line.substr(0, line.find('=')), key))
            return line.find('=') == std::string::npos ? "" : line.substr(line.find('=') + 1);
    }
    // The same default that the test passes to ReadValue, so a missing key compares equal.
    return "fallback";
}

} // namespace

TEST(IniStoreTest, IndexedLookupsAgreeWithALinearReadingAfterEveryChange)
{
    MemoryFileSystem files;
    files.AddFolder("/p");
    const std::string path = "/p/f.ini";
    // "[a]" repeats "[A]" in another case, so "alpha=dropped" is never read.
    files.AddFile(path, "[A]\r\nalpha=1\r\nALPHA=2\r\nbare\r\n[a]\r\nalpha=dropped\r\n[B]\r\nx=y=z\r\n");
    IniStore store(files, path);
    // Names that differ in case only, a key holding "=", sections that differ in case.
    const std::vector<std::string> sections = { "A", "a", "B", "C" };
    const std::vector<std::string> keys = { "alpha", "Alpha", "bare", "BARE", "x", "x=y", "new" };
    // A fixed seed makes the 400 steps the same on every run.
    std::mt19937 random(7);
    for (int step = 0; step < 400; ++step) {
        const std::string& section = sections[random() % sections.size()];
        const std::string& key = keys[random() % keys.size()];
        // One step in ten saves and reloads, one re-parses the store's own serialised text, and
        // the rest write a value.
        switch (random() % 10) {
        case 0:
            store.Save();
            store.Reload(path);
            break;
        case 1:
            store.Parse(store.Serialise());
            break;
        default:
            store.WriteValue(section, key, std::to_string(step));
        }
        // After every step, every section and key pair is checked, including names that never
        // exist.
        for (const std::string& s : sections) {
            for (const std::string& k : keys) {
                SCOPED_TRACE("step " + std::to_string(step) + " [" + s + "] " + k);
                ASSERT_EQ(store.ReadValue(s, k, "fallback"), LinearReadValue(store, s, k));
            }
        }
    }
    // Section lookup in ListKeys ignores case, so both spellings list the same keys.
    EXPECT_EQ(store.ListKeys("b"), store.ListKeys("B"));
}

TEST(IniStoreTest, AFileBeyondItsLimitsIsRefusedBeforeItIsParsed)
{
    // At most 20 bytes and 3 lines, as the refusal messages show.
    const data::IniLimits limits { 20, 3 };
    struct Case {
        const char* name;
        std::string content;
        std::string refusal; ///< empty: read
    };
    // "At both limits" is exactly 20 bytes: "[A]\r\n" is 5, "Ab=1\r\n" is 6 and "Cd=2222\r\n" is
    // 9. The other cases exceed by one line or one byte.
    const Case cases[] = {
        { "at both limits", "[A]\r\nAb=1\r\nCd=2222\r\n", "" },
        { "a last line without its end counts", "[A]\nAb=1\nCd=2\nE", "it holds more than 3 lines, over the limit" },
        { "empty lines count", "[A]\n\n\nAb=1\n", "it holds more than 3 lines, over the limit" },
        { "one byte too many", "[A]\r\nAb=1\r\nCd=22222\r\n", "it holds 21 bytes, over the limit of 20" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        files.AddFile("/d/zarvo.dat", c.content);
        try {
            // A refusal surfaces from the constructor as an IoError. Its message is "Cannot read",
            // the quoted path and the reason.
            const IniStore store(files, "/d/zarvo.dat", limits);
            EXPECT_EQ(c.refusal, "");
            EXPECT_EQ(store.ReadValue("A", "Ab", ""), "1");
        } catch (const platform::IoError& error) {
            EXPECT_EQ(error.what(), "Cannot read \"/d/zarvo.dat\": " + c.refusal);
        }
    }
    // Reload keeps the limits.
    MemoryFileSystem files;
    files.AddFile("/d/small.dat", "[A]\nAb=1\n");
    // Twenty-one newlines are over both limits, and Reload must apply the limits given at
    // construction.
    files.AddFile("/d/large.dat", std::string(21, '\n'));
    IniStore store(files, "/d/small.dat", limits);
    EXPECT_THROW(store.Reload("/d/large.dat"), platform::IoError);
}
