/*
 * Checks how a 32-bit resource file is parsed into a module and how resources are then found in
 * it. The bytes come from make_res or are put together by hand where a record has to lie about its
 * sizes. The valid cases cover the fields of a record, names and ordinals as keys, and the choice
 * between languages. The malformed cases expect parsing to fail as a whole, with an error that
 * names the cause.
 */
#include "platform/resources/res_file.h"

#include "byte_builder.h"
#include "res_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_view_literals;
using platform::resources::Module;
using resources_test::ByteBuilder;
using resources_test::data_of;
using resources_test::make_res;
using resources_test::record_bytes;
using resources_test::RecordParts;

// A span has no == of its own, so the data is copied into a vector that can be compared and
// printed.
std::vector<std::byte> bytes_of(std::span<const std::byte> data) {
    return {data.begin(), data.end()};
}

TEST(ResFile, NoBytesAreAnEmptyModule) {
    const auto module = Module::parse({});
    ASSERT_TRUE(module) << module.error();
    EXPECT_TRUE(module->resources().empty());
    EXPECT_FALSE(module->find(2, 1, 0));
}

TEST(ResFile, ReadsEveryFieldOfEachRecord) {
    // The first record has 3 bytes of data, so the second is found only if the parser skips the
    // padding byte between them.
    const auto bytes = make_res({
        {.type = std::uint16_t{2},
         .name = std::uint16_t{200},
         .language = 0x0412,
         .data = data_of({1, 2, 3}),
         .memory_flags = 0x0030,
         .data_version = 5,
         .version = 7,
         .characteristics = 9},
        {.type = u"AVI"sv, .name = u"LOGO"sv, .language = 0x0409, .data = data_of({4})},
    });
    const auto module = Module::parse(bytes);
    ASSERT_TRUE(module) << module.error();
    const auto resources = module->resources();
    ASSERT_EQ(resources.size(), 2u);

    EXPECT_TRUE(resources[0].type.is_ordinal());
    EXPECT_EQ(resources[0].type.ordinal(), 2);
    EXPECT_EQ(resources[0].name.ordinal(), 200);
    EXPECT_EQ(resources[0].language, 0x0412);
    EXPECT_EQ(resources[0].memory_flags, 0x0030);
    EXPECT_EQ(resources[0].data_version, 5u);
    EXPECT_EQ(resources[0].version, 7u);
    EXPECT_EQ(resources[0].characteristics, 9u);
    EXPECT_EQ(bytes_of(resources[0].data), data_of({1, 2, 3}));

    EXPECT_FALSE(resources[1].type.is_ordinal());
    EXPECT_EQ(resources[1].type.name(), u"AVI");
    EXPECT_EQ(resources[1].name.name(), u"LOGO");
    EXPECT_EQ(resources[1].language, 0x0409);
    // This record leaves the flags out, so the value is the default of RecordParts.
    EXPECT_EQ(resources[1].memory_flags, 0x1030);
    EXPECT_EQ(bytes_of(resources[1].data), data_of({4}));
}

TEST(ResFile, FindsNamesWithoutRegardToCase) {
    const auto bytes = make_res({{.type = u"AVI"sv, .name = u"LOGO"sv, .data = data_of({4})}});
    const auto module = Module::parse(bytes);
    ASSERT_TRUE(module) << module.error();
    const auto found = module->find(u"avi"sv, u"Logo"sv, 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(bytes_of(*found), data_of({4}));
    // The whole name must match, not just its beginning, and a number does not match a resource
    // that has a name.
    EXPECT_FALSE(module->find(u"avi"sv, u"LOGOS"sv, 0));
    EXPECT_FALSE(module->find(u"avi"sv, 1, 0));
}

TEST(ResFile, KeepsOrdinalsAndNamesApart) {
    const auto bytes =
        make_res({{.type = std::uint16_t{2}, .name = u"#5"sv, .data = data_of({1})}});
    const auto module = Module::parse(bytes);
    ASSERT_TRUE(module) << module.error();
    // An ordinal 5 is described as "#5" in messages. A lookup that compared such descriptions
    // would confuse it with a resource really named that way.
    EXPECT_FALSE(module->find(2, 5, 0));
    EXPECT_TRUE(module->find(2, u"#5"sv, 0));
}

TEST(ResFile, AcceptsALastRecordWithoutPadding) {
    const auto bytes =
        make_res({{.type = std::uint16_t{2}, .name = std::uint16_t{1}, .data = data_of({9})}});
    // Makes sure the input still tests what it should: 32 bytes of leading record, 32 of header
    // and 1 of data are 65, which is not a multiple of 4.
    ASSERT_NE(bytes.size() % 4, 0u);
    const auto module = Module::parse(bytes);
    ASSERT_TRUE(module) << module.error();
    ASSERT_EQ(module->resources().size(), 1u);
}

// A lookup by id and language, with the single data byte of the record it must reach: 1 for US
// English, 2 for Korean, 3 for neutral and 4 for British English.
struct LanguageCase {
    std::string name;
    WORD id;
    WORD language;
    std::uint8_t found;
};

class LanguageFallback : public testing::TestWithParam<LanguageCase> {};

// The order of the records matters. Korean comes first, so taking the first match would give 2 for
// any language, and neutral stands before US English, so a British request must pass over it to
// find its own primary language.
TEST_P(LanguageFallback, PrefersExactThenPrimaryThenNeutralThenAny) {
    // Id 1 in Korean, neutral and US English, in that order; id 2 in British English only.
    const auto bytes = make_res({
        {.type = std::uint16_t{2},
         .name = std::uint16_t{1},
         .language = 0x0412,
         .data = data_of({2})},
        {.type = std::uint16_t{2},
         .name = std::uint16_t{1},
         .language = 0x0000,
         .data = data_of({3})},
        {.type = std::uint16_t{2},
         .name = std::uint16_t{1},
         .language = 0x0409,
         .data = data_of({1})},
        {.type = std::uint16_t{2},
         .name = std::uint16_t{2},
         .language = 0x0809,
         .data = data_of({4})},
    });
    const auto module = Module::parse(bytes);
    ASSERT_TRUE(module) << module.error();
    const auto found = module->find(2, GetParam().id, GetParam().language);
    ASSERT_TRUE(found);
    EXPECT_EQ(bytes_of(*found), data_of({GetParam().found}));
}

// The low ten bits of a language id are the primary language. British 0x0809 and US 0x0409 share
// 0x09, so one can stand in for the other, and 0x0012 finds Korean 0x0412 in the same way. German
// 0x0407 shares its 0x07 with no record and gets the neutral one. Id 2 has neither a Korean nor a
// neutral record, so its only one is used.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageFallback,
                         testing::Values(LanguageCase{"ExactUsEnglish", 1, 0x0409, 1},
                                         LanguageCase{"ExactKorean", 1, 0x0412, 2},
                                         LanguageCase{"ExactNeutral", 1, 0x0000, 3},
                                         LanguageCase{"BritishFindsUsEnglish", 1, 0x0809, 1},
                                         LanguageCase{"KoreanPrimaryOnly", 1, 0x0012, 2},
                                         LanguageCase{"GermanFindsNeutral", 1, 0x0407, 3},
                                         LanguageCase{"OnlyLanguageThereIs", 2, 0x0412, 4}),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             return info.param.name;
                         });

struct MalformedCase {
    std::string name;
    std::vector<std::byte> bytes;
    std::string reason;
};

class MalformedRes : public testing::TestWithParam<MalformedCase> {};

// One bad record refuses the whole file, even when valid records come before it.
TEST_P(MalformedRes, IsRefused) {
    const auto module = Module::parse(GetParam().bytes);
    ASSERT_FALSE(module);
    EXPECT_NE(module.error().find(GetParam().reason), std::string::npos) << module.error();
}

const RecordParts bitmap_record = {
    .type = std::uint16_t{2}, .name = std::uint16_t{1}, .data = data_of({1, 2, 3, 4})};

// The empty record is exactly 32 bytes: two sizes, two ordinals and 16 bytes of fixed fields. What
// remains is a well-formed record, so only the absence of the leading one can be at fault.
std::vector<std::byte> without_leading_record() {
    auto bytes = make_res({bitmap_record});
    bytes.erase(bytes.begin(), bytes.begin() + 32);
    return bytes;
}

// Adds no padding of its own. The callers start from make_res({}), whose 32 bytes end on a 4-byte
// boundary, so the added record begins at offset 32 where the parser looks for it.
std::vector<std::byte> then(std::vector<std::byte> bytes, const ByteBuilder& more) {
    bytes.insert(bytes.end(), more.get().begin(), more.get().end());
    return bytes;
}

// The header is right at 32 bytes and two bytes of data follow, whatever size is claimed. A claim
// of 3 is therefore one byte too many.
ByteBuilder record_claiming_data(std::uint32_t size) {
    ByteBuilder record;
    record.u32(size).u32(32).u16(0xFFFF).u16(2).u16(0xFFFF).u16(1).zeros(16).bytes({1, 2});
    return record;
}

// The truncated sizes are 6 bytes where two 32-bit numbers need 8. A header of 16 has no room for
// the 16 fixed bytes after the sizes and names, and one of 64 goes past the 32 bytes that are
// there. In the last case the sizes take 8 bytes, the type 4 and ten letters 20, which makes 32
// and already passes the claimed 28, although the bytes themselves exist.
INSTANTIATE_TEST_SUITE_P(
    Malformed, MalformedRes,
    testing::Values(
        MalformedCase{"NoLeadingRecord", without_leading_record(), "leading empty record"},
        MalformedCase{"LeadingRecordWithData", record_bytes(bitmap_record).get(),
                      "leading empty record"},
        MalformedCase{"TruncatedSizes", then(make_res({}), ByteBuilder().u32(4).u16(32)),
                      "header at offset 32 is truncated"},
        MalformedCase{"HeaderTooSmall", then(make_res({}), ByteBuilder().u32(0).u32(16).zeros(8)),
                      "impossible size of 16"},
        MalformedCase{"HeaderBeyondTheEnd",
                      then(make_res({}), ByteBuilder().u32(0).u32(64).zeros(24)),
                      "impossible size of 64"},
        MalformedCase{"DataBeyondTheEnd", then(make_res({}), record_claiming_data(3)),
                      "claims 3 bytes but only 2 follow"},
        MalformedCase{
            "NameRunsPastTheHeader",
            then(make_res({}), ByteBuilder().u32(0).u32(28).u16(0xFFFF).u16(2).text(u"ABCDEFGHIJ")),
            "shorter than its type and name"}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

}  // namespace
