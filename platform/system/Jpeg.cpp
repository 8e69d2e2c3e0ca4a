#include "platform/system/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

namespace platform {

namespace {

// Damaged progressive files can hold endless scans; real ones have a few dozen.
constexpr int kMaxScans = 500;

// libjpeg ends the process on an error unless error_exit leaves by another way: it jumps back
// to the call that set up `jump`, with the library's message kept. Only C frames of libjpeg lie
// between, so no destructor is skipped.
struct ErrorManager {
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    jpeg_progress_mgr progress{};
    // Kept here rather than in locals because libjpeg changes them between setjmp and longjmp.
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    // The data ended before its end marker; libjpeg's source put one in and went on.
    bool dataEnded = false;
    // One bit a component that a scan has held, by component index.
    unsigned scannedComponents = 0;
};

[[noreturn]] void ExitByJump(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void IgnoreWarning(j_common_ptr) {}

// Warnings are ignored, except where the data is cut: libjpeg would fill what is missing with
// grey and report success. The Huffman decoder reads a few bytes ahead, so data that lacks only
// its end marker also runs into the end; but it reports a premature end of the data segment
// only when it then needs bits that are not there. Its arithmetic decoder stuffs zeros without
// a word, so there any early end is taken as cut.
void StopAtCutData(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF && !errors->dataEnded) {
        errors->dataEnded = true;
        (*info->err->format_message)(info, errors->message);
        if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->arith_code)
            std::longjmp(errors->jump, 1);
    } else if (code == JWRN_HIT_MARKER && errors->dataEnded) {
        std::longjmp(errors->jump, 1);
    }
}

void FollowScans(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (decompress->input_scan_number > kMaxScans) {
        std::snprintf(errors->message, sizeof errors->message, "The JPEG data has more than %d scans", kMaxScans);
        std::longjmp(errors->jump, 1);
    }
    for (int i = 0; i < decompress->comps_in_scan; ++i)
        errors->scannedComponents |= 1u << decompress->cur_comp_info[i]->component_index;
}

// Data that ended between two scans leaves no gap in a scan: whether every scan came is told by
// every component having been in one and, in progressive files, every coefficient having been
// refined to its last bit.
bool EveryScanArrived(const jpeg_decompress_struct& info, unsigned scannedComponents)
{
    if (scannedComponents != (1u << info.num_components) - 1)
        return false;
    if (!info.progressive_mode)
        return true;
    for (int component = 0; component < info.num_components; ++component) {
        for (int coefficient = 0; coefficient < DCTSIZE2; ++coefficient) {
            if (info.coef_bits[component][coefficient] != 0)
                return false;
        }
    }
    return true;
}

void InstallErrorManager(jpeg_common_struct& info, ErrorManager& errors)
{
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ExitByJump;
    errors.base.output_message = IgnoreWarning;
}

std::string SizeText(long long width, long long height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

bool IsCmyk(J_COLOR_SPACE space)
{
    return space == JCS_CMYK || space == JCS_YCCK;
}

void ReadRgbRows(jpeg_decompress_struct& info, RgbPicture& picture)
{
    const std::size_t stride = std::size_t{info.output_width} * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.Pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
}

// Ink to light as djpeg converts it: each colour is its ink times the black ink over 255, rounded,
// every ink as stored inverted (255 = no ink). Bare CMYK JPEG files hold their inks so, as
// Photoshop writes them, whether Adobe's marker is there or was stripped; web browsers read them
// so too. Uninverted CMYK is found in JPEG streams inside EPS and PDF files, not in pictures.
void ReadCmykRows(jpeg_decompress_struct& info, RgbPicture& picture)
{
    // From libjpeg's pool, which its error exit frees with the rest.
    JSAMPARRAY buffer = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                 info.output_width * 4, 1);
    const std::size_t stride = std::size_t{info.output_width} * 3;
    while (info.output_scanline < info.output_height) {
        std::uint8_t* target = picture.Pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, buffer, 1);
        const JSAMPLE* source = buffer[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, source += 4, target += 3) {
            for (int colour = 0; colour < 3; ++colour)
                target[colour] = static_cast<std::uint8_t>((source[colour] * source[3] + 127) / 255);
        }
    }
}

}  // namespace

bool PictureSizeAllowed(std::int64_t width, std::int64_t height, std::uint64_t pixelLimit)
{
    return width > 0 && height > 0 && width <= kPictureMaxDimension && height <= kPictureMaxDimension &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= pixelLimit;
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, RgbPicture& picture, std::string& error,
                std::uint64_t pixelLimit)
{
    picture = {};
    if (data == nullptr || size == 0) {
        error = "The JPEG file is empty";
        return false;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors;
    InstallErrorManager(*reinterpret_cast<jpeg_common_struct*>(&info), errors);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        picture = {};
        error = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    errors.base.emit_message = StopAtCutData;
    errors.progress.progress_monitor = FollowScans;
    info.progress = &errors.progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);

    if (!PictureSizeAllowed(info.image_width, info.image_height, pixelLimit)) {
        error = "The picture size " + SizeText(info.image_width, info.image_height) + " is not supported";
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = IsCmyk(info.jpeg_color_space);
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != (cmyk ? 4 : 3)) {
        error = "The JPEG colour format is not supported";
        jpeg_destroy_decompress(&info);
        return false;
    }
    picture.Width = static_cast<int>(info.output_width);
    picture.Height = static_cast<int>(info.output_height);
    picture.Pixels.resize(std::size_t{info.output_width} * 3 * info.output_height);
    if (cmyk)
        ReadCmykRows(info, picture);
    else
        ReadRgbRows(info, picture);
    if (errors.dataEnded && !EveryScanArrived(info, errors.scannedComponents)) {
        error = errors.message;
        jpeg_destroy_decompress(&info);
        picture = {};
        return false;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool EncodeJpeg(int width, int height, const std::function<const std::uint8_t*(int)>& rowAt, int quality,
                std::vector<std::uint8_t>& output, std::string& error)
{
    output.clear();
    if (width < 1 || height < 1 || width > kJpegMaxDimension || height > kJpegMaxDimension) {
        error = "A JPEG picture cannot hold " + SizeText(width, height) + " pixels (at most " +
                SizeText(kJpegMaxDimension, kJpegMaxDimension) + ")";
        return false;
    }
    jpeg_compress_struct info{};
    ErrorManager errors;
    InstallErrorManager(*reinterpret_cast<jpeg_common_struct*>(&info), errors);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(errors.buffer);
        error = errors.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &errors.buffer, &errors.bufferSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 10, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rowAt(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    output.assign(errors.buffer, errors.buffer + errors.bufferSize);
    jpeg_destroy_compress(&info);
    std::free(errors.buffer);
    return true;
}

}  // namespace platform
