/*
 * Checks the list of font families that stands in for a requested face name. The order matters:
 * the best match comes first and the general fallbacks follow, and a name without a mapping of its
 * own is tried as it stands before the default list.
 */
#include "platform/fonts/freetype/face_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::fonts::families_for;

struct MapCase {
    std::u16string face;
    std::string first;
};

class FaceMapTest : public testing::TestWithParam<MapCase> {};

TEST_P(FaceMapTest, PanelFacesMapToInstalledFamiliesAndEndWithTheFallbacks) {
    const std::vector<std::string> families = families_for(GetParam().face);
    // Even a face that maps to one of the fallbacks keeps the other one in its list.
    ASSERT_GE(families.size(), 2u);
    EXPECT_EQ(families.front(), GetParam().first);
    // Hangul and Latin stand-ins are always there for characters the face lacks.
    EXPECT_NE(std::find(families.begin(), families.end(), "NanumGothicCoding"), families.end());
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
    // A repeated family would only be searched twice for the same missing character.
    for (std::size_t i = 0; i < families.size(); ++i)
        for (std::size_t j = i + 1; j < families.size(); ++j) EXPECT_NE(families[i], families[j]);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Faces, FaceMapTest, testing::Values(
    MapCase{u"굴림체", "NanumGothicCoding"},
    MapCase{u"GulimChe", "NanumGothicCoding"},
    MapCase{u"gulimche", "NanumGothicCoding"},
    MapCase{u"굴림", "NanumGothic"},
    MapCase{u"Gulim", "NanumGothic"},
    MapCase{u"Tahoma", "DejaVu Sans"},
    MapCase{u"TAHOMA", "DejaVu Sans"},
    MapCase{u"MS Sans Serif", "DejaVu Sans"},
    MapCase{u"Arial", "Liberation Sans"},
    MapCase{u"", "DejaVu Sans"},
    MapCase{u"Some Host Face", "Some Host Face"}));
// clang-format on

TEST(FaceMap, UnknownFacesFallBackToTheDefaultFace) {
    const std::vector<std::string> unknown = families_for(u"No Such Face");
    const std::vector<std::string> tahoma = families_for(u"Tahoma");
    // The extra entry is the unknown name itself, at the front. The equal sizes also keep the
    // comparison below within both lists, as it starts one entry later in the longer one.
    ASSERT_EQ(unknown.size(), tahoma.size() + 1);
    EXPECT_TRUE(std::equal(tahoma.begin(), tahoma.end(), unknown.begin() + 1));
}

// A name that became question marks in a code page names nothing to look for.
TEST(FaceMap, ANameOfQuestionMarksIsTheDefaultFace) {
    EXPECT_EQ(families_for(u"???"), families_for(u""));
    EXPECT_EQ(families_for(u"?"), families_for(u""));
    // One real letter is enough for the name to be kept as it is.
    EXPECT_EQ(families_for(u"A?").front(), "A?");
}

}  // namespace
