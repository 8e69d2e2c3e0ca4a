#include "platform/system/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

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
};

[[noreturn]] void ExitByJump(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void IgnoreWarning(j_common_ptr) {}

void LimitScans(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
        auto* errors = reinterpret_cast<ErrorManager*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "The JPEG data has more than %d scans", kMaxScans);
        std::longjmp(errors->jump, 1);
    }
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

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, RgbPicture& picture, std::string& error,
                std::size_t byteLimit)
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
    errors.progress.progress_monitor = LimitScans;
    info.progress = &errors.progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);

    const std::uint64_t bytes = std::uint64_t{info.image_width} * info.image_height * 3;
    if (info.image_width == 0 || info.image_height == 0 || bytes > byteLimit) {
        error = "The picture size " + SizeText(info.image_width, info.image_height) + " is not supported";
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        error = "The JPEG colour format is not supported";
        jpeg_destroy_decompress(&info);
        return false;
    }
    picture.Width = static_cast<int>(info.output_width);
    picture.Height = static_cast<int>(info.output_height);
    const std::size_t stride = std::size_t{info.output_width} * 3;
    picture.Pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.Pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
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
