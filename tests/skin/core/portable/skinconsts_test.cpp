// The constants of the skinning units and the small rules of their set-up.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "skin/core/portable/skinconsts.h"

namespace kova::skin {
namespace {

TEST(SkinConsts, ControlKindsTheirPropertiesAndDefaultClasses) {
    EXPECT_STREQ(kThirdKinds[0].Name, "Edit");
    EXPECT_STREQ(kThirdKinds[1].Name, "Button");
    EXPECT_STREQ(kThirdKinds[19].Name, "UpDownBtn");
    EXPECT_STREQ(kThirdKinds[19].Property, "ThirdUpDown");
    std::set<std::string> names, properties;
    for (int i = 0; i < kThirdKindCount; ++i) {
        names.insert(kThirdKinds[i].Name);
        properties.insert(kThirdKinds[i].Property);
        // Only buttons have a default class.
        EXPECT_STREQ(kThirdKinds[i].Defaults, i == 1 ? "TButton" : "") << kThirdKinds[i].Name;
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kThirdKindCount));
    EXPECT_EQ(properties.size(), static_cast<std::size_t>(kThirdKindCount));
}

TEST(SkinConsts, TextIdsAreUniqueAndAscending) {
    ASSERT_GT(kSkinTextCount, 0u);
    for (std::size_t i = 1; i < kSkinTextCount; ++i) EXPECT_LT(kSkinTexts[i - 1].Id, kSkinTexts[i].Id) << i;
    EXPECT_EQ(kSkinTexts[0].Id, s_Create);
    EXPECT_STREQ(kSkinTexts[kSkinTextCount - 1].Text, "OK");
}

TEST(SkinConsts, Switches) {
    EXPECT_TRUE(HasSwitch({"x.skn", "/ACVER"}, "/acver"));
    EXPECT_TRUE(HasSwitch({"/AcVer"}, "/acver"));
    EXPECT_FALSE(HasSwitch({"/acver2", "acver", "-acver"}, "/acver"));
    EXPECT_FALSE(HasSwitch({}, "/acver"));
}

}  // namespace
}  // namespace kova::skin
