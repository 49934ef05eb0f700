/*
 * Tests the boot block module in three ways. The checksum routine is run on a block whose checksum
 * is known. The assembled code is checked against a fixed CRC and a fixed head and tail. When the
 * m68k binutils are installed, the committed bytes and listing are compared with a fresh assembly
 * of BootBlock.s in a TempFolder, with the files read back through ReadFile.
 */
#include "tools/demo_data/BootBlock.h"

#include "data/CrcText.h"
#include "scanner/Crc32.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPrograms.h"
#include "tools/demo_data/DemoDisk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ReadFile;

// Turns file text into bytes, so that it can be compared with the code vector element by element.
std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

TEST(BootBlockTest, ChecksumOfTheAmigaDos13InstallBlockIsTheOneItCarries)
{
    // The boot block that "install" of AmigaDOS 1.3 writes: it opens dos.library and
    // returns its boot node; its checksum is C0200F19.
    const unsigned char code[] = { 'D', 'O', 'S', 0, 0xC0, 0x20, 0x0F, 0x19, 0x00, 0x00, 0x03, 0x70, 0x43, 0xFA, 0x00,
        0x18, 0x4E, 0xAE, 0xFF, 0xA0, 0x4A, 0x80, 0x67, 0x0A, 0x20, 0x40, 0x20, 0x68, 0x00, 0x16, 0x70, 0x00, 0x4E,
        0x75, 0x70, 0xFF, 0x60, 0xFA, 'd', 'o', 's', '.', 'l', 'i', 'b', 'r', 'a', 'r', 'y' };
    // The code is padded with zeros to BOOT_BLOCK_SIZE because the checksum runs over the whole
    // block.
    std::vector<std::uint8_t> disk(tools::BOOT_BLOCK_SIZE, 0);
    std::copy(std::begin(code), std::end(code), disk.begin());
    // The expected value is the one stored in bytes 4 to 7 of `code`, the checksum that the block
    // itself carries.
    EXPECT_EQ(tools::BootBlockChecksum(disk), 0xC0200F19u);
}

TEST(BootBlockTest, AssembledCodeIsTheKnownOne)
{
    const auto& code = tools::BootBlockCode();
    // A change of BootBlock.s shows here first: check it on FS-UAE, then update.
    EXPECT_EQ(data::CrcText(tools::Crc32Of({ code.begin(), code.end() })), "8C45E036");
    // The head starts with "DOS" and leaves bytes 3 to 9 zero, so the checksum field at 4 to 7 is
    // empty in the committed code.
    EXPECT_EQ(std::string(code.begin(), code.begin() + 12), std::string("DOS\0\0\0\0\0\0\0\x03\x70", 12));
    // The 8-byte tail starts at 0x1F8, so the code is 0x200 bytes long.
    EXPECT_EQ(std::string(code.begin() + 0x1F8, code.end()), std::string("ZRVO\0\0\0\0", 8));
}

TEST(BootBlockTest, CommittedBytesAndListingMatchTheSource)
{
    // Without the cross assembler and objcopy, the test is skipped rather than failed.
    if (!testing_support::ProgramOnPath("m68k-linux-gnu-as")
        || !testing_support::ProgramOnPath("m68k-linux-gnu-objcopy"))
        GTEST_SKIP() << "binutils-m68k-linux-gnu is not installed: BootBlock.s was not reassembled";
    testing_support::TempFolder folder;
    const std::string source = std::string(ZARVO_DEMO_DATA_SOURCE_DIR) + "/BootBlock.s";
    // -m68000 limits the assembler to the 68000, and -aln writes the listing that is compared with
    // the committed one; both outputs go into the TempFolder.
    ASSERT_EQ(testing_support::RunProgram({ "m68k-linux-gnu-as", "-m68000", "-aln=" + folder.Path() + "BootBlock.lst",
                  "-o", folder.Path() + "BootBlock.o", source }),
        0);
    // Only the .text section is copied out, as raw bytes, which is the form the committed include
    // holds.
    ASSERT_EQ(testing_support::RunProgram({ "m68k-linux-gnu-objcopy", "-O", "binary", "-j", ".text",
                  folder.Path() + "BootBlock.o", folder.Path() + "BootBlock.bin" }),
        0);

    const auto& code = tools::BootBlockCode();
    EXPECT_EQ(Bytes(ReadFile(folder.Path() + "BootBlock.bin")), std::vector<std::uint8_t>(code.begin(), code.end()))
        << "BootBlock.inc is not the assembled BootBlock.s: run assemble_boot_block.sh";
    // The listing carries the source lines as well, so a change to BootBlock.s that keeps the
    // bytes still fails here until the listing is regenerated.
    EXPECT_EQ(
        ReadFile(folder.Path() + "BootBlock.lst"), ReadFile(std::string(ZARVO_DEMO_DATA_SOURCE_DIR) + "/BootBlock.lst"))
        << "BootBlock.lst is not the listing of BootBlock.s: run assemble_boot_block.sh";
}

} // namespace
