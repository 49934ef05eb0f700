#include "text/ArchiveEntryName.h"
#include "text/AsciiText.h"
#include "text/ControlBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Folding a whole text must agree with LowerAscii for every byte, wherever it stands.
TEST(AsciiTextTest, FoldsEveryByteAsLowerAsciiDoesAtEveryPlace)
{
    for (const std::size_t size : { 1u, 7u, 8u, 9u, 17u }) {
        for (std::size_t at = 0; at < size; ++at) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string text(size, 'Q');
                text[at] = static_cast<char>(byte);
                const std::string folded = text::LowerAsciiText(text);
                std::string expected = text;
                std::transform(expected.begin(), expected.end(), expected.begin(), text::LowerAscii);
                ASSERT_EQ(folded, expected) << "size " << size << ", byte " << byte << " at " << at;
            }
        }
    }
}

TEST(AsciiTextTest, FoldsAsciiLettersOnly)
{
    struct Case {
        std::string a;
        std::string b;
        bool equal;
        bool a_first; ///< a orders before b
    };
    const Case cases[] = {
        { "Zork", "zORK", true, false },
        { "alpha", "Beta", false, true },
        { "Beta", "alpha", false, false },
        { "Game", "Game2", false, true },
        { "", "a", false, true },
        // Bytes from 0x80 up are compared as they are, never folded: "\xC4" is not "\xE4".
        { "\xC4rger", "\xE4rger", false, true },
        { "\xE0", "\xC4", false, false },
        { "Zork", "\xC4", false, true },
        // "[" lies between the capitals and the small letters: folding decides the order.
        { "[x", "a", false, true },
        { "A", "[", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(text::EqualsIgnoreCase(c.a, c.b), c.equal);
        EXPECT_EQ(text::LessIgnoreCase(c.a, c.b), c.a_first);
        if (c.equal) {
            EXPECT_FALSE(text::LessIgnoreCase(c.b, c.a));
        }
    }
}

TEST(AsciiTextTest, LineBreakIsCarriageReturnOrLineFeed)
{
    EXPECT_FALSE(text::HoldsLineBreak("C:/games/disk 1.adf"));
    EXPECT_TRUE(text::HoldsLineBreak("disk\r.adf"));
    EXPECT_TRUE(text::HoldsLineBreak("disk\n.adf"));
    EXPECT_FALSE(text::HoldsLineBreak(std::string("a\0b", 3)));
}

TEST(ArchiveEntryNameTest, BareEntryNameDropsFolders)
{
    const std::pair<const char*, const char*> cases[] = {
        { "game.adf", "game.adf" },
        { "folder\\game.adf", "game.adf" },
        { "a\\b\\disk 2.DMS", "disk 2.DMS" },
        { "drive:image.adf", "image.adf" },
        { "a/b\\c:d.txt", "d.txt" },
        { "folder\\", "" },
    };
    for (const auto& [stored, bare] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(text::BareEntryName(stored), bare);
    }
}

// A log line takes control bytes as "\xHH"; a report line also writes the
// backslash and the common line controls so that it reads back unambiguously.
TEST(ControlBytesTest, EscapesKeepEveryTextOnOneLine)
{
    struct Case {
        std::string raw;
        const char* escaped;
        const char* printable;
    };
    const Case cases[] = {
        { "plain name (Disk 1 of 2)", "plain name (Disk 1 of 2)", "plain name (Disk 1 of 2)" },
        { "a\nb\rc\td", "a\\x0Ab\\x0Dc\\x09d", "a\\nb\\rc\\td" },
        { "C:\\x0A", "C:\\x0A", "C:\\\\x0A" },
        { std::string("nul\0esc\x1B[31m\x7F", 13), "nul\\x00esc\\x1B[31m\\x7F", "nul\\x00esc\\x1B[31m\\x7F" },
        { "\xC3\xA9t\xC3\xA9 \x80\xFF", "\xC3\xA9t\xC3\xA9 \x80\xFF", "\xC3\xA9t\xC3\xA9 \\x80\xFF" },
        // C1 controls: U+0085 and U+009B in UTF-8, and lone bytes 0x9B and 0x8D;
        // U+0100 (C4 80) and U+20AC (E2 82 AC) hold such bytes inside a character.
        { "a\xC2\x85"
          "b\xC2\x9B"
          "31m",
            "a\xC2\x85"
            "b\xC2\x9B"
            "31m",
            "a\\xC2\\x85b\\xC2\\x9B31m" },
        { "\x9B"
          "31m \xE2\x8D",
            "\x9B"
            "31m \xE2\x8D",
            "\\x9B31m \xE2\\x8D" },
        { "\xC4\x80 \xE2\x82\xAC \xC2\xA0 \xF0\x9F\x98\x80", "\xC4\x80 \xE2\x82\xAC \xC2\xA0 \xF0\x9F\x98\x80",
            "\xC4\x80 \xE2\x82\xAC \xC2\xA0 \xF0\x9F\x98\x80" },
        { "overlong \xC1\x85 surrogate \xED\xA0\x80", "overlong \xC1\x85 surrogate \xED\xA0\x80",
            "overlong \xC1\\x85 surrogate \xED\xA0\\x80" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(text::EscapeControlBytes(c.raw), c.escaped);
        EXPECT_EQ(text::PrintableText(c.raw), c.printable);
        EXPECT_FALSE(text::HoldsControlByte(text::PrintableText(c.raw)));
        EXPECT_EQ(text::EscapeControlBytes(c.escaped), c.escaped);
    }
}
