#include "platform/linux/JpegDecoder.h"

#include "platform/linux/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>

namespace platform::linux_desktop {
namespace {

// Progressive pictures keep all their coefficients in memory; this caps what libjpeg
// may take for them, so a hostile file fails with libjpeg's own message instead.
constexpr long MAX_DECODER_MEMORY = 512L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->text);
    std::longjmp(errors->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level)
{
    // A cut file makes libjpeg pad the rest with grey and only warn; the picture is
    // then damaged, so it fails like a corrupt one. Other warnings (stray bytes
    // between segments) leave a picture libjpeg has recovered, which is shown.
    if (level == -1 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        ErrorExit(cinfo);
}

void OutputMessage(j_common_ptr) { }

// libjpeg-turbo's documented defence against pictures with an excessive number of
// scans: a progress monitor, which libjpeg calls while it reads each scan, ends
// the decoding once the scan number passes the limit.
void LimitScans(j_common_ptr cinfo)
{
    const int scan = reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number;
    if (scan <= MAX_JPEG_SCANS)
        return;
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(errors->text, sizeof errors->text,
        "the picture is stored in more than the %d scans this program reads", MAX_JPEG_SCANS);
    std::longjmp(errors->jump, 1);
}

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    jpeg_progress_mgr progress;
};

// The two calls below hold only trivially destructible locals, so leaving them by
// longjmp is well defined.
bool ReadHeader(Decoder& decoder)
{
    if (setjmp(decoder.errors.jump))
        return false;
    jpeg_read_header(&decoder.cinfo, TRUE);
    return true;
}

bool ReadPixels(Decoder& decoder, unsigned char* row, unsigned char* kept, int kept_width, int kept_height)
{
    if (setjmp(decoder.errors.jump))
        return false;
    jpeg_decompress_struct& cinfo = decoder.cinfo;
    cinfo.out_color_space = JCS_RGB;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION y = cinfo.output_scanline;
        JSAMPROW rows[1] = { row };
        jpeg_read_scanlines(&cinfo, rows, 1);
        if (kept_width > 0 && y < static_cast<JDIMENSION>(kept_height))
            std::memcpy(
                kept + static_cast<std::size_t>(y) * kept_width * 3, row, static_cast<std::size_t>(kept_width) * 3);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct DecoderDestroyer {
    void operator()(Decoder* decoder) const
    {
        jpeg_destroy_decompress(&decoder->cinfo);
        delete decoder;
    }
};

std::runtime_error PictureError(const std::string& path, const std::string& reason)
{
    return std::runtime_error("Cannot show the picture \"" + path + "\": " + reason);
}

} // namespace

RgbPicture DecodeJpeg(const std::string& path, int max_width, int max_height)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        throw PictureError(path, std::strerror(errno));
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
    if (!file) {
        const int error = errno;
        ::close(fd);
        throw PictureError(path, std::strerror(error));
    }

    auto* raw = new Decoder {};
    raw->cinfo.err = jpeg_std_error(&raw->errors.base);
    raw->errors.base.error_exit = ErrorExit;
    raw->errors.base.emit_message = EmitMessage;
    raw->errors.base.output_message = OutputMessage;
    jpeg_create_decompress(&raw->cinfo);
    std::unique_ptr<Decoder, DecoderDestroyer> decoder(raw);
    decoder->cinfo.mem->max_memory_to_use = MAX_DECODER_MEMORY;
    decoder->progress.progress_monitor = LimitScans;
    decoder->cinfo.progress = &decoder->progress;
    jpeg_stdio_src(&decoder->cinfo, file.get());

    if (!ReadHeader(*decoder))
        throw PictureError(path, decoder->errors.text);

    RgbPicture picture;
    picture.image_width = static_cast<int>(decoder->cinfo.image_width);
    picture.image_height = static_cast<int>(decoder->cinfo.image_height);
    const std::size_t pixels = std::size_t { decoder->cinfo.image_width } * decoder->cinfo.image_height;
    if (pixels > MAX_JPEG_PIXELS)
        throw PictureError(path,
            "the picture is " + std::to_string(picture.image_width) + " x " + std::to_string(picture.image_height)
                + " pixels, more than the " + std::to_string(MAX_JPEG_PIXELS) + " pixels this program shows");

    picture.width = std::clamp(picture.image_width, 0, std::max(0, max_width));
    picture.height = std::clamp(picture.image_height, 0, std::max(0, max_height));
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    std::vector<unsigned char> row(std::size_t { decoder->cinfo.image_width } * 3);
    if (!ReadPixels(*decoder, row.data(), picture.rgb.data(), picture.width, picture.height))
        throw PictureError(path, decoder->errors.text);
    return picture;
}

} // namespace platform::linux_desktop
