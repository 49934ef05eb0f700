/*
 * Draws a 224 x 179 RGB picture on a Canvas and encodes it as JPEG with libjpeg. The picture has
 * diagonal stripes in two shades of a hue derived from `number`, a 4-pixel frame in the opposite
 * hue, and the digits scaled up over a black shadow. The JPEG goes to path + ".tmp" and is renamed
 * onto `path` only after flush and close succeed. A libjpeg error longjmps back to a setjmp block
 * that destroys the compressor, closes the file and removes the temporary file.
 */
#include "tools/demo_data/DemoScreenshot.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tools {

namespace {

// 5 x 7 digits, one row per byte, the top bit of the five is the left pixel.
constexpr std::array<std::array<std::uint8_t, 7>, 10> DIGITS = { {
    { 0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E },
    { 0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E },
    { 0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F },
    { 0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E },
    { 0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02 },
    { 0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E },
    { 0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E },
    { 0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08 },
    { 0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E },
    { 0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C },
} };
// Each glyph pixel becomes a SCALE x SCALE square, so a digit is 45 by 63 pixels.
constexpr int SCALE = 9;

struct Rgb {
    std::uint8_t r, g, b;
};

// Full-saturation HSV to RGB. h counts sixths of the circle and picks the sector, x is the channel
// rising or falling within it, and each channel is scaled by `value` and rounded. For 90 degrees
// at value 1: h is 1.5, x is 0.5, case 1 applies, and the result is (128, 255, 0).
Rgb Hue(int degrees, double value)
{
    const double h = (degrees % 360) / 60.0;
    const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    double r = 0, g = 0, b = 0;
    // For non-negative degrees h lies below 6, and default handles sector 5.
    switch (static_cast<int>(h)) {
    case 0:
        r = 1, g = x;
        break;
    case 1:
        r = x, g = 1;
        break;
    case 2:
        g = 1, b = x;
        break;
    case 3:
        g = x, b = 1;
        break;
    case 4:
        r = x, b = 1;
        break;
    default:
        r = 1, b = x;
        break;
    }
    auto scale = [value](double c) { return static_cast<std::uint8_t>(c * value * 255.0 + 0.5); };
    return { scale(r), scale(g), scale(b) };
}

class Canvas {
public:
    // Three bytes per pixel in row-major order, zero-filled, which is the layout
    // jpeg_write_scanlines expects for JCS_RGB.
    Canvas()
        : m_pixels(SCREENSHOT_WIDTH * SCREENSHOT_HEIGHT * 3)
    {
    }

    // Coordinates off the canvas are ignored, so Fill and DrawNumber may reach past the edges.
    void Set(int x, int y, Rgb colour)
    {
        if (x < 0 || y < 0 || x >= SCREENSHOT_WIDTH || y >= SCREENSHOT_HEIGHT)
            return;
        std::uint8_t* pixel = &m_pixels[(y * SCREENSHOT_WIDTH + x) * 3];
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
    }
    void Fill(int left, int top, int width, int height, Rgb colour)
    {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                Set(x, y, colour);
    }
    // Has no bounds check, so y must lie in 0 to SCREENSHOT_HEIGHT - 1.
    std::uint8_t* Row(int y) { return &m_pixels[y * SCREENSHOT_WIDTH * 3]; }

private:
    std::vector<std::uint8_t> m_pixels;
};

void DrawNumber(Canvas& canvas, const std::string& digits, Rgb colour, int offset)
{
    // Each digit takes 6 cells (5 pixels and a gap), minus the gap after the last digit. For "12":
    // 2 * 54 - 9 = 99 wide, left = (224 - 99) / 2 = 62 before the offset.
    const int width = static_cast<int>(digits.size()) * 6 * SCALE - SCALE;
    const int left = (SCREENSHOT_WIDTH - width) / 2 + offset;
    const int top = (SCREENSHOT_HEIGHT - 7 * SCALE) / 2 + offset;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // `digits` must hold only '0' to '9' to index DIGITS.
        const auto& glyph = DIGITS[digits[i] - '0'];
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (glyph[row] & (0x10 >> column))
                    canvas.Fill(left + static_cast<int>(i) * 6 * SCALE + column * SCALE, top + row * SCALE, SCALE,
                        SCALE, colour);
    }
}

// `base` comes first so that the jpeg_error_mgr pointer libjpeg keeps in info->err can be cast
// back to ErrorManager.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's error_exit must not return; this jumps to the setjmp in WriteDemoScreenshot.
void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

} // namespace

void WriteDemoScreenshot(const std::string& path, int number)
{
    Canvas canvas;
    // The hue advances 47 degrees per number, so neighbouring numbers look clearly different; Hue
    // reduces it modulo 360.
    const int hue = number * 47;
    const Rgb light = Hue(hue, 0.85), dark = Hue(hue, 0.45), frame = Hue(hue + 180, 0.9);
    for (int y = 0; y < SCREENSHOT_HEIGHT; ++y)
        for (int x = 0; x < SCREENSHOT_WIDTH; ++x)
            canvas.Set(x, y, ((x + y) / 16) % 2 ? light : dark);
    canvas.Fill(0, 0, SCREENSHOT_WIDTH, 4, frame);
    canvas.Fill(0, SCREENSHOT_HEIGHT - 4, SCREENSHOT_WIDTH, 4, frame);
    canvas.Fill(0, 0, 4, SCREENSHOT_HEIGHT, frame);
    canvas.Fill(SCREENSHOT_WIDTH - 4, 0, 4, SCREENSHOT_HEIGHT, frame);
    const std::string digits = std::to_string(number);
    // The shadow is drawn 4 pixels down and right first, then the white digits go on top.
    DrawNumber(canvas, digits, { 0, 0, 0 }, 4);
    DrawNumber(canvas, digits, { 255, 255, 255 }, 0);

    // Writing to a temporary name keeps a half-written JPEG from ever sitting at `path`.
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        throw std::runtime_error("Cannot create " + temporary + ": " + std::strerror(errno));

    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    // setjmp returns nonzero only when OnJpegError jumps back; the message is formatted before the
    // compressor is destroyed.
    if (setjmp(errors.jump)) {
        char message[JMSG_LENGTH_MAX];
        errors.base.format_message(reinterpret_cast<j_common_ptr>(&info), message);
        jpeg_destroy_compress(&info);
        std::fclose(file);
        std::remove(temporary.c_str());
        throw std::runtime_error("Cannot write the JPEG " + path + ": " + message);
    }
    // The error manager is installed before jpeg_create_compress because creation already reports
    // errors through info.err.
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = SCREENSHOT_WIDTH;
    info.image_height = SCREENSHOT_HEIGHT;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space is set before it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Feeds one canvas row per call; libjpeg advances next_scanline after each row.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = canvas.Row(static_cast<int>(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffered write errors can surface at flush or close, so both are checked before the rename.
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    const int close_result = std::fclose(file);
    if (!written || close_result != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        throw std::runtime_error("Cannot write " + path + ": " + reason);
    }
}

} // namespace tools
