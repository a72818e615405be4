// The search suggestions under the browser's search bar, built by the real
// builder over a browser controller and its preset database, in a window:
// a settled text shows the types, subtypes, styles and banks that contain it
// (each category within its limit, empty rows hidden), and a chosen chip
// becomes a filter of its category and empties the text.

#include <gtest/gtest.h>

#include "error/CException.h"

#include "PresetBrowser/Views/ActiveFiltersComponent.h"
#include "SearchSuggestionsFixture.h"
#include "../SmartComponent/ServerPointer.h"

#include <algorithm>
#include <map>
#include <thread>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

TEST_F(SearchSuggestionsWindowTest, ASettledTextSuggestsTheNamesThatContainItWithinEachLimit)
{
    const struct
    {
        const char* mText;
        std::vector<std::string> mChips;
        int mZones;
    } cases[] = {
        {"PAD", {"Type:Pad", "Subtype:Warm Pad"}, 2},
        {"warm", {"Subtype:Warm Pad", "Style:Warm"}, 2},
        {"ank", {"Bank:My Bank"}, 1},
        // Pattern characters and quotes are only letters of the text; "%" is
        // no name character at all: the field drops it and searches nothing.
        {"%", {}, 0},
        {"_", {}, 0},
        {"s'", {}, 0},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mText);
        Type(each.mText);
        // A hidden panel keeps its last chips until the next suggestions.
        const std::vector<std::string> chips = Dialog().IsShown() ? Chips() : std::vector<std::string>{};
        EXPECT_EQ(chips, each.mChips);
        EXPECT_EQ(Dialog().IsShown(), each.mZones > 0);
        if (each.mZones > 0)
            EXPECT_EQ(Dialog().getHeight(), kZoneHeight * each.mZones) << "as high as the zones shown";
        if (std::string(each.mText) == "PAD")
        {
            EXPECT_TRUE(Find<DeclarativeUI::SmartComponent>("Type Filter Zone").isVisible());
            EXPECT_FALSE(Find<DeclarativeUI::SmartComponent>("Style Filter Zone").isVisible());
            SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "search_suggestions.png");
        }
    }

    // A text many names contain: each category keeps to its limit.
    Type("a");
    std::map<std::string, int> perCategory;
    for (const std::string& chip : Chips())
        ++perCategory[chip.substr(0, chip.find(':'))];
    EXPECT_EQ(perCategory["Type"], 3);
    EXPECT_EQ(perCategory["Subtype"], 2);
    EXPECT_EQ(perCategory["Style"], 2) << "only two styles contain it";
    // Two banks come back, but the second long name does not fit beside the first in the row.
    EXPECT_EQ(perCategory["Bank"], 1);

    Type("");
    EXPECT_FALSE(Dialog().IsShown()) << "an empty text closes the suggestions";
}

// The pointer over a chip draws it in the panel's hover colour; leaving it
// draws the chip's own background again.
TEST_F(SearchSuggestionsWindowTest, AChipUnderThePointerIsDrawnInTheHoverColour)
{
    Type("a");
    ASSERT_TRUE(Dialog().IsShown());
    ASSERT_GE(Dialog().GetChips().size(), 2u);
    SearchResultComponent& chip = *Dialog().GetChips()[1];
    // Above the centred text, clear of the rounded corners.
    const auto drawn = [&chip]
    { return chip.createComponentSnapshot(chip.getLocalBounds()).getPixelAt(chip.getWidth() / 2, 2); };
    EXPECT_EQ(drawn(), juce::Colour(0xFF3A3A44u)) << "its own background before";
    SendMouse(mWindow->getLocalPoint(&chip, chip.getLocalBounds().getCentre()).toFloat(), {});
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ(drawn(), juce::Colour(0xFFC07020u)) << "the hover colour under the pointer";
    ParkPointer();
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ(drawn(), juce::Colour(0xFF3A3A44u)) << "its own background again";
}

TEST_F(SearchSuggestionsWindowTest, AChipWritesItsNameInItsRowsFont)
{
    const auto firstChip = [this](const char* typeface, const std::string& file)
    {
        for (const auto& zone : Dialog().getChildren())
            for (juce::Component* row : zone->getChildren())
                if (auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(row))
                    smart->GetTextPart().SetFont(juce::Font(typeface, 14.0f, juce::Font::plain));
        Type("");
        Type("a");
        EXPECT_TRUE(Dialog().IsShown());
        if (Dialog().GetChips().empty())
            return juce::Image();
        SearchResultComponent& chip = *Dialog().GetChips().front();
        EXPECT_EQ(chip.GetTextPart().GetFont().getTypefaceName(), typeface);
        const juce::Image shot = chip.createComponentSnapshot(chip.getLocalBounds());
        SavePng(shot, file);
        return shot;
    };
    const juce::Image plain = firstChip("DejaVu Sans", "search_chip_font_plain.png");
    const juce::Image other = firstChip("Z003", "search_chip_font_other.png");
    ASSERT_TRUE(plain.isValid() && other.isValid());
    ASSERT_EQ(plain.getBounds(), other.getBounds());
    bool differ = false;
    for (int y = 0; y < plain.getHeight() && !differ; ++y)
        for (int x = 0; x < plain.getWidth() && !differ; ++x)
            differ = plain.getPixelAt(x, y) != other.getPixelAt(x, y);
    EXPECT_TRUE(differ) << "the chip's text follows its row's font";
}

// The editor's zoom: the panel, its zones and its chips take the GUI's scale,
// and every chip lies inside the panel.
TEST_F(SearchSuggestionsWindowTest, ARowChosenInTheListClosesTheSuggestions)
{
    PresetBrowser& panel = Find<PresetBrowser>("Smart_preset_browser");
    const std::pair<int, const char*> clicks[] = {{PresetBrowserResultList::kDoubleClick, "PAD"},
                                                  {PresetBrowserResultList::kClick, "warm"}};
    for (const auto& [kind, text] : clicks)
    {
        Type(text);
        ASSERT_TRUE(Dialog().IsShown());
        panel.OnRowClicked(0, kind);
        // The second click of a double click leaves everything to the first.
        EXPECT_EQ(Dialog().IsShown(), kind == PresetBrowserResultList::kDoubleClick) << kind;
    }
}

TEST_F(SearchSuggestionsWindowTest, AtEachZoomTheZonesAndChipsScaleAndStayInsideThePanel)
{
    constexpr int kDialogWidth = 400;
    DeclarativeUI::ComponentScales scales;
    mWindow->SetComponentScales(&scales);
    for (const float zoom : {1.0f, 0.6f, 0.5f})
    {
        SCOPED_TRACE(zoom);
        scales.mComponentScale = zoom;
        Type("");
        Type("a");
        ASSERT_TRUE(Dialog().IsShown());
        const int zoneHeight = juce::roundToInt(zoom * static_cast<float>(kZoneHeight));
        EXPECT_EQ(Dialog().getWidth(), juce::roundToInt(zoom * static_cast<float>(kDialogWidth)));
        EXPECT_EQ(Dialog().getHeight() % zoneHeight, 0) << Dialog().getHeight();
        const DeclarativeUI::SmartComponent& zone = Find<DeclarativeUI::SmartComponent>("Type Filter Zone");
        EXPECT_EQ(zone.getHeight(), zoneHeight);
        EXPECT_EQ(zone.getWidth(), Dialog().getWidth());
        ASSERT_FALSE(Dialog().GetChips().empty());
        for (const auto& chip : Dialog().GetChips())
        {
            const juce::Rectangle<int> inPanel = Dialog().getLocalArea(chip.get(), chip->getLocalBounds());
            EXPECT_TRUE(Dialog().getLocalBounds().contains(inPanel))
                << chip->GetFilter().mName << " at " << inPanel.toString() << " in "
                << Dialog().getLocalBounds().toString();
            EXPECT_LE(chip->getHeight(), zoneHeight) << chip->GetFilter().mName;
        }
        if (zoom == 0.6f)
            SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "search_suggestions_60.png");
    }
    Type("");
    mWindow->SetComponentScales(nullptr);
}

TEST_F(SearchSuggestionsWindowTest, AChosenChipFiltersItsCategoryAndEmptiesTheText)
{
    Type("pad");
    ASSERT_EQ(Chips(), (std::vector<std::string>{"Type:Pad", "Subtype:Warm Pad"}));
    // A click on the chip, through the window.
    SearchResultComponent& chip = *Dialog().GetChips().front();
    const juce::Point<float> centre =
        mWindow->getLocalPoint(&chip, chip.getLocalBounds().getCentre()).toFloat();
    for (const auto mods : {juce::ModifierKeys(), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                            juce::ModifierKeys()})
        SendPeerMouse(mDesktop, centre, mods, mTime += 50);
    DeclarativeUI::Testing::PumpMessages(100);
    EXPECT_EQ(mController->GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Pad"});
    EXPECT_EQ(Bar().GetSearchText(), "");
    EXPECT_FALSE(Dialog().IsShown());
    std::vector<std::string> listed;
    for (const PresetResultRow& row : mController->GetModel().GetResultRows())
        listed.push_back(row.mId.mName);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Basalt Pad", "Flux's Pad"}));

    // The same suggestion again shows as active, and choosing it takes the filter away.
    Type("pad");
    ASSERT_FALSE(Dialog().GetChips().empty());
    EXPECT_EQ(Dialog().GetChips().front()->GetTextColour(), juce::Colour(0xFFFFC860u));
    EXPECT_EQ(Dialog().GetChips().back()->GetTextColour(), juce::Colour(0xFFE6E6E6u));
    ASSERT_TRUE(Dialog().ApplySuggestion(0));
    EXPECT_TRUE(mController->GetTypesFilter().GetSelectedNames().empty());
    EXPECT_FALSE(Dialog().ApplySuggestion(5)) << "no such chip";
}

// A page that clears the filters, and "ClearAllFilters", take the cleared
// filters' chips off the strip: no suggestion shows as active any more.
TEST_F(SearchSuggestionsWindowTest, ClearedFiltersLeaveNoChipOnTheStripOrInTheSuggestions)
{
    PresetBrowser& panel = Find<PresetBrowser>("Smart_preset_browser");
    const auto callSlot = [&panel](const char* name)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(panel.GetSlot(name, entry)) << name;
        (*boost::any_cast<std::function<void()>>(&entry.mValue))();
    };
    const juce::Colour inactive(0xFFE6E6E6u);
    for (const char* clearing : {"SetLikedMode", "ClearAllFilters"})
    {
        SCOPED_TRACE(clearing);
        callSlot("SetHomeMode");
        Type("pad");
        ASSERT_TRUE(Dialog().ApplySuggestion(0));
        ASSERT_EQ(mController->GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Pad"});
        ASSERT_EQ(Find<ActiveFiltersComponent>("Active Filters").GetNames(), std::vector<std::string>{"Pad"});

        callSlot(clearing);
        EXPECT_TRUE(mController->GetTypesFilter().GetSelectedNames().empty());
        EXPECT_TRUE(Find<ActiveFiltersComponent>("Active Filters").GetNames().empty());
        Snapshot(std::string("active_filters_after_") + clearing + ".png");
        Type("pad");
        ASSERT_FALSE(Dialog().GetChips().empty());
        EXPECT_EQ(Dialog().GetChips().front()->GetTextColour(), inactive) << "Pad is no filter any more";
        Bar().ClearSearch();
        SettleBar();
    }
}

TEST_F(SearchSuggestionsWindowTest, TheArrowKeysChooseAChipAndReturnAppliesIt)
{
    Type("a");
    const std::vector<std::string> chips = Chips();
    ASSERT_GE(chips.size(), 6u);
    const auto firstOf = [&chips](const std::string& category) -> int
    {
        for (std::size_t i = 0; i < chips.size(); ++i)
            if (chips[i].rfind(category + ":", 0) == 0)
                return static_cast<int>(i);
        return -1;
    };
    const auto press = [this](int key) { PressInText(key); };
    const struct
    {
        int mKey;
        int mHighlight; // -1: none
    } steps[] = {
        {juce::KeyPress::downKey, 0},
        {juce::KeyPress::rightKey, 1},
        {juce::KeyPress::leftKey, 0},
        {juce::KeyPress::leftKey, 0}, // stops at the first chip
        {juce::KeyPress::downKey, firstOf("Subtype")},
        {juce::KeyPress::downKey, firstOf("Style")},
        {juce::KeyPress::upKey, firstOf("Subtype")},
        {juce::KeyPress::upKey, 0},
        {juce::KeyPress::upKey, -1}, // back to the text
    };
    for (const auto& step : steps)
    {
        press(step.mKey);
        const std::optional<std::size_t>& highlight = Dialog().GetHighlight();
        EXPECT_EQ(highlight ? static_cast<int>(*highlight) : -1, step.mHighlight) << step.mKey;
    }
    EXPECT_FALSE(Dialog().IsShown()) << "back in the text, the suggestions close";
    // A click in the text shows them again, and Down chooses the first chip.
    Click(Bar().GetEditor());
    ASSERT_TRUE(Dialog().IsShown());
    press(juce::KeyPress::downKey);
    ASSERT_EQ(Dialog().GetHighlight(), std::optional<std::size_t>(0));
    EXPECT_EQ(Dialog().GetChips()[0]->GetTextColour(), juce::Colour(0xFFE6E6E6u));
    press(juce::KeyPress::returnKey);
    const std::string type = chips[0].substr(chips[0].find(':') + 1);
    EXPECT_EQ(mController->GetTypesFilter().GetSelectedNames(), std::vector<std::string>{type});
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(Bar().GetSearchText(), "");

    Type("pad");
    ASSERT_TRUE(Dialog().IsShown());
    press(juce::KeyPress::escapeKey);
    EXPECT_FALSE(Dialog().IsShown()) << "Escape closes the suggestions";
}

/// A GUI that writes the panel's width with one of its constants.
class ConstantWidthSuggestionsTest : public SearchSuggestionsWindowTest
{
protected:
    ConstantWidthSuggestionsTest() : SearchSuggestionsWindowTest("RESULT_WIDTH - 40", 400.0) {}
};

// The width is read as the builder reads numbers, over the GUI's constants;
// the suggestions then take it instead of the search bar's.
TEST_F(ConstantWidthSuggestionsTest, TheWidthIsAnExpressionOverTheGuisConstants)
{
    Type("PAD");
    ASSERT_TRUE(Dialog().IsShown());
    EXPECT_EQ(Dialog().getWidth(), 360);
    EXPECT_NE(Dialog().getWidth(), Bar().getWidth());
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()),
            "search_suggestions_constant_width.png");
}

/// A GUI whose suggestion rows are given a fill of their own.
class FilledRowsSuggestionsTest : public SearchSuggestionsWindowTest
{
protected:
    FilledRowsSuggestionsTest() : SearchSuggestionsWindowTest("400", std::nullopt, R"(bg-color="0xFF00FF00")")
    {
    }
};

// The chips carry the colours: beside its chips a row shows the panel's own
// background, not a fill of its own.
TEST_F(FilledRowsSuggestionsTest, TheRowsDrawNoFillBehindTheirChips)
{
    Type("PAD");
    ASSERT_TRUE(Dialog().IsShown());
    auto& row = Find<DeclarativeUI::SmartComponent>("Type Filter Result");
    ASSERT_TRUE(row.isShowing());
    ASSERT_FALSE(Dialog().GetChips().empty());
    const SearchResultComponent& chip = *Dialog().GetChips().front();
    ASSERT_EQ(chip.getParentComponent(), &row);
    // Right of the row's only chip, halfway down the row.
    const juce::Point<int> beside = Dialog().getLocalPoint(
        &row, juce::Point<int>((chip.getRight() + row.getWidth()) / 2, row.getHeight() / 2));
    // A pointer left over the chip by an earlier case would draw it hovered.
    ParkPointer();
    DeclarativeUI::Testing::PumpMessages(20);
    const juce::Image shot = Dialog().createComponentSnapshot(Dialog().getLocalBounds());
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "search_suggestions_row_fill.png");
    EXPECT_EQ(shot.getPixelAt(beside.x, beside.y), juce::Colour(0xFF202830u)) << "the panel's background";
    // Above the chip's centred text, clear of its rounded corners.
    const juce::Point<int> onChip = Dialog().getLocalPoint(&chip, juce::Point<int>(chip.getWidth() / 2, 2));
    EXPECT_EQ(shot.getPixelAt(onChip.x, onChip.y), juce::Colour(0xFF3A3A44u)) << "the chip's own background";
}

/// A browser whose GUI holds `panel` where the suggestions panel should be.
class SearchBarPanelCheckTest : public BrowserWindowFixture
{
protected:
    void ExpectRefused(const std::string& panel)
    {
        FillBrowser(true);
        ShowWindow(R"(<components>
  <presetbrowser title="Smart_preset_browser" x="0" y="0" w="640" h="330">
    <smartsearchbarpresetbrowser title="searchbar" x="8" y="8" w="400" h="26"/>
    <presetbrowserresultlist title="PRL Body" x="216" y="100" w="416" h="222"
      row-height="24" font="DejaVuSans.ttf" fontsize="13" fontsize-title="13" scrollbar-width="8"
      title-color="0xFFFFFFFF" header-color="0xFFA0A0A8" bar-color="0xFF3A3A44" bg-hover-color="0xFF303038"
      bg-active-color="0xFFC07020" text-hover-color="0xFFFFFFFF" text-active-color="0xFFFFFFFF"
      text-color="0xFFE6E6E6" text-color-grey="0xFFA0A0A8"/>
  </presetbrowser>)" + panel +
                       "</components>",
                   kWidth, kHeight);
        SmartSearchBarPresetBrowser& bar = Find<SmartSearchBarPresetBrowser>("searchbar");
        EXPECT_THROW(bar.InitAfterAllGUILoaded(), CException);
        EXPECT_EQ(bar.GetSuggestions(), nullptr);
    }
};

TEST_F(SearchBarPanelCheckTest, AFinishedGuiWithoutTheSuggestionsPanelIsRefused)
{
    ExpectRefused("");
}

TEST_F(SearchBarPanelCheckTest, AComponentOfAnotherClassIsNoSuggestionsPanel)
{
    ExpectRefused(R"(<smartcomponent title="SearchResultDialog" x="0" y="0" w="10" h="10"/>)");
}

TEST(SearchFilterRecords, UnknownCategoriesAreRefused)
{
    EXPECT_EQ(SearchFilters::GetDisplayName(SearchFilters::eStorePreset), "Store (Preset)");
    EXPECT_THROW(SearchFilters::GetDisplayName(static_cast<SearchFilters::FiltersCategories>(9)),
                 std::runtime_error);
    EXPECT_THROW(SearchFilter(static_cast<SearchFilters::FiltersCategories>(9), "x"), std::runtime_error);
    // The store's categories have no store here: applying them changes nothing.
    EXPECT_NO_THROW(SearchFilter(SearchFilters::eStoreBank, "x").Apply(nullptr));
}

/// A GUI over presets whose bank and style names hold single quotes.
class QuotedNamesSuggestionsTest : public SearchSuggestionsWindowTest
{
protected:
    QuotedNamesSuggestionsTest()
        : SearchSuggestionsWindowTest(
              "400", std::nullopt, "",
              {{"Ivo's Garden", "Quartz Pluck", "Pluck", "Plucked", "Me", false, {"Rock'n'Roll"}, ""}})
    {
    }

    std::vector<std::string> Listed()
    {
        std::vector<std::string> listed;
        for (const PresetResultRow& row : mController->GetModel().GetResultRows())
            listed.push_back(row.mId.mName);
        std::sort(listed.begin(), listed.end());
        return listed;
    }
};

// A quote typed is a letter like any other: it finds the names that hold it,
// two quotes find only two in a row, and a chosen quoted name filters the presets.
TEST_F(QuotedNamesSuggestionsTest, AQuoteInTheTextFindsTheNamesThatHoldOne)
{
    const struct
    {
        const char* mText;
        std::vector<std::string> mChips;
    } cases[] = {
        {"o's", {"Bank:Ivo's Garden"}},
        {"'N'", {"Style:Rock'n'Roll"}},
        {"'", {"Style:Rock'n'Roll", "Bank:Ivo's Garden"}},
        {"''", {}},
        {"'s g", {"Bank:Ivo's Garden"}},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mText);
        Type(each.mText);
        EXPECT_EQ(Dialog().IsShown() ? Chips() : std::vector<std::string>{}, each.mChips);
    }

    const struct
    {
        const char* mText;
        std::string mChip;
    } chosen[] = {
        {"rock'", "Style:Rock'n'Roll"},
        {"ivo'", "Bank:Ivo's Garden"},
    };
    for (const auto& each : chosen)
    {
        SCOPED_TRACE(each.mText);
        Bar().ClearSearch();
        mController->ClearFilters(true);
        Type(each.mText);
        ASSERT_EQ(Chips(), std::vector<std::string>{each.mChip});
        ASSERT_TRUE(Dialog().ApplySuggestion(0));
        DeclarativeUI::Testing::PumpMessages(50);
        EXPECT_EQ(Listed(), std::vector<std::string>{"Quartz Pluck"});
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
