// The macro panel of the shipped editor on a 1280x800 screen: opened from
// the MACROS section's EDIT button, a destination added by mapping mode and
// a click on a panel knob, its range set, then deleted from its row.

#include <optional>
#include <string>
#include <vector>

#include "widgets/buttons/Button.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Macros/Views/MacroContentPanel.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr const char* kPanel = "macroPanel";
constexpr const char* kContent = "Macro Content Panel";
constexpr const char* kEdit = "Macros Edit Button";
constexpr const char* kClose = "Macro Panel Close";
/// A control of the panel that no default macro drives.
constexpr const char* kTarget = "Env1_Attack";
/// The row texts are at least this many bright pixels.
constexpr int kLegibleTextPixels = 40;
constexpr float kBrightText = 0.6f;
constexpr float kWheelNotch = 0.5f;
/// A point of a row's name, left of its knobs (in the row's own units).
const juce::Point<int> kRowNamePoint(24, 23);

class ShippedMacrosTest : public ShippedEditorTest
{
protected:
    ParamMappingMgr& Mappings() { return mController->GetMappingManager(); }

    MacroContentPanel& Content()
    {
        auto* content = Find<MacroContentPanel>(kContent);
        EXPECT_NE(content, nullptr);
        return *content;
    }

    /// The texts of the rows that show, in order.
    std::vector<std::string> RowTexts()
    {
        std::vector<std::string> texts;
        RunOnMessageThread(
            [&]
            {
                MacroContentPanel& content = Content();
                for (size_t row = 0; row < content.GetRowCount(); ++row)
                    if (content.GetRowButton(row)->isVisible())
                        texts.push_back(content.GetRowButton(row)->GetMainDrawable().GetText());
            });
        return texts;
    }

    /// The row (of all the panel's rows) that shows the text, if one does.
    std::optional<size_t> RowOf(const std::string& text)
    {
        std::optional<size_t> found;
        RunOnMessageThread(
            [&]
            {
                MacroContentPanel& content = Content();
                for (size_t row = 0; row < content.GetRowCount() && !found; ++row)
                    if (content.GetRowButton(row)->isVisible() &&
                        content.GetRowButton(row)->GetMainDrawable().GetText() == text)
                        found = row;
            });
        return found;
    }

    ParamId Id(const std::string& name)
    {
        const std::optional<uint32_t> id = GetParamIdFromName(mController->GetSlotInstrument(0), name);
        EXPECT_TRUE(id.has_value()) << name;
        return MakeParamId(0, id.value_or(0));
    }

    std::string DisplayName(const std::string& name)
    {
        std::string text;
        RunOnMessageThread(
            [&] { text = Mappings().GetMappedParamDisplayName(static_cast<int32_t>(Id(name)), false); });
        return text;
    }
};

TEST_F(ShippedMacrosTest, AMacroGetsADestinationWithItsRangeAndLosesIt)
{
    Click(kEdit);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); })) << "EDIT opens the macro panel";
    ExpectInsideEditor(ScreenBounds(kPanel), "the macro panel");
    ASSERT_TRUE(Content().IsBuilt());
    const std::vector<std::string> before = RowTexts();
    const std::string name = DisplayName(kTarget);
    ASSERT_FALSE(name.empty());
    ASSERT_FALSE(RowOf(name).has_value()) << "no default macro drives " << kTarget;

    // Mapping mode, then the control clicked on the panel.
    Click(MacroContentPanel::kAddDestinationName);
    ASSERT_TRUE(Mappings().IsMappingActive()) << "ADD DESTINATION starts mapping mode";
    Picture("macro-panel-mapping.png");
    Click(kTarget);
    ASSERT_TRUE(WaitFor([&] { return RowOf(name).has_value(); })) << "the control is listed";
    EXPECT_EQ(RowTexts().size(), before.size() + 1);
    EXPECT_FALSE(Mappings().IsMappingActive()) << "one destination per mapping";
    const size_t row = *RowOf(name);
    const ParamId family = Id("__Macro1");
    int32_t target = -1;
    RunOnMessageThread([&] { Mappings().FindParamMapping(family, target, row); });
    EXPECT_EQ(target, static_cast<int32_t>(Id(kTarget))) << "the first macro drives it";

    // Its range: the wheel over the row's maximum knob lowers the top of the sweep.
    const std::string maxKnob = "Macro Max " + std::to_string(row + 1) + " Knob";
    const ParamId maxParam = Id("Macro1_MaxValue" + std::to_string(row + 1));
    const float top = mController->GetParamFloatValue(maxParam);
    RunOnMessageThread(
        [&]
        {
            auto* knob = mBuilder->FindComponentByName(maxKnob);
            ASSERT_NE(knob, nullptr);
            // The first notch anchors the wheel's virtual drag, the second turns the knob.
            for (int notch = 0; notch < 2; ++notch)
                mPointer->WheelAt(*knob, knob->getLocalBounds().getCentre(), -kWheelNotch);
        });
    EXPECT_TRUE(WaitFor([&] { return mController->GetParamFloatValue(maxParam) < top; }))
        << "the range narrows";

    const juce::Image picture = Picture("macro-panel-destination.png");
    const juce::Rectangle<int> rowArea = ScreenBounds("Macro Container " + std::to_string(row + 1));
    ExpectInsideEditor(rowArea, "the new row");
    EXPECT_GT(Count(picture, rowArea.withWidth(rowArea.getWidth() / 3),
                    [](juce::Colour c) { return c.getBrightness() > kBrightText; }),
              kLegibleTextPixels)
        << "the row's name is drawn";

    // Deleted: the row selected with a click, then the Delete key.
    Click("Macro Container " + std::to_string(row + 1), kRowNamePoint);
    RunOnMessageThread([&] { PressDeleteKey(Content()); });
    Settle();
    EXPECT_TRUE(WaitFor([&] { return !RowOf(name).has_value(); })) << "the destination is gone";
    EXPECT_EQ(RowTexts(), before);
    target = -1;
    RunOnMessageThread([&] { Mappings().FindParamMapping(family, target, row); });
    EXPECT_NE(target, static_cast<int32_t>(Id(kTarget)));

    Click(kClose);
    EXPECT_TRUE(WaitFor([&] { return !Showing(kPanel); })) << "CLOSE closes it";
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
