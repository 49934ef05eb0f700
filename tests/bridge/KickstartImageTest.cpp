/*
 * Checks bridge::IsKickstartImage against a table of file sizes and leading bytes. Only a size of
 * exactly 256 KiB or 512 KiB, together with one of the two four-byte headers, counts as an image.
 * Either header is accepted at 512 KiB.
 */
#include "bridge/KickstartImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KickstartImageTest, OnlyFullSizedImagesWithTheRomHeaderCount)
{
    // The length argument fixes each header at exactly four bytes.
    const std::string header_256 { "\x11\x11\x4E\xF9", 4 };
    const std::string header_512 { "\x11\x14\x4E\xF9", 4 };
    struct Case {
        const char* name;
        std::uintmax_t size;
        std::string head;
        bool image;
    };
    // The size is given apart from the bytes, so a row can state a file size without building a
    // file of that length. The "head too short" row shows that fewer than four leading bytes never
    // match.
    const Case cases[] = {
        { "256 KiB Kickstart 1.3", 256 * 1024, header_256, true },
        { "512 KiB Kickstart 3.1", 512 * 1024, header_512, true },
        { "512 KiB with the 256 KiB header", 512 * 1024, header_256, true },
        { "zero-filled stand-in", 512 * 1024, std::string(4, '\0'), false },
        { "placeholder text", 68, "not a real Kickstart", false },
        { "truncated", 512 * 1024 - 1, header_512, false },
        { "one byte too long", 512 * 1024 + 1, header_512, false },
        { "1 MiB", 1024 * 1024, header_512, false },
        { "no JMP", 256 * 1024, std::string("\x11\x11\x4E\x75", 4), false },
        { "empty", 0, "", false },
        { "head too short", 256 * 1024, std::string("\x11\x11\x4E", 3), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bridge::IsKickstartImage(c.size, c.head), c.image);
    }
}

} // namespace
