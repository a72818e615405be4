// The preset browser of the shipped editor opened from the toolbar on a
// 1280x800 screen: every text it draws (result rows, column titles, type and
// bank tiles, the preset's information, the search's suggestions) reads at
// 9 pixels or more and sits inside its box, the search's suggestions too.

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
// Matches the preset's type, its bank and its designer.
constexpr const char* kSearchText = "e";

class ShippedBrowserTextTest : public ShippedEditorTest
{
};

TEST_F(ShippedBrowserTextTest, EveryTextReadsWholeAtNinePixelsTheSuggestionsToo)
{
    ASSERT_EQ(mScreenW, 1280) << "the test reads the browser on the usual 1280x800 screen";
    // The factory's longest bank names, which take two lines in their tiles.
    for (const char* bank : {"Voltage Garden", "Brass And Strings", "Effects And Noise"})
        WritePreset(std::string("Glass Organ ") + bank, bank, true, "Factory Designer");
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing(kBrowser); })) << "the toolbar opens the browser";
    ASSERT_TRUE(WaitFor([&] { return Showing("PRL Body"); }));

    const std::vector<ComponentReading> browser = TextsOf(kBrowser);
    const std::vector<std::string> names = ReadingNames(browser);
    // The lists, the filters and the information, not a few strays. A filter
    // list's names are drawn by its item buttons, named after the list, the
    // header's column titles by its title buttons.
    for (const std::string view : {"PRL Header", "List Types Filter", "List Packs Filter",
                                   "Preset Name Editor Caption", "Browser Types Title"})
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&view](const std::string& name)
                                {
                                    return name == view || name.rfind(view + " filters button ", 0) == 0 ||
                                           name.rfind(view + " Header Component ", 0) == 0;
                                }))
            << view << " draws no text";
    EXPECT_FALSE(TextsOf("PRL Body").empty()) << "the result list draws its rows";
    ExpectLegible(browser);

    auto* bar = Find<JuceQuenmarLib::SmartSearchBarPresetBrowser>(kSearchBar);
    auto* suggestions = Find<JuceQuenmarLib::SearchResultDialog>(kSuggestions);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(suggestions, nullptr);
    RunOnMessageThread([&] { bar->GetEditor().setText(kSearchText, true); });
    ASSERT_TRUE(WaitFor([&] { return suggestions->IsShown() && !suggestions->GetChips().empty(); }))
        << "typing shows the suggestions";
    const std::vector<ComponentReading> chips = TextsOf(kSuggestions);
    EXPECT_FALSE(chips.empty());
    ExpectLegible(chips);
    RunOnMessageThread(
        [&]
        {
            for (const auto& chip : suggestions->GetChips())
            {
                ExpectInsideEditor(chip->getScreenBounds(), chip->GetFilter().mName);
            }
        });
    Picture("browser-texts.png");
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
