#include "MultiColumnBrowser/MCBItemLooks.h"
#include "MCBTestFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

using namespace Testing;
using namespace MCBItemLooks;

TEST(MCBItemLooks, ConversionFileKeepsFirstMappingsOfFullLines)
{
    TempFolder folder;
    const auto path =
        folder.Add("conv.txt", "bass lead;bass;lead-icon\r\nonly;two\n;x;y\nbass lead;other;other\n"
                               "keys;;\npad;pads;pad-icon;extra\n");
    Conversion conversion;
    EXPECT_TRUE(ReadConversion(path.string(), conversion));
    EXPECT_EQ(conversion.mImageNames,
              (std::map<std::string, std::string>{{"bass lead", "bass"}, {"pad", "pads"}}));
    EXPECT_EQ(conversion.mIconNames.at("bass lead"), "lead-icon");
    EXPECT_EQ(conversion.mIconNames.count("keys"), 0u); // "keys;;" has two fields
    Conversion missing;
    EXPECT_TRUE(ReadConversion((folder.Path() / "missing.txt").string(), missing));
    EXPECT_TRUE(missing.mImageNames.empty());
}

TEST(MCBItemLooks, ImagesComeFromTheKeyOrItsConversion)
{
    const std::set<std::string> onDisk = {"F/bass lead_off.png", "F/bass lead_on.png",
                                          "F/bass_off.png",      "F/bass_on.png",
                                          "F/bass_hover_on.png", "F/bass_pre_selected.png"};
    const auto loads = [&](const std::string& path) { return onDisk.count(path) > 0; };
    const std::string key = Key("Bass Lead");
    EXPECT_EQ(key, "bass lead");
    // No hover or pre-selected images: they fall back to off and on.
    EXPECT_EQ(ChooseImages("F", ".png", key, {}, loads),
              (std::map<std::string, std::string>{{"img-off", "F/bass lead_off.png"},
                                                  {"img-hover-off", "F/bass lead_off.png"},
                                                  {"img-on", "F/bass lead_on.png"},
                                                  {"img-hover-on", "F/bass lead_on.png"},
                                                  {"img-pre-selected", "F/bass lead_on.png"}}));
    Conversion conversion;
    conversion.mImageNames[key] = "bass";
    const auto images = ChooseImages("F", ".png", key, conversion, loads);
    EXPECT_EQ(images.at("img-hover-on"), "F/bass_hover_on.png");
    EXPECT_EQ(images.at("img-pre-selected"), "F/bass_pre_selected.png");
    // An image that does not load is not set.
    EXPECT_TRUE(ChooseImages("F", ".png", "nothing", {}, loads).empty());
}

TEST(MCBItemLooks, IconNames)
{
    Conversion conversion;
    conversion.mIconNames = {{"bass lead", "lead-icon"}, {"keys", ""}};
    struct Case
    {
        const char* mKey;
        bool mDefault;
        bool mFactory;
        const char* mExpected;
    };
    for (const Case& c : {Case{"bass lead", true, true, "lead-icon"}, Case{"keys", true, true, "keys"},
                          Case{"pad", true, true, "quenmar"}, Case{"pad", false, true, "pad"},
                          Case{"pad", true, false, "pad"}})
        EXPECT_EQ(ChooseIconName(c.mKey, conversion, c.mDefault, c.mFactory), c.mExpected) << c.mKey;
}

TEST(MCBItemLooks, RowsAreLaidOutByLineAndSeparator)
{
    // Row 4 of three per line, template 40 x 20, separator 4 x 2: x 44, y 22.
    const Bounds row = LayoutRow({0, 0, 40, 20}, 1.0f, 4, 3, 4.0f, 2.0f);
    EXPECT_EQ(row.mX, 44);
    EXPECT_EQ(row.mY, 22);
    EXPECT_EQ(row.mWidth, 40);
    EXPECT_EQ(row.mHeight, 20);
    const Bounds single = LayoutRow({5, 0, 40, 20}, 2.0f, 3, 1, 0.0f, 1.0f);
    EXPECT_EQ(single.mX, 10);
    EXPECT_EQ(single.mY, 123); // 3 x 40 + 3 x 1
    EXPECT_EQ(LayoutRow({0, 0, 40, 20}, 1.0f, 0, 1, 0.0f, 5.0f).mY, 0);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
