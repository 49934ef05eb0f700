/*
 * FileCrc32 reads a file in blocks of CRC_BLOCK_SIZE and returns its finished CRC-32. It calls the
 * event pump as it goes, and FileCrc32UnlessStopped gives no value once a stop is asked. A missing
 * path or a link to nothing yields 0xFFFFFFFF. A path that exists but cannot be opened or read
 * raises an IoError naming it. The memory file system's read hook and the pump's process hook
 * write to one log, so their order can be checked.
 */
#include "scanner/FileCrc32.h"

#include "data/CrcText.h"
#include "platform/IoError.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryServices.h"
#include "scanner/Crc32.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <unistd.h>

using platform::memory::MemoryEventPump;
using platform::memory::MemoryFileSystem;

namespace {

std::string RandomBytes(std::size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

uint32_t TableCrcOf(const std::string& data)
{
    return ~scanner::UpdateCrc32ByTable(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

} // namespace

TEST(FileCrc32Test, KnownAnswersOnTheRealFileSystem)
{
    testing_support::TempFolder folder;
    // Two full blocks plus five bytes, so the reads cover whole blocks and then a short tail. The
    // expected value comes from the table routine over the whole string.
    const std::string big = RandomBytes(2 * scanner::CRC_BLOCK_SIZE + 5);
    testing_support::WriteFile(folder.Path() + "empty.adf", "");
    testing_support::WriteFile(folder.Path() + "check.adf", "123456789");
    testing_support::WriteFile(folder.Path() + "big.adf", big);
    // The link targets "gone", which is never created.
    ASSERT_EQ(::symlink((folder.Path() + "gone").c_str(), (folder.Path() + "dangling.adf").c_str()), 0);

    struct Case {
        const char* name;
        std::string file;
        uint32_t crc;
    };
    const Case cases[] = {
        { "empty file", "empty.adf", 0x00000000u },
        { "123456789", "check.adf", 0xCBF43926u },
        { "several blocks", "big.adf", TableCrcOf(big) },
        { "missing file", "missing.adf", 0xFFFFFFFFu },
        { "link to nothing", "dangling.adf", 0xFFFFFFFFu },
    };
    platform::linux_desktop::PosixFileSystem files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryEventPump events;
        // Both sides go through CrcText, so a mismatch prints readably.
        EXPECT_EQ(data::CrcText(scanner::FileCrc32(folder.Path() + c.file, files, events)), data::CrcText(c.crc));
    }
}

TEST(FileCrc32Test, ProcessesEventsFiveTimesBeforeAndAfterEachBlockIncludingTheEmptyLastRead)
{
    MemoryFileSystem files;
    // The log shows a block of 65536 bytes: a full read, a 1-byte read, then a read of 0 at the
    // end of the file. Each read, the empty one included, is followed by ten pump calls, and none
    // comes before the first read.
    files.AddFile("/g/two-blocks.adf", std::string(scanner::CRC_BLOCK_SIZE + 1, 'x'));
    std::string log;
    files.on_read = [&log](const std::string&, std::size_t got) { log += "[" + std::to_string(got) + "]"; };
    MemoryEventPump events;
    events.on_process = [&log] { log += "p"; };

    scanner::FileCrc32("/g/two-blocks.adf", files, events);

    EXPECT_EQ(log, "[65536]pppppppppp[1]pppppppppp[0]pppppppppp");
    MemoryEventPump untouched;
    // A missing file is never read, so the pump is not called.
    scanner::FileCrc32("/g/missing.adf", files, untouched);
    EXPECT_EQ(untouched.count, 0);
}

TEST(FileCrc32Test, AFileThatExistsButCannotBeReadRaisesAnIoErrorNamingIt)
{
    MemoryFileSystem files;
    files.AddFile("/g/locked.adf", "x");
    files.AddFile("/g/bad.adf", "x");
    files.AddFolder("/g/folder.adf");
    // A file that cannot be opened, a file that cannot be read, and a folder with a .adf name must
    // each throw, unlike a missing path, which returns a value.
    files.unopenable.insert("/g/locked.adf");
    files.unreadable.insert("/g/bad.adf");
    for (const char* path : { "/g/locked.adf", "/g/bad.adf", "/g/folder.adf" }) {
        SCOPED_TRACE(path);
        MemoryEventPump events;
        try {
            scanner::FileCrc32(path, files, events);
            ADD_FAILURE() << "no error";
        } catch (const platform::IoError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

TEST(FileCrc32Test, StopsAtThePumpAfterWhichAStopWasAsked)
{
    MemoryFileSystem files;
    files.AddFile("/g/long.adf", std::string(5 * scanner::CRC_BLOCK_SIZE, 'x'));
    int reads = 0;
    files.on_read = [&reads](const std::string&, std::size_t) { ++reads; };
    bool stop = false;
    MemoryEventPump events;
    // Stop turns true on the 13th pump call. That is ten calls after the first read plus three
    // after the second. So exactly 13 calls and 2 reads show the check comes right after each
    // call.
    events.on_process = [&] { stop = events.count == 13; };

    EXPECT_FALSE(scanner::FileCrc32UnlessStopped("/g/long.adf", files, events, stop).has_value());
    EXPECT_EQ(events.count, 13);
    EXPECT_EQ(reads, 2);
}
