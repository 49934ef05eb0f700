#include "platform/linux/LhasaReader.h"

#include "launcher/UnpackGameArchive.h"
#include "platform/linux/PosixFileSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPrograms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

/// A WHDLoad game's folder packed by a real LHA tool (jlha, LH5 as LHA packs
/// by default): a slave, a text file and a megabyte of data that does not
/// compress, in a folder tree.
class LhasaReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::ProgramOnPath("jlha"))
            GTEST_SKIP() << "jlha (jlha-utils) is not installed: no LHA archive can be made";
        std::mt19937 random(26);
        noise.resize(1 << 20);
        for (char& byte : noise)
            byte = static_cast<char>(random());
        WriteFile(source.Path() + "Turbo/Turbo.slave", "slave code");
        WriteFile(source.Path() + "Turbo/ReadMe", std::string(5000, 'r'));
        WriteFile(source.Path() + "Turbo/data/noise", noise);
        ASSERT_EQ(testing_support::RunProgram(
                      { "sh", "-c", "cd '" + source.Path() + "' && jlha aq '" + archive + "' Turbo >/dev/null" }),
            0);
    }

    std::string Unpacked(const std::string& archive_path)
    {
        const std::string folder = target.Path() + "Turbo";
        launcher::UnpackGameArchive(files, reader, archive_path, folder);
        return folder;
    }

    testing_support::TempFolder source;
    testing_support::TempFolder target;
    const std::string archive = source.Path() + "Turbo.lha";
    std::string noise;
    platform::linux_desktop::PosixFileSystem files;
    platform::linux_desktop::LhasaReader reader;
};

TEST_F(LhasaReaderTest, UnpacksWhatARealToolPackedIntoTheGameFolder)
{
    const std::string folder = Unpacked(archive);
    EXPECT_EQ(ReadFile(folder + "/Turbo/Turbo.slave"), "slave code");
    EXPECT_EQ(ReadFile(folder + "/Turbo/ReadMe"), std::string(5000, 'r'));
    EXPECT_EQ(ReadFile(folder + "/Turbo/data/noise"), noise);
    // Nothing but the game folder, no temporary folder, is left beside it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(target.Path()))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string> { "Turbo" });
}

TEST_F(LhasaReaderTest, DamagedCutOrForeignArchivesAreRefusedNamingTheArchive)
{
    std::string bytes = ReadFile(archive);
    struct Case {
        const char* name;
        std::string content;
    };
    std::string flipped = bytes;
    flipped[flipped.size() / 2] ^= 0x5A; // inside the packed noise
    const Case cases[] = {
        { "damaged data", flipped },
        { "cut short", bytes.substr(0, bytes.size() / 2) },
        { "a zip archive", "PK\x03\x04 not really" },
        { "empty", "" },
        // A folder's header that declares 2.8 GB of data in a file of 59 bytes:
        // lhasa read on at the end of the file for ever.
        { "folder declaring more data than the file holds",
            std::string("\x2a\x00\x2d\x6c\x68\x64\x2d\x00\x00\x00\x40\x00\x00\x00\x00\xaa\x84\x24\x6b\x20\x02\x00\x00"
                        "\x00\x05\x00\x3b\x02\x96\x03\x00\x01\x08\x00\x02\x47\x61\x6d\x65\xff\x00\x00\x2f\x00\x2d\x64"
                        "\x68\x64\x2d\x00\x00\x00\x00\x00\x00\x00\x00\x2a\x00",
                59) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = source.Path() + c.name + ".lha";
        WriteFile(path, c.content);
        try {
            Unpacked(path);
            ADD_FAILURE() << "unpacked";
        } catch (const launcher::UnpackError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Cannot unpack the archive \"" + path + "\": ", 0), 0u)
                << error.what();
        }
        EXPECT_TRUE(std::filesystem::is_empty(target.Path()));
    }
}

} // namespace
