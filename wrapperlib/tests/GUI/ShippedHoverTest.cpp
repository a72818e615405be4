// What the shipped editor shows as the pointer goes over it on a 1280x800
// screen: the bottom toolbar's description line names the knob under the
// pointer with its value (and follows the value as the knob turns) or reads
// a button's help, and empties when the pointer leaves or a combo box's
// menu opens; the preset list lights the row under the pointer, a click
// chooses and loads a preset and the arrows step through the list, round
// from its ends, each load without a complaint in the log
// (pictures/hover-*.png).

#include <filesystem>
#include <string>
#include <vector>

#include "DeclarativeCore/IViewControlled.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"

#include "wrapperlib/tests/VST3/LogLines.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr const char* kDescription = "Toolbar_bottom_Description";
constexpr const char* kFilterType = "Filter_Type";
constexpr const char* kMidiButton = "Toolbar MIDI Button";
constexpr const char* kBrowseButton = "ToolbarPreset Browser";
constexpr const char* kResults = "PRL Body";
constexpr const char* kBank = "Hover";
constexpr float kWheelNotch = 0.5f;
const std::vector<std::string> kPresets = {"Hover One", "Hover Two", "Hover Three"};

class ShippedHoverTest : public ShippedEditorTest
{
protected:
    /// What the loads said.
    LogLines mLog{"LogInRelease 1\npreset debug\ndescription info\n"};

    std::string Description()
    {
        std::string text;
        RunOnMessageThread(
            [&]
            {
                if (auto* label = mBuilder->FindComponentByName(kDescription))
                    text = label->GetText();
            });
        return text;
    }

    /// The pointer moved to the middle of the named component, through the window.
    void Hover(const std::string& name)
    {
        RunOnMessageThread(
            [&]
            {
                auto* target = mBuilder->FindComponentByName(name);
                ASSERT_NE(target, nullptr) << name;
                mPointer->MoveTo(*target, target->getLocalBounds().getCentre());
            });
        Settle();
    }

    /// The pointer on an empty corner of the panel.
    void HoverNothing()
    {
        RunOnMessageThread([&] { mPointer->MoveTo(*mController->GetEditor().GetRootView(), {2, 2}); });
        Settle();
    }

    std::string Current() { return mController->GetPresetManager()->GetCurrentPreset().mId.mName; }

    JuceQuenmarLib::PresetBrowserResultList* Results()
    {
        return Find<JuceQuenmarLib::PresetBrowserResultList>(kResults);
    }

    /// The row of the list that shows the preset (-1: none).
    int RowOf(JuceQuenmarLib::PresetBrowserResultList& results, const std::string& preset)
    {
        int found = -1;
        RunOnMessageThread(
            [&]
            {
                const auto& rows = results.GetRows();
                for (std::size_t i = 0; i < rows.size(); ++i)
                    if (rows[i].mName == preset)
                        found = static_cast<int>(i);
            });
        return found;
    }
};

TEST_F(ShippedHoverTest, TheDescriptionLineNamesWhatThePointerIsOver)
{
    std::string name;
    RunOnMessageThread(
        [&]
        {
            auto* view = dynamic_cast<JuceQuenmarLib::DeclarativeUI::IViewControlled*>(
                mBuilder->FindComponentByName(kCutoff));
            ASSERT_NE(view, nullptr);
            name = view->GetTooltipName(-1);
        });
    ASSERT_FALSE(name.empty());

    Hover(kCutoff);
    const std::string before = Description();
    EXPECT_EQ(before.rfind(name + ": ", 0), 0u) << before;
    EXPECT_GT(before.size(), name.size() + 2) << "a value follows the name: " << before;
    Picture("hover-knob.png");

    // The line follows the knob as the wheel turns it under the pointer.
    RunOnMessageThread(
        [&]
        {
            auto* knob = mBuilder->FindComponentByName(kCutoff);
            // The first notch anchors the wheel's virtual drag, the second turns the knob.
            for (int notch = 0; notch < 2; ++notch)
                mPointer->WheelAt(*knob, knob->getLocalBounds().getCentre(), -kWheelNotch);
        });
    EXPECT_TRUE(WaitFor([&] { return Description() != before && Description().rfind(name + ": ", 0) == 0; }))
        << before << " -> " << Description();

    Hover(kMidiButton);
    EXPECT_EQ(Description(), "MIDI learn and the assigned controllers");
    Picture("hover-button.png");

    HoverNothing();
    EXPECT_TRUE(WaitFor([&] { return Description().empty(); })) << Description();
}

// A combo box's menu opens over where a tooltip would show: the click takes
// the line down, and the next knob the pointer reaches is named again.
TEST_F(ShippedHoverTest, AComboBoxClickEmptiesTheLineAndTheNextKnobIsNamedAgain)
{
    Hover(kFilterType);
    EXPECT_FALSE(Description().empty()) << "the combo box's parameter is named";
    Click(kFilterType);
    ASSERT_TRUE(WaitFor([] { return OpenMenuWindow() != nullptr; })) << "its menu opens";
    EXPECT_EQ(Description(), "");
    RunOnMessageThread([] { juce::PopupMenu::dismissAllActiveMenus(); });
    ASSERT_TRUE(WaitFor([] { return OpenMenuWindow() == nullptr; }));

    Hover(kCutoff);
    EXPECT_TRUE(WaitFor([&] { return Description().rfind("Filter Cutoff: ", 0) == 0; })) << Description();
}

TEST_F(ShippedHoverTest, ThePresetListLightsChoosesAndStepsThroughItsRows)
{
    std::vector<std::filesystem::path> files;
    for (const std::string& preset : kPresets)
        files.push_back(WritePreset(preset, kBank, false, "Me"));
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing(kResults); }));
    auto* results = Results();
    ASSERT_NE(results, nullptr);
    const int first = RowOf(*results, kPresets[0]);
    ASSERT_GE(first, 0);

    juce::Rectangle<int> bounds;
    int rowCount = 0;
    RunOnMessageThread(
        [&]
        {
            bounds = results->GetRowBounds(first);
            rowCount = static_cast<int>(results->GetRows().size());
            mPointer->MoveTo(*results, bounds.getCentre());
        });
    Settle();
    int hovered = -2;
    RunOnMessageThread([&] { hovered = results->GetHoveredRow(); });
    EXPECT_EQ(hovered, first) << "the row under the pointer is lit";
    Picture("hover-row.png");

    RunOnMessageThread([&] { mPointer->ClickAt(*results, bounds.getCentre()); });
    Settle();
    EXPECT_TRUE(WaitFor([&] { return Current() == kPresets[0]; })) << Current();

    // The arrows go where the click put the focus: down to the next row, and round from the ends.
    struct Step
    {
        bool down;
        int row;
    };
    const int last = rowCount - 1;
    const std::vector<Step> steps = {{true, (first + 1) % rowCount}, {false, first}};
    for (const Step& step : steps)
    {
        bool used = false;
        RunOnMessageThread([&] { used = step.down ? PressDownKeyWhereFocused() : PressUpKeyWhereFocused(); });
        EXPECT_TRUE(used);
        std::vector<int> selected;
        RunOnMessageThread([&] { selected = results->GetSelectedRows(); });
        EXPECT_EQ(selected, std::vector<int>{step.row}) << (step.down ? "Down" : "Up");
        std::string shown;
        RunOnMessageThread([&] { shown = results->GetRows()[static_cast<std::size_t>(step.row)].mName; });
        EXPECT_TRUE(WaitFor([&] { return Current() == shown; }))
            << "the step loads " << shown << ": " << Current();
    }
    RunOnMessageThread(
        [&]
        {
            results->SetSelectedRows({0}, true);
            PressUpKeyWhereFocused();
        });
    std::vector<int> selected;
    RunOnMessageThread([&] { selected = results->GetSelectedRows(); });
    EXPECT_EQ(selected, std::vector<int>{last}) << "Up from the first row goes round to the last";
    std::string lastName;
    RunOnMessageThread([&] { lastName = results->GetRows()[static_cast<std::size_t>(last)].mName; });
    EXPECT_TRUE(WaitFor([&] { return Current() == lastName; })) << Current() << "\n" << mLog.Text();
    Picture("hover-stepped.png");
    // Each load sets up the default macros: they name parameters the instrument has.
    EXPECT_FALSE(mLog.Contains("Can't find parameter")) << mLog.Text();

    for (const auto& file : files)
        std::filesystem::remove(file);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
