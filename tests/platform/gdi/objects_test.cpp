#include "drawing.h"
#include "support/panel_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

using gdi_testing::Canvas;
using gdi_testing::display;
using platform::gdi::DeviceContext;
using platform::gdi::Gdi;

TEST(GdiObjects, SelectObjectReturnsThePreviousOfEachKind) {
    Gdi gdi(display());
    const HDC dc = gdi.create_compatible_dc(nullptr);
    const HBRUSH red = gdi.create_solid_brush(RGB(255, 0, 0));
    const HBRUSH blue = gdi.create_solid_brush(RGB(0, 0, 255));
    const HPEN pen = gdi.create_pen(PS_SOLID, 1, RGB(1, 2, 3));
    const LOGFONTW logfont = gdi_testing::logfont(u"Tahoma", 12);
    const HFONT font = gdi.create_font_indirect(logfont);
    const HBITMAP bitmap = gdi.create_compatible_bitmap(dc, 4, 4);

    EXPECT_EQ(gdi.select_object(dc, red), gdi.get_stock_object(WHITE_BRUSH));
    EXPECT_EQ(gdi.select_object(dc, blue), red);
    EXPECT_EQ(gdi.select_object(dc, gdi.get_stock_object(NULL_BRUSH)), blue);
    EXPECT_EQ(gdi.select_object(dc, pen), gdi.get_stock_object(BLACK_PEN));
    EXPECT_EQ(gdi.select_object(dc, gdi.get_stock_object(NULL_PEN)), pen);
    EXPECT_EQ(gdi.select_object(dc, font), gdi.get_stock_object(SYSTEM_FONT));
    EXPECT_EQ(gdi.select_object(dc, gdi.get_stock_object(DEFAULT_GUI_FONT)), font);
    const HGDIOBJ default_bitmap = gdi.select_object(dc, bitmap);
    ASSERT_NE(default_bitmap, nullptr);
    EXPECT_EQ(gdi.get_object_type(default_bitmap), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(gdi.select_object(dc, default_bitmap), bitmap);

    for (const HGDIOBJ object :
         {static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(blue), static_cast<HGDIOBJ>(pen),
          static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(bitmap)})
        EXPECT_EQ(gdi.delete_object(object), TRUE);
    EXPECT_EQ(gdi.delete_dc(dc), TRUE);
}

TEST(GdiObjects, SelectObjectFailsForUnknownHandlesAndBitmapsInWindowDcs) {
    Gdi gdi(display());
    const HDC memory = gdi.create_compatible_dc(nullptr);
    const HDC window = gdi.create_window_dc({0, 0}, platform::gdi::Region(gdi.screen().bounds()));
    const HBITMAP bitmap = gdi.create_compatible_bitmap(memory, 2, 2);
    EXPECT_EQ(gdi.select_object(window, bitmap), nullptr);
    EXPECT_EQ(gdi.select_object(memory, reinterpret_cast<HGDIOBJ>(0x4321)), nullptr);
    EXPECT_EQ(gdi.select_object(reinterpret_cast<HDC>(0x4321), bitmap), nullptr);
    // Not a GDI object: a DC handle.
    EXPECT_EQ(gdi.select_object(memory, reinterpret_cast<HGDIOBJ>(window)), nullptr);
    gdi.delete_object(bitmap);
}

TEST(GdiObjects, ABitmapGoesIntoOneDcAtATime) {
    Gdi gdi(display());
    const HDC first = gdi.create_compatible_dc(nullptr);
    const HDC second = gdi.create_compatible_dc(nullptr);
    const HBITMAP bitmap = gdi.create_compatible_bitmap(first, 3, 3);
    const HGDIOBJ old = gdi.select_object(first, bitmap);
    EXPECT_EQ(gdi.select_object(second, bitmap), nullptr);
    gdi.select_object(first, old);
    EXPECT_NE(gdi.select_object(second, bitmap), nullptr);
    EXPECT_EQ(gdi.delete_dc(second), TRUE);  // deleting the DC lets the bitmap go
    EXPECT_EQ(gdi.delete_object(bitmap), TRUE);
}

TEST(GdiObjects, DeletingStockObjectsSucceedsAndKeepsThem) {
    Gdi gdi(display());
    for (const int index :
         {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
          BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        const HGDIOBJ stock = gdi.get_stock_object(index);
        ASSERT_NE(stock, nullptr) << index;
        EXPECT_EQ(gdi.delete_object(stock), TRUE) << index;
        EXPECT_EQ(gdi.get_stock_object(index), stock);
        EXPECT_NE(gdi.get_object_type(stock), 0u) << "stock object " << index << " was deleted";
    }
    // The stock black brush still paints after being "deleted".
    Canvas canvas(gdi, 4, 4, RGB(255, 255, 255));
    EXPECT_EQ(gdi.fill_rect(canvas.dc, {0, 0, 4, 4},
                            static_cast<HBRUSH>(gdi.get_stock_object(BLACK_BRUSH))),
              1);
    EXPECT_EQ(canvas.at(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(gdi.get_stock_object(9), nullptr);
}

TEST(GdiObjects, ABitmapSelectedIntoADcIsNotDeleted) {
    Gdi gdi(display());
    const HDC dc = gdi.create_compatible_dc(nullptr);
    const HBITMAP bitmap = gdi.create_compatible_bitmap(dc, 8, 8);
    const HGDIOBJ old = gdi.select_object(dc, bitmap);
    EXPECT_EQ(gdi.delete_object(bitmap), FALSE);
    EXPECT_EQ(gdi.get_object_type(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    gdi.select_object(dc, old);
    EXPECT_EQ(gdi.delete_object(bitmap), TRUE);
    EXPECT_EQ(gdi.delete_object(bitmap), FALSE);  // a stale handle
    EXPECT_EQ(gdi.get_object_type(bitmap), 0u);
    gdi.delete_dc(dc);
}

struct BitmapRecordCase {
    int bits_per_pixel;
    int width;
    int height;
    LONG width_bytes;
};

class BitmapRecordTest : public testing::TestWithParam<BitmapRecordCase> {};

TEST_P(BitmapRecordTest, GetObjectFillsTheBitmapRecord) {
    const BitmapRecordCase& c = GetParam();
    Gdi gdi(display(c.bits_per_pixel));
    const HDC dc = gdi.create_compatible_dc(nullptr);
    const HBITMAP bitmap = gdi.create_compatible_bitmap(dc, c.width, c.height);
    EXPECT_EQ(gdi.get_object(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    BITMAP record;
    std::memset(&record, 0x5A, sizeof record);
    EXPECT_EQ(gdi.get_object(bitmap, sizeof record, &record), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(record.bmType, 0);
    EXPECT_EQ(record.bmWidth, c.width);
    EXPECT_EQ(record.bmHeight, c.height);
    EXPECT_EQ(record.bmWidthBytes, c.width_bytes);
    EXPECT_EQ(record.bmPlanes, 1);
    EXPECT_EQ(record.bmBitsPixel, c.bits_per_pixel);
    EXPECT_EQ(record.bmBits, nullptr);
    EXPECT_EQ(gdi.get_object(bitmap, sizeof record - 1, &record), 0);
    gdi.delete_object(bitmap);
    gdi.delete_dc(dc);
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapRecordTest,
                         testing::Values(BitmapRecordCase{16, 127, 36, 254},
                                         BitmapRecordCase{16, 3, 1, 6},
                                         BitmapRecordCase{32, 127, 36, 508}));

TEST(GdiObjects, BitmapRecordKeepsTheFieldOrderOfThePanel) {
    EXPECT_EQ(offsetof(BITMAP, bmType), 0u);
    EXPECT_EQ(offsetof(BITMAP, bmWidth), 4u);
    EXPECT_EQ(offsetof(BITMAP, bmHeight), 8u);
    EXPECT_EQ(offsetof(BITMAP, bmWidthBytes), 12u);
    EXPECT_EQ(offsetof(BITMAP, bmPlanes), 16u);
    EXPECT_EQ(offsetof(BITMAP, bmBitsPixel), 18u);
    EXPECT_EQ(offsetof(BITMAP, bmBits), 24u);  // 20 on the 32-bit panel
}

TEST(GdiObjects, GetObjectOfAFontGivesItsLogfont) {
    Gdi gdi(display());
    const LOGFONTW logfont = gdi_testing::logfont(u"굴림체", 17, FW_HEAVY);
    const HFONT font = gdi.create_font_indirect(logfont);
    LOGFONTW back{};
    EXPECT_EQ(gdi.get_object(font, sizeof back, &back), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(back.lfHeight, 17);
    EXPECT_EQ(back.lfWeight, FW_HEAVY);
    EXPECT_EQ(std::u16string(back.lfFaceName), u"굴림체");
    gdi.delete_object(font);
}

TEST(GdiObjects, CreateBitmapTakesRowsOfTheScreenFormats) {
    Gdi gdi(display(16));
    const std::vector<std::uint16_t> bits{0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
    const HBITMAP bitmap = *gdi.create_bitmap(3, 2, 1, 16, bits.data());
    ASSERT_NE(bitmap, nullptr);
    const platform::gdi::Surface& surface = *gdi.bitmap_surface(bitmap);
    EXPECT_EQ(surface.rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(surface.rgb(1, 0), 0x00FF00u);
    EXPECT_EQ(surface.rgb(2, 0), 0x0000FFu);
    EXPECT_EQ(surface.rgb(0, 1), 0xFFFFFFu);
    EXPECT_EQ(surface.rgb(2, 1), 0x848284u);
    gdi.delete_object(bitmap);
}

TEST(GdiObjects, ImagesBecomeScreenFormatBitmaps) {
    Gdi gdi(display(16));
    const std::vector<std::uint32_t> pixels{0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    const HBITMAP bitmap = gdi.create_bitmap_from_image(2, 2, pixels);
    ASSERT_NE(bitmap, nullptr);
    const platform::gdi::Surface& surface = *gdi.bitmap_surface(bitmap);
    EXPECT_EQ(surface.format(), platform::gdi::PixelFormat::rgb565);
    EXPECT_EQ(surface.rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(surface.rgb(1, 0), 0x00FF00u);
    EXPECT_EQ(surface.rgb(0, 1), 0x0000FFu);
    EXPECT_EQ(surface.rgb(1, 1), 0x103452u);
    EXPECT_EQ(gdi.create_bitmap_from_image(3, 2, pixels), nullptr);  // too few pixels
    gdi.delete_object(bitmap);
}

TEST(GdiObjects, OversizedAndEmptyBitmaps) {
    Gdi gdi(display());
    const HDC dc = gdi.create_compatible_dc(nullptr);
    EXPECT_EQ(gdi.create_compatible_bitmap(dc, 100000, 100000), nullptr);
    EXPECT_EQ(gdi.create_compatible_bitmap(dc, -1, 5), nullptr);
    EXPECT_EQ(gdi.create_compatible_bitmap(reinterpret_cast<HDC>(0x77), 5, 5), nullptr);
    // A zero size gives the 1x1 stock bitmap, which deleting leaves in place.
    const HBITMAP empty = gdi.create_compatible_bitmap(dc, 0, 5);
    BITMAP record{};
    ASSERT_EQ(gdi.get_object(empty, sizeof record, &record), static_cast<int>(sizeof record));
    EXPECT_EQ(record.bmWidth, 1);
    EXPECT_EQ(record.bmHeight, 1);
    EXPECT_EQ(gdi.delete_object(empty), TRUE);
    EXPECT_EQ(gdi.get_object_type(empty), static_cast<DWORD>(OBJ_BITMAP));
    gdi.delete_dc(dc);
}

TEST(DeviceContexts, AttributeSettersReturnThePreviousValue) {
    Gdi gdi(display());
    const HDC dc = gdi.create_compatible_dc(nullptr);
    DeviceContext& context = *gdi.dc(dc);
    EXPECT_EQ(context.set_bk_mode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(context.set_bk_mode(OPAQUE), TRANSPARENT);
    EXPECT_EQ(context.set_bk_mode(7), 0);
    EXPECT_EQ(context.bk_mode(), OPAQUE);
    EXPECT_EQ(context.set_bk_color(RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(context.set_bk_color(RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(context.set_text_color(RGB(9, 8, 7)), RGB(0, 0, 0));
    EXPECT_EQ(context.set_text_color(RGB(0, 0, 0)), RGB(9, 8, 7));
    EXPECT_EQ(context.set_text_align(TA_RIGHT | TA_BOTTOM), static_cast<UINT>(TA_TOP | TA_LEFT));
    EXPECT_EQ(context.text_align(), static_cast<UINT>(TA_RIGHT | TA_BOTTOM));
    EXPECT_EQ(context.set_stretch_mode(COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(context.set_stretch_mode(HALFTONE), COLORONCOLOR);
    EXPECT_EQ(context.set_stretch_mode(HALFTONE + 1), 0);
    EXPECT_EQ(context.stretch_mode(), HALFTONE);
    // Only the red, green and blue bytes are kept.
    context.set_text_color(0x01020304);
    EXPECT_EQ(context.text_color(), 0x00020304u);
    gdi.delete_dc(dc);

    const HDC gone = dc;
    EXPECT_EQ(gdi.dc(gone), nullptr);
    EXPECT_EQ(gdi.delete_dc(gone), FALSE);
}

TEST(DeviceContexts, AttributeCallsReachTheDcTheirHandleNames) {
    testing_support::PanelTest test;
    const HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    ASSERT_EQ(DeleteDC(dc), TRUE);

    // A handle that names no DC gives each call's error value.
    const HDC gone = dc;
    EXPECT_EQ(SetBkMode(gone, OPAQUE), 0);
    EXPECT_EQ(GetBkMode(gone), 0);
    EXPECT_EQ(SetBkColor(gone, 0), CLR_INVALID);
    EXPECT_EQ(GetBkColor(gone), CLR_INVALID);
    EXPECT_EQ(SetTextColor(gone, 0), CLR_INVALID);
    EXPECT_EQ(GetTextColor(gone), CLR_INVALID);
    EXPECT_EQ(SetTextAlign(gone, TA_RIGHT), static_cast<UINT>(GDI_ERROR));
    EXPECT_EQ(GetTextAlign(gone), static_cast<UINT>(GDI_ERROR));
    EXPECT_EQ(SetStretchBltMode(gone, HALFTONE), 0);
}

struct CapsCase {
    int bits_per_pixel;
    int index;
    int value;
};

class DeviceCapsTest : public testing::TestWithParam<CapsCase> {};

TEST_P(DeviceCapsTest, ReportsThePanelScreen) {
    Gdi gdi(display(GetParam().bits_per_pixel));
    const HDC dc = gdi.create_compatible_dc(nullptr);
    EXPECT_EQ(gdi.get_device_caps(dc, GetParam().index), GetParam().value);
    gdi.delete_dc(dc);
}

INSTANTIATE_TEST_SUITE_P(Caps, DeviceCapsTest,
                         testing::Values(CapsCase{16, HORZRES, 800}, CapsCase{16, VERTRES, 480},
                                         CapsCase{16, BITSPIXEL, 16}, CapsCase{32, BITSPIXEL, 32},
                                         CapsCase{16, PLANES, 1}, CapsCase{16, LOGPIXELSX, 96},
                                         CapsCase{16, LOGPIXELSY, 96},
                                         CapsCase{16, TECHNOLOGY, DT_RASDISPLAY}));

TEST(DeviceContexts, ObjectTypesOfDcs) {
    Gdi gdi(display());
    const HDC memory = gdi.create_compatible_dc(nullptr);
    const HDC window = gdi.create_window_dc({10, 10}, platform::gdi::Region({10, 10, 50, 50}));
    EXPECT_EQ(gdi.get_object_type(memory), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(gdi.get_object_type(window), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(gdi.delete_object(memory), FALSE);  // a DC is not an object to delete
    EXPECT_EQ(gdi.create_compatible_dc(reinterpret_cast<HDC>(0x5555)), nullptr);
    gdi.delete_dc(window);
    gdi.delete_dc(memory);
}

}  // namespace
