#include "platform/fonts/fontconfig/fontconfig_locator.h"
#include "platform/fonts/freetype/debian_faces.h"
#include "platform/fonts/freetype/face_map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::fonts::DebianFaces;
using platform::fonts::FaceFile;
using platform::fonts::FontconfigLocator;

// Every family the face map gives for the faces the panel's programs name.
std::set<std::string> mapped_families() {
    std::set<std::string> families;
    for (const std::u16string_view face :
         {u"굴림체", u"굴림", u"돋움", u"바탕", u"Tahoma", u"Arial", u"MS Sans Serif", u"System",
          u"Courier New", u"Times New Roman"})
        for (const std::string& family : platform::fonts::families_for(face))
            families.insert(family);
    return families;
}

TEST(DebianFaces, KnowsEveryFamilyTheFaceMapNames) {
    for (const std::string& family : mapped_families())
        EXPECT_TRUE(DebianFaces::knows(family)) << family;
    EXPECT_TRUE(DebianFaces::knows("dejavu sans"));
    EXPECT_FALSE(DebianFaces::knows("Some Host Face"));
}

// Text looks as it did when fontconfig chose every face: for each weight and slant, the same
// file, and the same bold and italic that decide what is synthesised.
TEST(DebianFaces, ChoosesTheFilesFontconfigChooses) {
    DebianFaces debian;
    FontconfigLocator fontconfig;
    for (const std::string& family : mapped_families()) {
        for (const bool italic : {false, true}) {
            // fontconfig sees a weight on its own coarser scale: one answer for each point of it.
            std::map<int, std::optional<FaceFile>> answers;
            for (int weight = 100; weight <= 1000; ++weight) {
                const std::optional<FaceFile> direct = debian.find(family, weight, italic);
                const int scaled = FcWeightFromOpenType(weight);
                if (!answers.contains(scaled))
                    answers.emplace(scaled, fontconfig.find(family, weight, italic));
                const std::optional<FaceFile>& expected = answers.at(scaled);
                ASSERT_EQ(direct, expected)
                    << family << " weight " << weight << (italic ? " italic" : "") << ": "
                    << (direct ? direct->path : "none") << " instead of "
                    << (expected ? expected->path : "none");
            }
        }
    }
}

TEST(DebianFaces, FamiliesItDoesNotKnowAreNotItsToFind) {
    EXPECT_FALSE(DebianFaces().find("Some Host Face", 400, false).has_value());
}

}  // namespace
