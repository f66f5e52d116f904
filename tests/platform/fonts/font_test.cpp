/*
 * Checks the way from a font request to rendered glyphs: finding a file for a family, sizing the
 * face, caching fonts and glyphs, and falling back for characters a face lacks. Most tests ask a
 * FontCache for a font and compare glyphs by address where sharing is the point, or by coverage
 * and advance where the picture is. The last fixture goes below the cache and drives FreeType and
 * SizedFace directly, to set the emboldening by hand. The results depend on the fonts installed on
 * the machine.
 */
#include "platform/fonts/font_cache.h"
#include "platform/fonts/fontconfig/fontconfig_locator.h"
#include "platform/fonts/freetype/debian_faces.h"
#include "platform/fonts/freetype/library_handles.h"
#include "platform/fonts/freetype/sized_face.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <string>

namespace {

using platform::fonts::FaceSize;
using platform::fonts::Font;
using platform::fonts::FontCache;
using platform::fonts::FontconfigLocator;
using platform::fonts::FontRequest;
using platform::fonts::Glyph;
using platform::fonts::SizedFace;

// The sign of the height carries meaning: positive is the height of the whole cell, negative the
// em, and 0 the default em, as FontMetricsTest checks.
FontRequest request(std::u16string face, int height, int weight = 400, bool antialiased = true) {
    FontRequest r;
    r.face_name = std::move(face);
    r.height = height;
    r.weight = weight;
    r.antialiased = antialiased;
    return r;
}

int coverage_sum(const Glyph& glyph) {
    // The int 0 makes the sum an int; adding up in the coverage's own byte type would wrap past
    // 255.
    return std::accumulate(glyph.coverage.begin(), glyph.coverage.end(), 0);
}

TEST(FontconfigLocator, FindsInstalledFamiliesAndTheirBoldFaces) {
    FontconfigLocator locator;
    const auto regular = locator.find("NanumGothicCoding", 400, false);
    const auto bold = locator.find("NanumGothicCoding", 700, false);
    ASSERT_TRUE(regular.has_value());
    ASSERT_TRUE(bold.has_value());
    EXPECT_FALSE(regular->bold);
    EXPECT_TRUE(bold->bold);
    // A bold face of its own file, not the regular one marked as bold.
    EXPECT_NE(regular->path, bold->path);
    // fontconfig's substitutes for a missing family don't count.
    EXPECT_FALSE(locator.find("No Such Family Anywhere", 400, false).has_value());
}

TEST(FontCache, EqualRequestsShareOneSizedFont) {
    FontCache cache;
    Font* first = cache.font(request(u"굴림체", 12));
    ASSERT_NE(first, nullptr);
    // The same address, not just an equal font: the cache must have found the earlier one.
    EXPECT_EQ(cache.font(request(u"굴림체", 12)), first);
    EXPECT_NE(cache.font(request(u"굴림체", 13)), first);
    EXPECT_EQ(cache.font_count(), 2u);
    // Glyphs are rendered once.
    const Glyph* glyph = &first->glyph(U'A');
    EXPECT_EQ(&first->glyph(U'A'), glyph);
}

// A medium weight takes the regular file and no synthetic bold: the same face at the same size
// as the regular weight, whose glyphs it shares.
TEST(FontCache, FontsOfOneFaceAndSizeShareItsGlyphs) {
    FontCache cache;
    Font* regular = cache.font(request(u"Tahoma", 17, 400));
    Font* medium = cache.font(request(u"Tahoma", 17, 500));
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(medium, nullptr);
    // The two weights are separate fonts in the cache; only the glyphs beneath them are shared.
    EXPECT_NE(regular, medium);
    for (const char32_t c : {U'A', U'바'}) EXPECT_EQ(&regular->glyph(c), &medium->glyph(c));
    Font* bold = cache.font(request(u"Tahoma", 17, 700));
    ASSERT_NE(bold, nullptr);
    // Bold must not be served the regular glyph, so the weight has to count where the drawing
    // differs.
    EXPECT_NE(&regular->glyph(U'A'), &bold->glyph(U'A'));
}

// A font remembers where it found each glyph; a shared face whose cache started over since
// must not leave it holding a glyph that is gone.
TEST(FontCache, GlyphsStayRightWhenTheirFaceStartsOver) {
    FontCache cache;
    // Kept as a copy, because the flood of glyphs below may discard the cached one and a reference
    // would dangle.
    const Glyph before = cache.font(request(u"Tahoma", 17, 400))->glyph(U'A');
    Font* medium = cache.font(request(u"Tahoma", 17, 500));
    ASSERT_NE(medium, nullptr);
    // More glyphs of DejaVu Sans than a face keeps.
    for (char32_t c = U' '; c < U'\u2800'; ++c) medium->glyph(c);
    // The same request as at the start, so this is the font that has already looked up this letter
    // once.
    const Glyph& after = cache.font(request(u"Tahoma", 17, 400))->glyph(U'A');
    EXPECT_EQ(after.advance, before.advance);
    EXPECT_EQ(after.coverage, before.coverage);
}

TEST(FontCache, StartsOverPastItsLimit) {
    FontCache cache;
    // Each height is a new request, five more than the limit, and each must still get a font.
    for (int height = 1; height <= static_cast<int>(platform::fonts::max_fonts) + 5; ++height)
        ASSERT_NE(cache.font(request(u"Tahoma", height)), nullptr);
    EXPECT_LE(cache.font_count(), platform::fonts::max_fonts);
}

// fontconfig finds the families the fonts module does not know itself.
TEST(FontCache, FamiliesOutsideDebiansFontsComeFromFontconfig) {
    // The caller owns this configuration. The font set and the strings read from it belong to the
    // configuration, so it has to live until the search is over.
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                                       FcConfigDestroy);
    FcFontSet* installed = FcConfigGetFonts(config.get(), FcSetSystem);
    ASSERT_NE(installed, nullptr);
    std::optional<std::string> other;
    for (int i = 0; i < installed->nfont && !other; ++i) {
        FcChar8* family = nullptr;
        FcBool scalable = FcFalse;
        // The pattern calls fill their output only on a match, so both results are tested before
        // the values are used. The loop ends at the first scalable family that DebianFaces does
        // not know.
        if (FcPatternGetString(installed->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetBool(installed->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch &&
            scalable && !platform::fonts::DebianFaces::knows(reinterpret_cast<char*>(family)))
            other = reinterpret_cast<char*>(family);
    }
    // What is installed differs between machines; with no such family there is nothing to test.
    if (!other) GTEST_SKIP() << "every installed family is one of Debian's the module knows";
    FontCache cache;
    const std::u16string name(other->begin(), other->end());
    Font* found = cache.font(request(name, 30));
    // An unknown name at the same height shows what the default face looks like, for comparison.
    Font* fallback = cache.font(request(u"No Such Face", 30));
    ASSERT_NE(found, nullptr);
    ASSERT_NE(fallback, nullptr);
    const Glyph& a = found->glyph(U'A');
    const Glyph& b = fallback->glyph(U'A');
    // If the family had not been found, both fonts would have drawn the same fallback letter. One
    // difference, in shape or in advance, is enough.
    EXPECT_TRUE(a.coverage != b.coverage || a.advance != b.advance) << *other;
}

struct MetricsCase {
    std::u16string face;
    int height;
};

class FontMetricsTest : public testing::TestWithParam<MetricsCase> {};

TEST_P(FontMetricsTest, CellHeightsAreExactAndCharacterHeightsAreTheEm) {
    FontCache cache;
    Font* font = cache.font(request(GetParam().face, GetParam().height));
    ASSERT_NE(font, nullptr);
    const auto& m = font->metrics();
    EXPECT_EQ(m.ascent + m.descent, m.height);
    EXPECT_GT(m.ascent, 0);
    EXPECT_GE(m.descent, 0);
    // A positive height must be met exactly: 17 gives ascent plus descent of 17, while 100000 is
    // cut down to max_pixel_height.
    if (GetParam().height > 0) {
        // Absurd heights are drawn at the largest size kept.
        EXPECT_EQ(m.height, std::min(GetParam().height, platform::fonts::max_pixel_height));
    } else {
        // A request of -12 means an em of 12, and the cell may then measure from 12 to 18 pixels.
        const int em =
            GetParam().height == 0 ? platform::fonts::default_em_height : -GetParam().height;
        EXPECT_GE(m.height, em);
        EXPECT_LE(m.height, em * 3 / 2);
        // A capital letter is about three quarters of the em.
        const auto& h = font->glyph(U'H');
        // For an em of 17 the top of the letter must lie between 8 and 17 pixels, integer division
        // included.
        EXPECT_GE(h.top, em / 2);
        EXPECT_LE(h.top, em);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontMetricsTest,
                         testing::Values(MetricsCase{u"굴림체", 12}, MetricsCase{u"굴림체", -12},
                                         MetricsCase{u"Tahoma", 17}, MetricsCase{u"Tahoma", -17},
                                         MetricsCase{u"Tahoma", 0}, MetricsCase{u"굴림", 24},
                                         MetricsCase{u"Tahoma", 100000}));

TEST(Font, CharactersTheFaceLacksComeFromTheFallbacks) {
    FontCache cache;
    Font* latin = cache.font(request(u"Tahoma", 17));
    ASSERT_NE(latin, nullptr);
    const auto& hangul = latin->glyph(U'바');
    // More ink than ten fully covered pixels (2550), which rules out an empty glyph.
    EXPECT_GT(coverage_sum(hangul), 255 * 10);
    EXPECT_GT(hangul.advance, latin->glyph(U'a').advance);
}

TEST(Font, ControlCharactersTakeNoRoom) {
    FontCache cache;
    Font* font = cache.font(request(u"굴림체", 12));
    ASSERT_NE(font, nullptr);
    // The terminating zero is tested along with the white space: none of them may show a
    // missing-glyph box.
    for (const char32_t c : {U'\t', U'\r', U'\n', U'\0'}) {
        EXPECT_EQ(font->glyph(c).advance, 0);
        EXPECT_TRUE(font->glyph(c).coverage.empty());
    }
}

TEST(Font, MonoGlyphsAreFullyOnOrOff) {
    FontCache cache;
    Font* font = cache.font(request(u"Tahoma", 17, 400, false));
    ASSERT_NE(font, nullptr);
    // The Hangul syllable brings in a fallback face, which must follow the request for no
    // antialiasing as well.
    for (const char32_t c : {U'a', U'g', U'W', U'바'})
        for (const std::uint8_t v : font->glyph(c).coverage) EXPECT_TRUE(v == 0 || v == 255);
}

// Synthetic bold for faces without a bold file: wider strokes and one more pixel of advance.
class SyntheticBoldTest : public testing::Test {
protected:
    void SetUp() override {
        const auto file = platform::fonts::DebianFaces().find("DejaVu Sans", 400, false);
        ASSERT_TRUE(file.has_value());
        FT_Library library = nullptr;
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        // Each handle goes to its owner as soon as it exists, so a later failed ASSERT, which
        // returns early, leaks nothing.
        m_library.reset(library);
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, file->path.c_str(), file->index, &face), 0);
        m_face.reset(face);
    }
    std::unique_ptr<SizedFace> sized(long embolden_26_6) {
        // Sizes are in 26.6 fixed point, where 64 is one pixel: 14 * 64 is 14 pixels, and an
        // embolden value of 64 is one pixel.
        return SizedFace::create(FaceSize{m_face.get(), 14 * 64, true, embolden_26_6, false});
    }
    const Glyph& glyph(SizedFace& face, char32_t code) {
        // SizedFace takes glyph indices rather than characters, so the character is looked up in
        // the face first.
        return face.glyph(FT_Get_Char_Index(m_face.get(), code));
    }

    // The library is declared before the face because members are destroyed in reverse order, and
    // a face must be released while its library still exists.
    platform::fonts::FtLibrary m_library;
    platform::fonts::FtFace m_face;
};

TEST_F(SyntheticBoldTest, AddsAPixelOfAdvanceAndInk) {
    // Both are sized from the one m_face, so they differ only in the emboldening.
    const std::unique_ptr<SizedFace> regular = sized(0);
    const std::unique_ptr<SizedFace> bold = sized(64);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    for (const char32_t c : {U'V', U'e', U'r', U'-', U'1', U'.', U'0'}) {
        // The extra 1 is the embolden value of 64 expressed in whole pixels.
        EXPECT_EQ(glyph(*bold, c).advance, glyph(*regular, c).advance + 1);
        EXPECT_GT(coverage_sum(glyph(*bold, c)), coverage_sum(glyph(*regular, c)));
        // The strokes grow rightwards: the left edge stays.
        EXPECT_NEAR(glyph(*bold, c).left, glyph(*regular, c).left, 1);
    }
}

}  // namespace
