/*
 * Checks how device-independent bitmaps are decoded, using bitmaps built in memory and one small
 * file from the test data. A case describes its bitmap as DibParts, make_dib turns that into
 * bytes, and decode_dib, read_dib or decode_bmp_file gives back a result or an error text. Decoded
 * pixels are compared as 0x00RRGGBB values from the top left, while malformed input is matched by
 * a phrase in its error. The file tests put a 14-byte file header in front of the same layout. The
 * tests share nothing but constant fixtures, so they can run in any order.
 */
#include "platform/resources/dib.h"

#include "byte_builder.h"
#include "dib_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::resources::decode_bmp_file;
using platform::resources::decode_dib;
using platform::resources::is_rgb565;
using platform::resources::read_dib;
using resources_test::ByteBuilder;
using resources_test::DibParts;
using resources_test::make_dib;

// One bitmap and the picture it must give. The name becomes the end of the test's name, so it has
// to be unique in its suite and made of letters, digits or underscores. The pixels are 0x00RRGGBB,
// one for each of width times the absolute height.
struct DibCase {
    std::string name;
    DibParts parts;
    // Top row first.
    std::vector<std::uint32_t> pixels;
};

class DibDecoding : public testing::TestWithParam<DibCase> {};

TEST_P(DibDecoding, GivesEveryPixelTopRowFirst) {
    const auto& [name, parts, pixels] = GetParam();
    const auto image = decode_dib(make_dib(parts));
    // Stops the test on failure, because the lines below read the image. The text after << is
    // evaluated only when the check fails, so error() is not called on a success.
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width, parts.width);
    // The sign of the height gives the row order and nothing else, so -2 in the header must come
    // out as an image 2 high.
    EXPECT_EQ(image->height, parts.height < 0 ? -parts.height : parts.height);
    EXPECT_EQ(image->pixels, pixels);
}

// A complete 4-bit palette in which the position is the pixel value: 0x9 is 0xFF0000 and 0xF is
// 0xFFFFFF. The cases that use it leave colours_used at 0, which stands for all sixteen entries at
// this depth.
const std::vector<std::uint32_t> sixteen_colours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Bits and nibbles are read from the high end: 0x9A, 0xF0 at four bits are pixels 9, A and F, and
// the last nibble is unused. Narrow channels are widened to 0 to 255: the 5-5-5 word 0x0210 has
// green 16 and blue 16 of 31, each giving 0x84, while the 5-6-5 word 0x8410 has green 32 of 63,
// giving 0x82. True-colour bytes are stored blue first, so 0x33, 0x22, 0x11 is 0x112233. In the
// bottom-up cases the last stored row supplies the first expected pixels.
INSTANTIATE_TEST_SUITE_P(
    Depths, DibDecoding,
    testing::Values(
        // Nine pixels span two bytes, padded to four.
        DibCase{"OneBitNinePixelsWide",
                {.width = 9,
                 .height = 1,
                 .bit_count = 1,
                 .palette = {0x102030, 0xF0E0D0},
                 .stored_rows = {{0b10110000, 0b10000000}}},
                {0xF0E0D0, 0x102030, 0xF0E0D0, 0xF0E0D0, 0x102030, 0x102030, 0x102030, 0x102030,
                 0xF0E0D0}},
        DibCase{"FourBitBottomUp",
                {.width = 3,
                 .height = 2,
                 .bit_count = 4,
                 .palette = sixteen_colours,
                 .stored_rows = {{0x12, 0x30}, {0x9A, 0xF0}}},
                {0xFF0000, 0x00FF00, 0xFFFFFF, 0x800000, 0x008000, 0x808000}},
        DibCase{"EightBitTopDownWithFewerColours",
                {.width = 2,
                 .height = -2,
                 .bit_count = 8,
                 .colours_used = 3,
                 .palette = {0x111111, 0x222222, 0x333333},
                 .stored_rows = {{0, 1}, {2, 0}}},
                {0x111111, 0x222222, 0x333333, 0x111111}},
        DibCase{"SixteenBitFiveFiveFive",
                {.width = 3,
                 .height = 1,
                 .bit_count = 16,
                 .stored_rows = {{0x00, 0x7C, 0xE0, 0x03, 0x10, 0x02}}},
                {0xFF0000, 0x00FF00, 0x008484}},
        DibCase{"SixteenBitFiveSixFiveBitfields",
                {.width = 3,
                 .height = 1,
                 .bit_count = 16,
                 .compression = 3,
                 .masks = {0xF800, 0x07E0, 0x001F},
                 .stored_rows = {{0x00, 0xF8, 0xE0, 0x07, 0x10, 0x84}}},
                {0xFF0000, 0x00FF00, 0x848284}},
        DibCase{"TwentyFourBitRowsPaddedBottomUp",
                {.width = 3,
                 .height = 2,
                 .bit_count = 24,
                 .stored_rows = {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09},
                                 {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF}}},
                {0x0000FF, 0x00FF00, 0xFF0000, 0x030201, 0x060504, 0x090807}},
        DibCase{"TwentyFourBitTopDown",
                {.width = 1,
                 .height = -2,
                 .bit_count = 24,
                 .stored_rows = {{0x33, 0x22, 0x11}, {0x66, 0x55, 0x44}}},
                {0x112233, 0x445566}},
        DibCase{"ThirtyTwoBitIgnoresTheFourthByte",
                {.width = 2,
                 .height = 1,
                 .bit_count = 32,
                 .stored_rows = {{0x30, 0x20, 0x10, 0xFF, 0x60, 0x50, 0x40, 0x7F}}},
                {0x102030, 0x405060}},
        DibCase{"ThirtyTwoBitBitfieldsInAnotherOrder",
                {.width = 1,
                 .height = 1,
                 .bit_count = 32,
                 .compression = 3,
                 .masks = {0x000000FF, 0x0000FF00, 0x00FF0000},
                 .stored_rows = {{0x10, 0x20, 0x30, 0x00}}},
                {0x102030}},
        DibCase{"VersionFourHeaderHoldsTheMasks",
                {.header_size = 108,
                 .width = 1,
                 .height = 1,
                 .bit_count = 16,
                 .compression = 3,
                 .masks = {0xF800, 0x07E0, 0x001F},
                 .stored_rows = {{0x1F, 0x00}}},
                {0x0000FF}},
        DibCase{"VersionFiveHeader",
                {.header_size = 124,
                 .width = 2,
                 .height = -1,
                 .bit_count = 24,
                 .stored_rows = {{0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}},
                {0xFF0000, 0xFFFFFF}},
        // A palette that some writers leave in a true-colour bitmap is skipped.
        DibCase{"TwentyFourBitWithAPaletteToSkip",
                {.width = 1,
                 .height = 1,
                 .bit_count = 24,
                 .colours_used = 2,
                 .palette = {0xAAAAAA, 0xBBBBBB},
                 .stored_rows = {{0x03, 0x02, 0x01}}},
                {0x010203}}),
    [](const testing::TestParamInfo<DibCase>& info) { return info.param.name; });

// Bytes that must not decode, with a phrase the error has to contain. The phrase should be
// specific to one check, or a case could pass because the bitmap was refused for another reason.
struct RefusedCase {
    std::string name;
    std::vector<std::byte> dib;
    std::string reason;
};

class RefusedDib : public testing::TestWithParam<RefusedCase> {};

// Looks for the reason anywhere in the message, so the wording around it can change without
// breaking the cases.
TEST_P(RefusedDib, IsAnErrorNamingTheReason) {
    const auto image = decode_dib(GetParam().dib);
    ASSERT_FALSE(image);
    EXPECT_NE(image.error().find(GetParam().reason), std::string::npos) << image.error();
}

// Works on its own copy, so the caller's bytes stay whole. The input must not be empty, since
// pop_back on an empty vector is undefined. For two_by_two the byte lost is row padding, not
// colour, which shows that the padding of the last row is required too.
std::vector<std::byte> without_last_byte(std::vector<std::byte> bytes) {
    bytes.pop_back();
    return bytes;
}

// The count must not exceed the size, as nothing here checks it. The cast is there because
// iterator offsets are signed.
std::vector<std::byte> first_bytes(const std::vector<std::byte>& bytes, std::size_t count) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Each row has 6 bytes of colour and 2 of padding, so the whole bitmap is 40 + 2 * 8 = 56 bytes.
// The height is positive, so the row 7 to 12 is the top one and the top left pixel is 0x090807.
const DibParts two_by_two = {.width = 2,
                             .height = 2,
                             .bit_count = 24,
                             .stored_rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}};

// A bare 40-byte header with no pixels behind it. The size cases depend on the dimensions being
// checked before the pixel data: otherwise they would report truncated pixels, and a huge picture
// would need a huge buffer here.
DibParts with_size(int width, int height) {
    return {.width = width, .height = height, .bit_count = 24};
}

// A side of 16384 passes the range check and 16385 fails it, while 16384 by 16384 is refused for
// its total of 268435456 pixels. The cut at 40 + 15 * 4 = 100 bytes leaves fifteen of the sixteen
// palette entries, and the one at 48 leaves two of the three masks. A mask must be one unbroken
// run inside the pixel: 0xF00F has a gap, and 0xF80000 lies above the low 16 bits. The value 5
// fits in an 8-bit pixel but is no index into a palette of two.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RefusedDib,
    testing::Values(
        RefusedCase{"Empty", {}, "header is truncated"},
        RefusedCase{"TruncatedHeader", first_bytes(make_dib(two_by_two), 20),
                    "header is truncated"},
        RefusedCase{"CoreHeader", ByteBuilder().u32(12).u16(2).u16(2).u16(1).u16(24).get(),
                    "header size 12"},
        RefusedCase{"TruncatedPixels", without_last_byte(make_dib(two_by_two)),
                    "pixels are truncated"},
        RefusedCase{"NoPixelsAtAll", make_dib(with_size(2, 2)), "pixels are truncated"},
        RefusedCase{"PaletteIndexOutOfRange",
                    make_dib({.width = 2,
                              .height = 1,
                              .bit_count = 8,
                              .colours_used = 2,
                              .palette = {0, 0xFFFFFF},
                              .stored_rows = {{1, 5}}}),
                    "palette index 5"},
        RefusedCase{"PaletteTooLargeForTheDepth",
                    make_dib({.width = 1,
                              .height = 1,
                              .bit_count = 1,
                              .colours_used = 3,
                              .palette = {0, 1, 2},
                              .stored_rows = {{0}}}),
                    "too large for 1-bit"},
        RefusedCase{"TruncatedPalette",
                    first_bytes(make_dib({.width = 1,
                                          .height = 1,
                                          .bit_count = 4,
                                          .palette = sixteen_colours,
                                          .stored_rows = {{0}}}),
                                40 + 15 * 4),
                    "palette is truncated"},
        RefusedCase{"ZeroWidth", make_dib(with_size(0, 1)), "out of range"},
        RefusedCase{"NegativeWidth", make_dib(with_size(-4, 1)), "out of range"},
        RefusedCase{"ZeroHeight", make_dib(with_size(1, 0)), "out of range"},
        RefusedCase{"TooWide", make_dib(with_size(16385, 1)), "out of range"},
        RefusedCase{"TooTallTopDown", make_dib(with_size(1, -16385)), "out of range"},
        RefusedCase{"TooManyPixels", make_dib(with_size(16384, 16384)), "too large"},
        RefusedCase{"RunLengthCompression",
                    make_dib({.width = 1, .height = 1, .bit_count = 8, .compression = 1}),
                    "compression 1"},
        RefusedCase{"TwoBitDepth", make_dib({.width = 1, .height = 1, .bit_count = 2}),
                    "depth of 2 bits"},
        RefusedCase{"BitfieldsOnTwentyFourBits",
                    make_dib({.width = 1,
                              .height = 1,
                              .bit_count = 24,
                              .compression = 3,
                              .masks = {0xFF0000, 0xFF00, 0xFF}}),
                    "need 16 or 32 bits"},
        RefusedCase{"MaskWithAGap",
                    make_dib({.width = 1,
                              .height = 1,
                              .bit_count = 16,
                              .compression = 3,
                              .masks = {0xF00F, 0x07E0, 0x001F},
                              .stored_rows = {{0, 0}}}),
                    "0x0000F00F"},
        RefusedCase{"MaskBeyondThePixel",
                    make_dib({.width = 1,
                              .height = 1,
                              .bit_count = 16,
                              .compression = 3,
                              .masks = {0xF80000, 0x07E0, 0x001F},
                              .stored_rows = {{0, 0}}}),
                    "not one run of bits"},
        RefusedCase{"MissingMasks",
                    first_bytes(make_dib({.width = 1,
                                          .height = 1,
                                          .bit_count = 16,
                                          .compression = 3,
                                          .masks = {0xF800, 0x07E0, 0x001F}}),
                                48),
                    "masks are truncated"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// The stored rows as a screen that keeps the pixels as they are reads them: top row first.
TEST(DibRows, ComeTopRowFirstWhicheverWayTheyAreStored) {
    // The same stored bytes are read under both signs of the height, so the only thing that can
    // change the answer is the row order.
    for (const int height : {2, -2}) {
        const auto dib = make_dib({.width = 1,
                                   .height = height,
                                   .bit_count = 16,
                                   .compression = 3,
                                   .masks = {0xF800, 0x07E0, 0x001F},
                                   .stored_rows = {{0x11, 0x22}, {0x33, 0x44}}});
        const auto pixels = read_dib(dib);
        ASSERT_TRUE(pixels) << pixels.error();
        // With height -2 the first stored row is the top one and starts with 0x11; with height 2
        // the second stored row is on top and starts with 0x33.
        const std::uint8_t top = height < 0 ? 0x11 : 0x33;
        EXPECT_EQ(std::to_integer<std::uint8_t>(pixels->row(0)[0]), top) << height;
        // One 16-bit pixel takes 2 bytes, but a row is handed out at its stored length, padded to
        // 4. Code that walks a row must therefore take its pixel count from the width, not from
        // the row's size.
        EXPECT_EQ(pixels->row(0).size(), 4u) << height;
        EXPECT_EQ(pixels->row(1).size(), 4u) << height;
    }
}

TEST(DibRows, AreRefusedWhenTruncated) {
    // Two 24-bit rows of two pixels need 2 * 8 = 16 bytes. The single row given here is padded to
    // 4, so 12 are absent.
    const auto dib = make_dib({.width = 2, .height = 2, .bit_count = 24, .stored_rows = {{0, 0}}});
    const auto pixels = read_dib(dib);
    ASSERT_FALSE(pixels);
    EXPECT_NE(pixels.error().find("truncated"), std::string::npos) << pixels.error();
}

// Pixels can be used unconverted only when the depth and all three masks agree, so the near misses
// matter as much as the match.
TEST(DibRows, AreTheScreensOwnWordsOnlyForFiveSixFiveMasks) {
    struct Case {
        int bit_count;
        std::uint32_t compression;
        std::vector<std::uint32_t> masks;
        bool rgb565;
    };
    // The second case swaps red and blue, the third has no masks and so falls back to 5-5-5, and
    // the fourth has the right masks on pixels of 32 bits.
    for (const auto& [bit_count, compression, masks, rgb565] : std::vector<Case>{
             {16, 3, {0xF800, 0x07E0, 0x001F}, true},
             {16, 3, {0x001F, 0x07E0, 0xF800}, false},
             {16, 0, {}, false},
             {32, 3, {0xF800, 0x07E0, 0x001F}, false},
         }) {
        // Four zero bytes make a full row for one pixel at either depth: 2 bytes and 2 of padding
        // at 16 bits, or exactly 4 at 32 bits.
        const auto dib = make_dib({.width = 1,
                                   .height = 1,
                                   .bit_count = bit_count,
                                   .compression = compression,
                                   .masks = masks,
                                   .stored_rows = {std::vector<std::uint8_t>(4)}});
        const auto pixels = read_dib(dib);
        ASSERT_TRUE(pixels) << pixels.error();
        EXPECT_EQ(is_rgb565(pixels->header), rgb565)
            << bit_count << " bits, masks " << testing::PrintToString(masks);
    }
}

// A file that can't be opened gives an empty vector rather than an error, so a caller should check
// the size before relying on the contents. Binary mode keeps Windows from translating line ends or
// stopping at a 0x1A byte.
std::vector<std::byte> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterator takes raw characters; a plain istream_iterator would skip bytes
    // that happen to be whitespace.
    std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

const std::string pixel_bmp = std::string(VANTREL_TEST_DATA) + "/resources/pixel.bmp";

TEST(BmpFile, DecodesTheDibBehindTheFileHeader) {
    const auto file = read_file(pixel_bmp);
    // Catches an unreadable fixture early, as it would have size 0. The 70 bytes are the 14-byte
    // file header and a DIB of 56.
    ASSERT_EQ(file.size(), 70u);
    const auto image = decode_bmp_file(file);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
}

TEST(BmpFile, FollowsThePixelOffset) {
    // Two bytes of padding between the header and the pixels.
    const auto dib = make_dib(two_by_two);
    ByteBuilder file;
    // The file header is the signature, the file size, two reserved words and the pixel offset,
    // here 14 + 40 + 2 = 56. The size is left at 0, so this also requires the decoder to accept a
    // file whose size field is wrong.
    file.bytes({'B', 'M'}).u32(0).u32(0).u32(14 + 40 + 2);
    // The filler is not zero, so a decoder that took the pixels straight after the header would
    // put 0xEE bytes into the bottom row and shift the other colours by two bytes.
    file.append(std::span(dib).first(40)).u16(0xEEEE).append(std::span(dib).subspan(40));
    const auto image = decode_bmp_file(file.get());
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->pixels, (std::vector<std::uint32_t>{0x090807, 0x0C0B0A, 0x030201, 0x060504}));
}

TEST(BmpFile, RefusesAnotherSignature) {
    auto file = read_file(pixel_bmp);
    file[0] = std::byte{'X'};
    const auto image = decode_bmp_file(file);
    ASSERT_FALSE(image);
    EXPECT_NE(image.error().find("\"BM\""), std::string::npos) << image.error();
}

TEST(BmpFile, RefusesAPixelOffsetOutsideTheFile) {
    auto file = read_file(pixel_bmp);
    // Bytes 10 to 13 hold the pixel offset, low byte first, so changing this one gives 255, well
    // past the 70 bytes of the file.
    file[10] = std::byte{0xFF};
    const auto image = decode_bmp_file(file);
    ASSERT_FALSE(image);
    EXPECT_NE(image.error().find("pixel offset 255"), std::string::npos) << image.error();
}

TEST(BmpFile, RefusesAPixelOffsetInsideTheHeader) {
    auto file = read_file(pixel_bmp);
    // Offset 20 is inside the file but within the DIB header, which starts at 14. Checking against
    // the end of the file alone would let header fields be read as colours.
    file[10] = std::byte{20};
    const auto image = decode_bmp_file(file);
    ASSERT_FALSE(image);
    EXPECT_NE(image.error().find("pixel offset 20"), std::string::npos) << image.error();
}

TEST(BmpFile, RefusesATruncatedFileHeader) {
    const auto file = read_file(pixel_bmp);
    // One byte short of the 14-byte file header, the longest input that must still fail this
    // check.
    const auto image = decode_bmp_file(std::span(file).first(13));
    ASSERT_FALSE(image);
    EXPECT_NE(image.error().find("file header is truncated"), std::string::npos) << image.error();
}

}  // namespace
