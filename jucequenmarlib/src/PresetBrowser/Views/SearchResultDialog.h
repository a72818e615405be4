#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DeclarativeUI/SmartComponent.h"
#include "PresetBrowser/Views/SearchFilter.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class PresetBrowserController;

/// One suggestion of the search panel: a chip with the suggested name that
/// applies its filter when clicked.
class SearchResultComponent : public DeclarativeUI::SmartComponent
{
public:
    SearchResultComponent(SearchFilter filter, std::size_t index, std::function<void(std::size_t)> chosen);

    const SearchFilter& GetFilter() const { return mFilter; }
    std::size_t GetIndex() const { return mIndex; }
    void SetColours(juce::Colour background, juce::Colour text);
    juce::Colour GetTextColour() const { return mText; }

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    SearchFilter mFilter;
    std::size_t mIndex;
    std::function<void(std::size_t)> mChosen;
    juce::Colour mBackground;
    juce::Colour mText;
};

/// The panel of search suggestions under the browser's search bar (tag
/// "search-result-dialog", shared as "SearchResultDialog"): one row per
/// filter category, each with a few chips naming types, subtypes, styles and
/// banks of visible presets that contain the typed text. A chip applies its
/// filter; a row without chips is hidden with its zone. Message thread only.
class SearchResultDialog : public DeclarativeUI::SmartComponent
{
public:
    static constexpr std::size_t kRowCount = 8;
    static constexpr const char* kSharedName = "SearchResultDialog";

    SearchResultDialog(const std::string& name, PresetBrowserController& controller);
    ~SearchResultDialog() override;

    /// std::runtime_error "The preset Browser Controller hasn't been created yet" without one.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    /// Replaces the chips with the suggestions for `text`, placed at (x, y)
    /// with the bar's width (unless "search-result-width" is given); shows
    /// the panel when any suggestion fits, else hides it.
    void UpdateSuggestions(const std::string& text, int x, int y, int barWidth);
    void Hide() override;
    bool IsShown() const { return mShown; }

    /// Applies the chip's filter, hides the panel and tells the applied
    /// callback (the search bar empties itself). False for no such chip.
    bool ApplySuggestion(std::size_t index);
    void SetAppliedCallback(std::function<void()> applied) { mApplied = std::move(applied); }

    const std::vector<std::unique_ptr<SearchResultComponent>>& GetChips() const { return mChips; }

    /// The keyboard's moves between the chips while the panel shows.
    enum class Step
    {
        eRight,
        eLeft,
        eDown,
        eUp,
    };
    /// Moves the highlight; false when Up leaves the panel (the highlight is
    /// cleared: the text field has the keys again) or nothing is shown.
    bool MoveHighlight(Step step);
    const std::optional<std::size_t>& GetHighlight() const { return mHighlight; }
    /// Applies the highlighted chip; false without one.
    bool ApplyHighlighted();
    /// The row of a category's chips.
    static std::size_t RowOf(SearchFilters::FiltersCategories category);

private:
    /// The names of one category that contain the text, at most `limit`.
    std::vector<std::string> QueryNames(SearchFilters::FiltersCategories category, const std::string& text,
                                        int limit) const;
    bool PlaceChip(std::unique_ptr<SearchResultComponent> chip);
    void RefreshColours();
    void ClearChips();
    std::size_t RowOfChip(std::size_t index) const;
    /// The first chip of the nearest row after (or before) `row` that holds chips.
    std::optional<std::size_t> FirstChipOfRow(std::size_t row, bool after) const;

    PresetBrowserController& mController;
    std::array<DeclarativeUI::SmartComponent*, kRowCount> mRows{};
    std::array<DeclarativeUI::SmartComponent*, kRowCount> mZones{};
    std::vector<std::unique_ptr<SearchResultComponent>> mChips;
    std::optional<std::size_t> mHighlight;
    std::function<void()> mApplied;
    bool mShown = false;
    int mShownZones = 0;
    /// The zones' size as the GUI description gives it, kept while the panel resizes.
    juce::Rectangle<int> mZoneSize;
    int mWidth = 0;
    juce::Colour mItemBackground;
    juce::Colour mItemText;
    juce::Colour mActiveItemText;
    juce::Colour mHoverBackground;
};

} // namespace Quenmar::JuceQuenmarLib
