// The shipped editor's small boxes as a musician reads them, at the zoom
// steps a 1280x800 screen shows whole (60 % and 50 %):
// the search's suggestion chips leave the preset count and the result
// list's header in sight.

#include <algorithm>
#include <string>
#include <vector>

#include "PresetBrowser/Views/SearchResultDialog.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr const char* kBrowseButton = "ToolbarPreset Browser";
constexpr const char* kBrowser = "Smart_preset_browser";
constexpr const char* kSearchBar = "searchbar";
constexpr const char* kSuggestions = "SearchResultDialog";
constexpr const char* kResults = "PRL Body";
// Where the panel's texts read 9 px: the largest step a 1280x800 screen shows whole.
constexpr const char* kLegibleStep = "60%";
const std::vector<std::string> kSteps = {"60%", "50%"};

class ShippedChipsTest : public ShippedEditorTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShippedEditorTest::SetUp());
        mOpeningStep = mBuilder->GetCurrentResolution();
    }

    /// The editor keeps its zoom step for the next one it opens: the step it opened at is put back.
    void TearDown() override
    {
        if (mBuilder != nullptr && !mOpeningStep.empty())
            ZoomTo(mOpeningStep);
        ShippedEditorTest::TearDown();
    }

    /// The zoom step, once the editor has laid itself out at it.
    void ZoomTo(const std::string& step)
    {
        RunOnMessageThread([&] { mBuilder->SetResolution(step); });
        ASSERT_TRUE(WaitFor([&] { return mBuilder->GetCurrentResolution() == step; })) << step;
        Settle();
        // The pictures take the editor's size at the step.
        ASSERT_EQ(mView->getSize(&mSize), Steinberg::kResultTrue);
    }

    void OpenBrowser()
    {
        // Names that the search's "e" finds in every row it fills: types, styles and banks.
        for (const char* bank : {"Voltage Garden", "Brass And Strings", "Effects And Noise"})
            WritePreset(std::string("Glass ") + bank, bank, true, "Factory Designer");
        Click(kBrowseButton);
        ASSERT_TRUE(WaitFor([&] { return Showing(kBrowser); })) << "the toolbar opens the browser";
        ASSERT_TRUE(WaitFor([&] { return Showing(kResults); }));
    }

    std::string mOpeningStep;
};

TEST_F(ShippedChipsTest, TheSuggestionsLeaveThePresetCountAndTheListsHeaderInSight)
{
    ASSERT_EQ(mScreenW, 1280) << "the test reads the editor on the usual 1280x800 screen";
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* bar = Find<JuceQuenmarLib::SmartSearchBarPresetBrowser>(kSearchBar);
    auto* suggestions = Find<JuceQuenmarLib::SearchResultDialog>(kSuggestions);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(suggestions, nullptr);
    for (const std::string& step : kSteps)
    {
        SCOPED_TRACE(step);
        ASSERT_NO_FATAL_FAILURE(ZoomTo(step));
        // A new layout closes the suggestions: the musician types again.
        RunOnMessageThread([&] { bar->GetEditor().setText("", true); });
        RunOnMessageThread([&] { bar->GetEditor().setText("e", true); });
        ASSERT_TRUE(WaitFor([&] { return suggestions->IsShown() && !suggestions->GetChips().empty(); }))
            << "typing shows the suggestions";
        if (step == kLegibleStep)
            Picture("suggestions-60.png");
        const juce::Rectangle<int> field = ScreenBounds(kSearchBar);
        const juce::Rectangle<int> panel = ScreenBounds(kSuggestions);
        EXPECT_EQ(panel.getX(), field.getX()) << "the suggestions open under the bar";
        EXPECT_EQ(panel.getY(), field.getBottom()) << "the suggestions open under the bar";
        for (const char* kept : {"PRL Count", "PRL Header", "PRL Header Favorites Button"})
        {
            const juce::Rectangle<int> area = ScreenBounds(kept);
            ASSERT_FALSE(area.isEmpty()) << kept;
            EXPECT_FALSE(panel.intersects(area)) << "the suggestions at " << panel.toString() << " cover "
                                                 << kept << " at " << area.toString();
        }
        RunOnMessageThread(
            [&]
            {
                for (const auto& chip : suggestions->GetChips())
                {
                    const juce::Rectangle<int> chipArea = chip->getScreenBounds();
                    EXPECT_TRUE(panel.contains(chipArea))
                        << chip->GetFilter().mName << " at " << chipArea.toString() << " leaves the panel at "
                        << panel.toString();
                    // What shows of the chip, its name whole inside it.
                    EXPECT_TRUE(chip->getParentComponent()->getScreenBounds().contains(chipArea))
                        << chip->GetFilter().mName << " leaves its row";
                }
            });
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
