// JPEG encoding and decoding through libjpeg: round trip, damaged and cut data, the size rule
// and CMYK pictures.
#include "platform/system/Jpeg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

using namespace platform;

namespace {

// A picture whose colours change smoothly, so that JPEG keeps them close.
RgbPicture Gradient(int width, int height)
{
    RgbPicture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &picture.Pixels[(std::size_t(y) * width + x) * 3];
            pixel[0] = static_cast<std::uint8_t>(x * 255 / width);
            pixel[1] = static_cast<std::uint8_t>(y * 255 / height);
            pixel[2] = 128;
        }
    }
    return picture;
}

std::vector<std::uint8_t> Encoded(const RgbPicture& picture, int quality)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    const bool encoded = EncodeJpeg(
        picture.Width, picture.Height,
        [&](int y) { return picture.Pixels.data() + std::size_t(y) * picture.Width * 3; }, quality, bytes, error);
    EXPECT_TRUE(encoded) << error;
    return bytes;
}

// Start of the frame header, whose bytes 5-8 hold the height and width.
std::size_t FrameHeaderAt(const std::vector<std::uint8_t>& bytes)
{
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0)
            return i;
    }
    return 0;
}

TEST(Jpeg, RoundTripKeepsSizeAndColours)
{
    const RgbPicture original = Gradient(67, 41);
    const std::vector<std::uint8_t> bytes = Encoded(original, 100);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);

    RgbPicture decoded;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), decoded, error)) << error;
    EXPECT_EQ(decoded.Width, 67);
    EXPECT_EQ(decoded.Height, 41);
    ASSERT_EQ(decoded.Pixels.size(), original.Pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < original.Pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(decoded.Pixels[i]) - int(original.Pixels[i])));
    EXPECT_LE(worst, 8);
}

TEST(Jpeg, QualityIsKeptBetween10And100)
{
    const RgbPicture picture = Gradient(32, 32);
    EXPECT_EQ(Encoded(picture, 0), Encoded(picture, 10));
    EXPECT_EQ(Encoded(picture, 500), Encoded(picture, 100));
    EXPECT_LT(Encoded(picture, 10).size(), Encoded(picture, 100).size());
}

TEST(Jpeg, EncoderRefusesSizesJpegCannotHold)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    const std::vector<std::uint8_t> row(3 * 65501);
    EXPECT_FALSE(EncodeJpeg(65501, 1, [&](int) { return row.data(); }, 75, bytes, error));
    EXPECT_NE(error.find("65501 x 1"), std::string::npos);
    EXPECT_FALSE(EncodeJpeg(0, 10, [&](int) { return row.data(); }, 75, bytes, error));
    EXPECT_TRUE(bytes.empty());
}

TEST(Jpeg, DamagedDataGivesAMessage)
{
    const std::vector<std::uint8_t> good = Encoded(Gradient(16, 16), 75);
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        {0xFF, 0xD8},
        {'B', 'M', 0, 0, 0, 0},
        std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(FrameHeaderAt(good)) + 4),
    };
    for (const std::vector<std::uint8_t>& bytes : damaged) {
        RgbPicture picture;
        std::string error;
        EXPECT_FALSE(DecodeJpeg(bytes.data(), bytes.size(), picture, error)) << bytes.size();
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(picture.Pixels.empty());
    }
}

TEST(Jpeg, SizeLimitIsCheckedBeforeDecoding)
{
    std::vector<std::uint8_t> bytes = Encoded(Gradient(16, 16), 75);
    RgbPicture picture;
    std::string error;
    EXPECT_FALSE(DecodeJpeg(bytes.data(), bytes.size(), picture, error, 16 * 16 - 1));
    EXPECT_NE(error.find("16 x 16"), std::string::npos);

    // Frame headers claiming sizes beyond the picture rule (too many pixels, a side too long,
    // the largest JPEG): refused from the header, before any row is decoded or allocated.
    const std::size_t frame = FrameHeaderAt(bytes);
    ASSERT_NE(frame, 0u);
    for (const auto& [height, width] : {std::pair{9000, 9000}, {16, 32768}, {65500, 65500}}) {
        std::vector<std::uint8_t> claimed = bytes;
        claimed[frame + 5] = static_cast<std::uint8_t>(height >> 8);
        claimed[frame + 6] = static_cast<std::uint8_t>(height);
        claimed[frame + 7] = static_cast<std::uint8_t>(width >> 8);
        claimed[frame + 8] = static_cast<std::uint8_t>(width);
        error.clear();
        EXPECT_FALSE(DecodeJpeg(claimed.data(), claimed.size(), picture, error));
        EXPECT_EQ(error, "The picture size " + std::to_string(width) + " x " + std::to_string(height) +
                             " is not supported");
        EXPECT_TRUE(picture.Pixels.empty());
    }
}

TEST(Jpeg, OneSizeRuleForEveryPicture)
{
    const struct {
        std::int64_t width, height;
        bool allowed;
    } cases[] = {
        {1, 1, true},         {32767, 2048, true},  {8192, 8192, true}, {8192, 8193, false},
        {9000, 9000, false},  {32768, 1, false},    {1, 32768, false},  {0, 5, false},
        {5, -1, false},       {65500, 65500, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureSizeAllowed(c.width, c.height), c.allowed) << c.width << " x " << c.height;
    EXPECT_EQ(kPictureMaxPixels * 4, kPictureByteLimit);
}

// Encodes `samples` (rows from the top, `components` bytes a pixel in `space`) through libjpeg with
// its defaults at quality 90, then the settings `setUp` changes.
std::vector<std::uint8_t> Compressed(int width, int height, J_COLOR_SPACE space, int components,
                                     const std::vector<std::uint8_t>& samples,
                                     const std::function<void(jpeg_compress_struct&)>& setUp)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    setUp(info);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = std::size_t(width) * components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&samples[stride * info.next_scanline]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// How the coded data is laid out: one interleaved scan (with a restart marker after each row of
// blocks, or not), progressive scans, one sequential scan for each component, or arithmetic coding.
enum class Layout { Baseline, Restarts, Progressive, ScanPerComponent, Arithmetic };

const char* LayoutName(Layout layout)
{
    switch (layout) {
    case Layout::Baseline: return "baseline";
    case Layout::Restarts: return "restarts";
    case Layout::Progressive: return "progressive";
    case Layout::ScanPerComponent: return "scan per component";
    case Layout::Arithmetic: return "arithmetic";
    }
    return "";
}

// Noise, which JPEG codes in many bits, so that every cut loses some.
std::vector<std::uint8_t> NoiseJpeg(int width, int height, Layout layout)
{
    std::vector<std::uint8_t> samples(std::size_t(width) * height * 3);
    std::uint32_t state = 12345;
    for (std::uint8_t& sample : samples) {
        state = state * 1103515245u + 12345u;
        sample = static_cast<std::uint8_t>(state >> 23);
    }
    static const jpeg_scan_info kScanPerComponent[] = {
        {1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}};
    return Compressed(width, height, JCS_RGB, 3, samples, [&](jpeg_compress_struct& info) {
        switch (layout) {
        case Layout::Baseline: break;
        case Layout::Restarts: info.restart_in_rows = 1; break;
        case Layout::Progressive: jpeg_simple_progression(&info); break;
        case Layout::ScanPerComponent:
            info.scan_info = kScanPerComponent;
            info.num_scans = 3;
            break;
        case Layout::Arithmetic: info.arith_code = TRUE; break;
        }
    });
}

// Where the last scan header or restart marker starts: entropy data holds 0xFF only before 0 or
// a restart marker.
std::size_t LastMarkerInData(const std::vector<std::uint8_t>& bytes)
{
    std::size_t found = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xDA || (bytes[i + 1] >= 0xD0 && bytes[i + 1] <= 0xD7)))
            found = i;
    }
    return found;
}

const struct {
    int width, height;
} kCutSizes[] = {{64, 48}, {1001, 77}, {17, 9}, {200, 130}, {8, 8}, {123, 321}};

// The Huffman decoder reads a few bytes ahead, so it meets the end of data that lacks only its end
// marker before the last rows are out; every pixel is there all the same.
TEST(Jpeg, DataLackingOnlyItsEndMarkerKeepsEveryPixel)
{
    for (const auto& size : kCutSizes) {
        for (const Layout layout : {Layout::Baseline, Layout::Restarts, Layout::Progressive, Layout::ScanPerComponent}) {
            const std::vector<std::uint8_t> bytes = NoiseJpeg(size.width, size.height, layout);
            ASSERT_EQ(bytes[bytes.size() - 2], 0xFF);
            ASSERT_EQ(bytes[bytes.size() - 1], 0xD9);
            RgbPicture whole;
            std::string error;
            ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), whole, error)) << error;
            RgbPicture withoutEnd;
            EXPECT_TRUE(DecodeJpeg(bytes.data(), bytes.size() - 2, withoutEnd, error))
                << size.width << " x " << size.height << ", " << LayoutName(layout) << ": " << error;
            EXPECT_EQ(withoutEnd.Width, whole.Width);
            EXPECT_EQ(withoutEnd.Height, whole.Height);
            EXPECT_TRUE(withoutEnd.Pixels == whole.Pixels) << size.width << " x " << size.height << ", " << LayoutName(layout);
        }
    }
}

// Data cut inside a scan, before a restart marker or before the last scan is refused: libjpeg
// would fill what is missing with grey and report success.
TEST(Jpeg, CutDataIsRefused)
{
    for (const auto& size : kCutSizes) {
        for (const Layout layout : {Layout::Baseline, Layout::Restarts, Layout::Progressive, Layout::ScanPerComponent,
                                    Layout::Arithmetic}) {
            const std::vector<std::uint8_t> bytes = NoiseJpeg(size.width, size.height, layout);
            std::vector<std::size_t> cuts = {bytes.size() / 2, bytes.size() - 3, bytes.size() - 10};
            if (layout == Layout::Restarts || layout == Layout::Progressive || layout == Layout::ScanPerComponent)
                cuts.push_back(LastMarkerInData(bytes));
            for (const std::size_t cut : cuts) {
                RgbPicture picture;
                std::string error;
                EXPECT_FALSE(DecodeJpeg(bytes.data(), cut, picture, error))
                    << size.width << " x " << size.height << ", " << LayoutName(layout) << ", cut at " << cut
                    << " of " << bytes.size();
                // A cut that leaves a marker segment whole says so; one in a segment may break the headers.
                if (cut >= bytes.size() - 10) {
                    EXPECT_EQ(error, "Premature end of JPEG file") << cut;
                }
                EXPECT_FALSE(error.empty());
                EXPECT_TRUE(picture.Pixels.empty());
            }
        }
    }
}

// CMYK JPEGs as libjpeg writes them, inks stored inverted (255 = no ink) as Adobe's programs write
// bare files: CMYK or YCCK with Adobe's marker, or CMYK whose marker is left out.
enum class CmykKind { AdobeCmyk, AdobeYcck, CmykWithoutMarker };

const char* CmykKindName(CmykKind kind)
{
    switch (kind) {
    case CmykKind::AdobeCmyk: return "CMYK with marker";
    case CmykKind::AdobeYcck: return "YCCK with marker";
    case CmykKind::CmykWithoutMarker: return "CMYK without marker";
    }
    return "";
}

constexpr int kCmykWidth = 37;
constexpr int kCmykHeight = 23;

std::vector<std::uint8_t> CmykSamples()
{
    std::vector<std::uint8_t> samples(std::size_t(kCmykWidth) * kCmykHeight * 4);
    for (int y = 0; y < kCmykHeight; ++y) {
        for (int x = 0; x < kCmykWidth; ++x) {
            std::uint8_t* ink = &samples[(std::size_t(y) * kCmykWidth + x) * 4];
            ink[0] = static_cast<std::uint8_t>(x * 7);
            ink[1] = static_cast<std::uint8_t>(y * 11);
            ink[2] = static_cast<std::uint8_t>((x + y) * 5);
            ink[3] = static_cast<std::uint8_t>(255 - (x * y) % 97);
        }
    }
    return samples;
}

std::vector<std::uint8_t> EncodedCmyk(int width, int height, const std::vector<std::uint8_t>& samples, CmykKind kind)
{
    return Compressed(width, height, JCS_CMYK, 4, samples, [&](jpeg_compress_struct& info) {
        jpeg_set_colorspace(&info, kind == CmykKind::AdobeYcck ? JCS_YCCK : JCS_CMYK);
        info.write_Adobe_marker = kind != CmykKind::CmykWithoutMarker;
    });
}

// The inks as libjpeg decodes them, and the light that djpeg makes of them (its PPM writer: each
// colour = ink x black / 255 + 0.5, in doubles, every CMYK file taken as inverted).
std::vector<std::uint8_t> DjpegColours(const std::vector<std::uint8_t>& bytes)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    std::vector<std::uint8_t> ink(std::size_t(info.output_width) * 4);
    std::vector<std::uint8_t> colours;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = ink.data();
        jpeg_read_scanlines(&info, &row, 1);
        for (std::size_t x = 0; x < info.output_width; ++x) {
            for (int channel = 0; channel < 3; ++channel)
                colours.push_back(static_cast<std::uint8_t>(double(ink[x * 4 + channel]) * ink[x * 4 + 3] / 255.0 + 0.5));
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return colours;
}

TEST(Jpeg, CmykIsDecodedToRgbAsDjpegDoes)
{
    const std::vector<std::uint8_t> samples = CmykSamples();
    for (const CmykKind kind : {CmykKind::AdobeCmyk, CmykKind::AdobeYcck, CmykKind::CmykWithoutMarker}) {
        const std::vector<std::uint8_t> bytes = EncodedCmyk(kCmykWidth, kCmykHeight, samples, kind);
        RgbPicture picture;
        std::string error;
        ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), picture, error)) << CmykKindName(kind) << ": " << error;
        EXPECT_EQ(picture.Width, kCmykWidth);
        EXPECT_EQ(picture.Height, kCmykHeight);
        EXPECT_EQ(picture.Pixels, DjpegColours(bytes)) << CmykKindName(kind);
    }
}

// A row of patches of known inks (255 = full ink) and the colours they print, apart from any
// formula; each patch fills whole 8 x 8 blocks, so JPEG keeps it nearly exact.
TEST(Jpeg, CmykColoursComeOutRight)
{
    const struct {
        const char* name;
        std::uint8_t cyan, magenta, yellow, black;
        std::uint8_t red, green, blue;
    } patches[] = {
        {"paper", 0, 0, 0, 0, 255, 255, 255},        {"cyan", 255, 0, 0, 0, 0, 255, 255},
        {"magenta", 0, 255, 0, 0, 255, 0, 255},      {"yellow", 0, 0, 255, 0, 255, 255, 0},
        {"red", 0, 255, 255, 0, 255, 0, 0},          {"green", 255, 0, 255, 0, 0, 255, 0},
        {"blue", 255, 255, 0, 0, 0, 0, 255},         {"black", 0, 0, 0, 255, 0, 0, 0},
        {"half black", 0, 0, 0, 128, 127, 127, 127}, {"half cyan", 128, 0, 0, 0, 127, 255, 255},
        {"cyan, half black", 255, 0, 0, 128, 0, 127, 127},
    };
    constexpr int kPatch = 16;
    const int width = kPatch * static_cast<int>(std::size(patches));
    std::vector<std::uint8_t> stored;
    for (int y = 0; y < kPatch; ++y) {
        for (const auto& patch : patches) {
            for (int x = 0; x < kPatch; ++x) {
                for (const std::uint8_t ink : {patch.cyan, patch.magenta, patch.yellow, patch.black})
                    stored.push_back(static_cast<std::uint8_t>(255 - ink));
            }
        }
    }
    for (const CmykKind kind : {CmykKind::AdobeCmyk, CmykKind::AdobeYcck, CmykKind::CmykWithoutMarker}) {
        const std::vector<std::uint8_t> bytes = EncodedCmyk(width, kPatch, stored, kind);
        RgbPicture picture;
        std::string error;
        ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), picture, error)) << error;
        for (std::size_t i = 0; i < std::size(patches); ++i) {
            const std::uint8_t* middle = &picture.Pixels[(std::size_t(kPatch / 2) * width + i * kPatch + kPatch / 2) * 3];
            EXPECT_NEAR(middle[0], patches[i].red, 2) << CmykKindName(kind) << ", " << patches[i].name;
            EXPECT_NEAR(middle[1], patches[i].green, 2) << CmykKindName(kind) << ", " << patches[i].name;
            EXPECT_NEAR(middle[2], patches[i].blue, 2) << CmykKindName(kind) << ", " << patches[i].name;
        }
    }
}

}  // namespace
