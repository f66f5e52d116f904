#include "platform/devices/device_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::devices::canonical_device_name;
using platform::devices::is_device_name;

struct NameCase {
    std::u16string name;
    bool is_device;
};

class DeviceNames : public testing::TestWithParam<NameCase> {};

TEST_P(DeviceNames, AreThreeLettersADigitAndAColon) {
    EXPECT_EQ(is_device_name(GetParam().name), GetParam().is_device);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceNames,
                         testing::Values(NameCase{u"ICF1:", true}, NameCase{u"icf1:", true},
                                         NameCase{u"HtM9:", true}, NameCase{u"COM0:", true},
                                         NameCase{u"ICF1", false}, NameCase{u"ICF12:", false},
                                         NameCase{u"IC1:", false}, NameCase{u"ICFA:", false},
                                         NameCase{u"1CF1:", false}, NameCase{u"I_F1:", false},
                                         NameCase{u"\\ICF1:", false}, NameCase{u"ICF1:\\", false},
                                         NameCase{u"", false}, NameCase{u"\u00C4CF1:", false},
                                         NameCase{u"ICF\u0661:", false},
                                         NameCase{u"Flash Disk", false}));

TEST(DeviceNames, CanonicalFormHasUpperCaseLetters) {
    EXPECT_EQ(canonical_device_name(u"icf1:"), u"ICF1:");
    EXPECT_EQ(canonical_device_name(u"hTm2:"), u"HTM2:");
    EXPECT_EQ(canonical_device_name(u"ICF1:"), u"ICF1:");
}

}  // namespace
