// JPEG encoding and decoding through libjpeg: round trip, damaged data and size limits.
#include "platform/system/Jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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
    EXPECT_FALSE(DecodeJpeg(bytes.data(), bytes.size(), picture, error, 16 * 16 * 3 - 1));
    EXPECT_NE(error.find("16 x 16"), std::string::npos);

    // A frame header claiming the largest size: refused at once, nothing allocated for it.
    const std::size_t frame = FrameHeaderAt(bytes);
    ASSERT_NE(frame, 0u);
    for (const std::size_t at : {frame + 5, frame + 7}) {
        bytes[at] = 0xFF;
        bytes[at + 1] = 0xDC;
    }
    EXPECT_FALSE(DecodeJpeg(bytes.data(), bytes.size(), picture, error));
    EXPECT_NE(error.find("65500 x 65500"), std::string::npos);
}

}  // namespace
