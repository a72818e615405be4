#pragma once

// The search suggestions' window fixture: the real builder makes a browser
// panel (search bar, filter lists, the active filters, the result list) and
// the suggestions panel over a browser controller and its preset database,
// shown in a window; text is typed as a user does and left to settle.
#include "BrowserWindowFixture.h"
#include "PresetBrowser/BrowserFilterRegistry.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/SearchResultDialog.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Testing
{

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 420;
inline constexpr int kZoneHeight = 30;

/// The zone words of the panel's rows from the top, as the filter rows and
/// the store's row place them.
inline std::array<const char*, kSuggestionRowCount> ZoneWords()
{
    std::array<const char*, kSuggestionRowCount> words{};
    words[static_cast<std::size_t>(kStoreSuggestions.mRow)] = kStoreSuggestions.mZone;
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        if (row.mSuggestions.mRow >= 0)
            words[static_cast<std::size_t>(row.mSuggestions.mRow)] = row.mSuggestions.mZone;
    return words;
}

/// The panel's zones and rows; `rowAttributes` are written on every row.
inline std::string Rows(const std::string& rowAttributes = "")
{
    std::string text;
    int y = 0;
    for (const char* word : ZoneWords())
    {
        text += std::string("<smartcomponent title=\"") + word + " Filter Zone\" x=\"0\" y=\"" +
                std::to_string(y) + "\" w=\"400\" h=\"30\"><smartcomponent title=\"" + word +
                " Filter Result\" x=\"4\" y=\"2\" w=\"392\" h=\"26\" " + rowAttributes +
                "/></smartcomponent>";
        y += kZoneHeight;
    }
    return text;
}

/// The GUI; `resultWidth` is the panel's "search-result-width" as written.
inline std::string Description(const std::string& resultWidth = "400", const std::string& rowAttributes = "")
{
    return R"(<components>
  <presetbrowser title="Smart_preset_browser" x="0" y="0" w="640" h="330" bg-color="0xFF141418">
    <smartsearchbarpresetbrowser title="searchbar" x="8" y="8" w="400" h="26" refresh-delay="20"/>
    <smartfilledcomponent title="List Types Filter" x="8" y="42" w="200" h="130" elem-by-row="2" item-h="28"
        padding="4" item-active-color="0xFFC07020"/>
    <smartfilledcomponent title="List Packs Filter" x="8" y="180" w="200" h="130" elem-by-row="1" item-h="28"
        padding="4" item-active-color="0xFFC07020"/>
    <activefilterscomponent title="Active Filters" x="216" y="42" w="416" h="50" elem-by-row="3" item-h="22"
        padding="3" item-bg-color="0xFF3A3A44" title-text-color="0xFFE6E6E6" border-color-active="0xFFFFC860"/>
    <label title="PRL Count" x="216" y="8" w="416" h="18" text="" text-color="0xFFE6E6E6" text-justify="l"/>
    <presetbrowserresultlist title="PRL Body" x="216" y="100" w="416" h="222" bg-active-color="0xFFC07020"
        row-height="24" font="DejaVuSans.ttf" fontsize="13" fontsize-title="13" scrollbar-width="8"
        title-color="0xFFFFFFFF" header-color="0xFFA0A0A8" bar-color="0xFF3A3A44" bg-hover-color="0xFF303038"
        text-hover-color="0xFFFFFFFF" text-active-color="0xFFFFFFFF" text-color="0xFFE6E6E6" text-color-grey="0xFFA0A0A8"/>
  </presetbrowser>
  <search-result-dialog title="SearchResultDialog" x="0" y="0" w="400" h="240" bg-color="0xFF202830" hide="1"
      item-bg-color="0xFF3A3A44" item-text-color="0xFFE6E6E6" item-text-color-active="0xFFFFC860"
      hover-color="0xFFC07020" search-result-width=")" +
           resultWidth + "\">" + Rows(rowAttributes) + R"(</search-result-dialog>
</components>)";
}

class SearchSuggestionsWindowTest : public BrowserWindowFixture
{
protected:
    /// With a `widthConstant` the GUI has the constant RESULT_WIDTH of that value.
    /// `extraPresets` are written beside the common ones.
    explicit SearchSuggestionsWindowTest(
        const std::string& resultWidth = "400", std::optional<double> widthConstant = std::nullopt,
        const std::string& rowAttributes = "",
        const std::vector<PresetDatabaseTest::FixturePreset>& extraPresets = {})
    {
        if (widthConstant)
            mRegistry.AddDoubleConstant("RESULT_WIDTH", *widthConstant, false);
        FillBrowser(true, extraPresets);
        mController->SetRequestSender([](const PresetLoadRequest&) { return true; });
        ShowWindow(Description(resultWidth, rowAttributes), kWidth, kHeight,
                   [this] { Bar().InitAfterAllGUILoaded(); });
    }

    SmartSearchBarPresetBrowser& Bar() { return Find<SmartSearchBarPresetBrowser>("searchbar"); }
    SearchResultDialog& Dialog()
    {
        SearchResultDialog* dialog = Bar().GetSuggestions();
        if (dialog == nullptr)
            throw std::runtime_error("the bar has no suggestions");
        return *dialog;
    }

    /// Types as a user does, once the bar has done what earlier keys asked,
    /// then waits until the new text has settled. JUCE tells the bar of the
    /// change with a posted message, and the bar's refresh delay starts only
    /// then: on a loaded machine both come late, so no fixed wait is enough.
    void Type(const std::string& text)
    {
        SettleBar();
        const juce::String wanted = juce::String::fromUTF8(text.c_str());
        juce::TextEditor& editor = Bar().GetEditor();
        const bool changes = editor.getText() != wanted;
        editor.setText(wanted, true);
        if (changes)
            DeclarativeUI::Testing::PumpMessagesUntil(
                [this] { return Bar().isTimerRunning(SmartSearchBar::kSearchTimer); }, kSettleLimitMs);
        SettleBar();
    }

    static constexpr int kSettleLimitMs = 20000;

    /// Waits until the bar has neither a search nor a Return pending.
    void SettleBar()
    {
        DeclarativeUI::Testing::PumpMessagesUntil(
            [this]
            {
                return !Bar().isTimerRunning(SmartSearchBar::kSearchTimer) &&
                       !Bar().isTimerRunning(SmartSearchBar::kReturnTimer);
            },
            kSettleLimitMs);
    }

    /// A key typed in the text field as the window hands it on: the bar's
    /// listener sees it first, then the editor.
    bool PressInText(int code)
    {
        const juce::KeyPress key(code);
        return Bar().keyPressed(key, &Bar().GetEditor()) || Bar().GetEditor().keyPressed(key);
    }

    /// The chips as "Category:name".
    std::vector<std::string> Chips()
    {
        std::vector<std::string> chips;
        for (const auto& chip : Dialog().GetChips())
            chips.push_back(SearchFilters::GetDisplayName(chip->GetFilter().mCategory) + ":" +
                            chip->GetFilter().mName);
        return chips;
    }
};

} // namespace Quenmar::JuceQuenmarLib::Testing
