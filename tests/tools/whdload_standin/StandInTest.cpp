#include "tests/support/TempFolder.h"
#include "tests/support/TestPrograms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ReadFile;

// The include supplies the array's initializers, so sizeof STAND_IN is the executable's length in
// bytes.
const unsigned char STAND_IN[] = {
#include "tools/whdload_standin/StandIn.inc"
};

// The executable's frame as AmigaDOS loads it: one code hunk whose size the
// header and the hunk agree on, and the hunk end right after the code.
TEST(StandInTest, IsOneCodeHunkExecutable)
{
    const std::string bytes(reinterpret_cast<const char*>(STAND_IN), sizeof STAND_IN);
    // Big-endian longword at a byte offset, the order in which the file is stored.
    const auto long_at = [&](std::size_t offset) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset])) << 24
            | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + 1])) << 16
            | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + 2])) << 8
            | static_cast<unsigned char>(bytes[offset + 3]);
    };
    // The format counts in longwords, so the length has to be a multiple of 4 before any offset is
    // read.
    ASSERT_EQ(bytes.size() % 4, 0u);
    EXPECT_EQ(long_at(0), 0x3F3u);
    EXPECT_EQ(long_at(8), 1u);
    EXPECT_EQ(long_at(24), 0x3E9u);
    // The code size appears twice, at offset 20 in the header and at 28 just before the code, and
    // both must agree.
    EXPECT_EQ(long_at(20), long_at(28));
    // The length is 32 bytes of header and hunk start, the code, then the 4-byte end marker: code
    // of 10 longwords gives 32 + 40 + 4 = 76 bytes.
    EXPECT_EQ(32 + long_at(28) * 4 + 4, bytes.size());
    EXPECT_EQ(long_at(bytes.size() - 4), 0x3F2u);
    // A plain byte search, so it passes wherever the text lies in the code.
    EXPECT_NE(bytes.find("StandIn.save"), std::string::npos);
}

TEST(StandInTest, CommittedBytesAndListingMatchTheSource)
{
    if (!testing_support::ProgramOnPath("m68k-linux-gnu-as")
        || !testing_support::ProgramOnPath("m68k-linux-gnu-objcopy"))
        GTEST_SKIP() << "binutils-m68k-linux-gnu is not installed: StandIn.s was not reassembled";
    testing_support::TempFolder folder;
    // The source folder is built from ZARVO_SOURCE_DIR, not from a demo-data folder as in the boot
    // block test.
    const std::string source_dir = std::string(ZARVO_SOURCE_DIR) + "/tools/whdload_standin";
    ASSERT_EQ(testing_support::RunProgram({ "m68k-linux-gnu-as", "-m68000", "-aln=" + folder.Path() + "StandIn.lst",
                  "-o", folder.Path() + "StandIn.o", source_dir + "/StandIn.s" }),
        0);
    // Only .text is copied out as raw bytes, the form STAND_IN holds.
    ASSERT_EQ(testing_support::RunProgram({ "m68k-linux-gnu-objcopy", "-O", "binary", "-j", ".text",
                  folder.Path() + "StandIn.o", folder.Path() + "StandIn.bin" }),
        0);
    EXPECT_EQ(
        ReadFile(folder.Path() + "StandIn.bin"), std::string(reinterpret_cast<const char*>(STAND_IN), sizeof STAND_IN))
        << "StandIn.inc is not the assembled StandIn.s: run assemble_stand_in.sh";
    // The listing includes the source lines, so it must be regenerated together with StandIn.inc.
    EXPECT_EQ(ReadFile(folder.Path() + "StandIn.lst"), ReadFile(source_dir + "/StandIn.lst"))
        << "StandIn.lst is not the listing of StandIn.s: run assemble_stand_in.sh";
}

} // namespace
