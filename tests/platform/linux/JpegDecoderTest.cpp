/*
 * Checks DecodeJpeg on JPEG files made by MakeJpeg in temporary folders: a picture is cut, not
 * scaled, to its top-left part within a 224 by 179 area, and every damaged or missing file throws
 * a runtime_error that names the path and the decoder's reason. Colours are compared with
 * PatternColour, the pattern MakeJpeg draws, within a tolerance because JPEG is lossy.
 */
#include "platform/linux/JpegDecoder.h"
#include "tests/support/TestPrograms.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

using platform::linux_desktop::DecodeJpeg;
using platform::linux_desktop::RgbPicture;
using testing_support::MakeJpeg;
using testing_support::PatternColour;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

constexpr int AREA_WIDTH = 224;
constexpr int AREA_HEIGHT = 179;

// JPEG is lossy: a decoded colour is right when every channel is near the original.
void ExpectColourNear(const RgbPicture& picture, int x, int y)
{
    SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
    const auto expected = PatternColour(x, y);
    // Rows are width pixels of three bytes each, so pixel (4, 4) of a 224-wide picture starts at
    // (4 * 224 + 4) * 3 = 2700.
    const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 3;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(picture.rgb[at + channel], expected[channel], 40) << "channel " << channel;
}

// The offset of the frame header (SOF0 or SOF2 marker) in a JPEG file.
std::size_t FrameHeader(const std::string& jpeg)
{
    // Starts past the two-byte start-of-image marker and only accepts a marker with bytes up to at
    // + 9 inside the file, so the cases' writes at +4 to +8 stay in range.
    for (std::size_t at = 2; at + 9 < jpeg.size(); ++at)
        if (jpeg[at] == '\xFF' && (jpeg[at + 1] == '\xC0' || jpeg[at + 1] == '\xC2'))
            return at;
    // Records a non-fatal failure and returns 0 so the caller still gets an offset.
    ADD_FAILURE() << "no frame header";
    return 0;
}

} // namespace

TEST(JpegDecoderTest, KeepsTheTopLeftPartAtNaturalSize)
{
    struct Case {
        const char* name;
        int width;
        int height;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        { "larger than the area", 320, 256, {} },
        { "smaller than the area", 100, 80, {} },
        { "wider but lower than the area", 300, 60, {} },
        { "progressive", 320, 256, { "-progressive" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Path() + "00001.jpg";
        MakeJpeg(path, c.width, c.height, c.options);

        const RgbPicture picture = DecodeJpeg(path, AREA_WIDTH, AREA_HEIGHT);

        EXPECT_EQ(picture.image_width, c.width);
        EXPECT_EQ(picture.image_height, c.height);
        // The kept part is the smaller of image and area in each direction: 320 by 256 gives 224
        // by 179, 300 by 60 gives 224 by 60, and 100 by 80 stays whole.
        ASSERT_EQ(picture.width, std::min(c.width, AREA_WIDTH));
        ASSERT_EQ(picture.height, std::min(c.height, AREA_HEIGHT));
        ASSERT_EQ(picture.rgb.size(), static_cast<std::size_t>(picture.width) * picture.height * 3);
        // Corners and the red/blue border of what is kept: a scaled picture would
        // show the green outside the area here, a shifted one the wrong side.
        ExpectColourNear(picture, 4, 4);
        // For the 100-wide picture x is 96; for any picture 108 or wider it is 104. y is 12 pixels
        // above the bottom.
        ExpectColourNear(picture, std::min(picture.width, 108) - 4, picture.height - 12);
        // The top-right point is checked only for pictures wider than 116, here those cut to 224.
        if (picture.width > 116)
            ExpectColourNear(picture, picture.width - 12, 4);
    }
}

TEST(JpegDecoderTest, DamagedFilesFailWithTheDecodersReason)
{
    struct Case {
        const char* name;
        // Writes the damaged file from a real baseline and a real progressive JPEG.
        std::function<void(const std::string& path, const std::string& baseline, const std::string& progressive)> make;
        const char* reason;
    };
    // Each make function gets both source files so that a case can damage either encoding; the
    // missing-file case writes nothing at all.
    const Case cases[] = {
        { "missing file", [](const std::string&, const std::string&, const std::string&) {},
            "No such file or directory" },
        { "empty file", [](const std::string& path, const std::string&, const std::string&) { WriteFile(path, ""); },
            "Empty input file" },
        { "not a JPEG",
            [](const std::string& path, const std::string&, const std::string&) {
                WriteFile(path, "GIF89a, not a JPEG");
            },
            "Not a JPEG file: starts with 0x47 0x49" },
        { "baseline cut in the middle",
            [](const std::string& path, const std::string& jpeg, const std::string&) {
                WriteFile(path, jpeg.substr(0, jpeg.size() / 2));
            },
            "Premature end of JPEG file" },
        { "progressive cut in the middle",
            [](const std::string& path, const std::string&, const std::string& jpeg) {
                WriteFile(path, jpeg.substr(0, jpeg.size() / 2));
            },
            "Premature end of JPEG file" },
        { "cut inside the header",
            [](const std::string& path, const std::string& jpeg, const std::string&) {
                WriteFile(path, jpeg.substr(0, 40));
            },
            "Premature end of JPEG file" },
        { "corrupt frame header",
            [](const std::string& path, std::string jpeg, const std::string&) {
                // Offset 4 skips the two marker bytes and the two length bytes, landing on the
                // precision byte.
                jpeg[FrameHeader(jpeg) + 4] = 7; // sample precision
                WriteFile(path, jpeg);
            },
            "Unsupported JPEG data precision 7" },
        { "huge dimensions",
            [](const std::string& path, const std::string&, std::string jpeg) {
                const std::size_t frame = FrameHeader(jpeg);
                // Each dimension is two bytes, high byte first: 65000 becomes 253 then 232.
                for (std::size_t at : { frame + 5, frame + 7 }) { // height, width: 65000 each
                    jpeg[at] = static_cast<char>(65000 >> 8);
                    jpeg[at + 1] = static_cast<char>(65000 & 0xFF);
                }
                WriteFile(path, jpeg);
            },
            "65000 x 65000 pixels" },
    };
    // One baseline and one progressive 320 by 256 JPEG are made once and read as bytes for all
    // cases.
    TempFolder folder;
    MakeJpeg(folder.Path() + "baseline.jpg", 320, 256);
    MakeJpeg(folder.Path() + "progressive.jpg", 320, 256, { "-progressive" });
    const std::string baseline = ReadFile(folder.Path() + "baseline.jpg");
    const std::string progressive = ReadFile(folder.Path() + "progressive.jpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own file named after it, so the path in the message identifies the
        // case.
        const std::string path = folder.Path() + c.name + ".jpg";
        c.make(path, baseline, progressive);
        try {
            DecodeJpeg(path, AREA_WIDTH, AREA_HEIGHT);
            ADD_FAILURE() << "decoded without an error";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // The message must name the file as well as the decoder's reason.
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}
