#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DeclarativeUI/SmartComponent.h"
#include "PresetBrowser/BrowserFilterRegistry.h"
#include "PresetBrowser/Views/SearchFilter.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class PresetBrowserController;
class SearchResultDialog;
class SmartSearchBarPresetBrowser;

/// One suggestion of the search panel: a chip with the suggested name that
/// applies its filter when clicked or, holding the keyboard focus, on Return
/// (or a screen reader's press); its other keys are the panel's.
class SearchResultComponent : public DeclarativeUI::SmartComponent
{
public:
    /// A button to screen readers, read by its title, pressed as Return.
    class SearchResultComponentAH : public SmartComponentAH
    {
    public:
        explicit SearchResultComponentAH(SearchResultComponent& chip);
    };

    SearchResultComponent(SearchFilter filter, std::size_t index, SearchResultDialog& panel);

    const SearchFilter& GetFilter() const { return mFilter; }
    std::size_t GetIndex() const { return mIndex; }
    void SetColours(juce::Colour background, juce::Colour text);
    juce::Colour GetTextColour() const { return mText; }
    juce::Colour GetBackgroundColour() const { return mBackground; }
    /// Drawn as the background while the pointer is over the chip; transparent: none.
    void SetHoverColour(juce::Colour hover) { mHover = hover; }

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    SearchFilter mFilter;
    std::size_t mIndex;
    SearchResultDialog& mPanel;
    juce::Colour mBackground;
    juce::Colour mText;
    juce::Colour mHover;
};

/// The panel of search suggestions under the browser's search bar (tag
/// "search-result-dialog", shared as "SearchResultDialog"): the rows the
/// filter rows' suggestions name (and the sound store's), each with a few
/// chips naming the names of visible presets that contain the typed text,
/// for the filters whose names are queried. A chip applies its
/// filter; a row without chips is hidden with its zone. Message thread only.
class SearchResultDialog : public DeclarativeUI::SmartComponent
{
public:
    static constexpr std::size_t kRowCount = kSuggestionRowCount;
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

    /// The search bar's ApplySuggestion: the chip's filter in force, the
    /// text emptied. False for no such chip, or without a search bar.
    bool ApplySuggestion(std::size_t index);
    /// The bar the chips and the keys report to (null: none).
    void SetSearchBar(SmartSearchBarPresetBrowser* bar) { mSearchBar = bar; }
    SmartSearchBarPresetBrowser* GetSearchBar() const { return mSearchBar; }
    PresetBrowserController& GetController() const { return mController; }
    /// The accessible title of a chip of that row for that name.
    static std::string ChipAccessibilityTitle(std::size_t row, const std::string& name);

    const std::vector<std::unique_ptr<SearchResultComponent>>& GetChips() const { return mChips; }

    /// The keyboard's moves between the chips while the panel shows.
    enum class Step
    {
        eRight,
        eLeft,
        eDown,
        eUp,
    };
    /// Moves the highlight and gives the highlighted chip the keyboard focus;
    /// false when Up leaves the panel (the highlight is cleared and the text
    /// field has the focus again, which closes the panel) or nothing is shown.
    bool MoveHighlight(Step step);
    const std::optional<std::size_t>& GetHighlight() const { return mHighlight; }
    /// No chip highlighted, the colours shown so.
    void ClearHighlight();

    /// The arrows move between the chips while the panel shows; Tab moves the
    /// focus on; any other key is the search bar's.
    bool keyPressed(const juce::KeyPress& key) override;
    /// The focus gone elsewhere than the panel's chips closes the panel.
    void focusOfChildComponentChanged(juce::Component::FocusChangeType cause) override;
    /// A new editor size re-lays the GUI out: the suggestions close.
    void parentSizeChanged() override;
    /// The row of a category's chips; std::logic_error for a category of no row.
    static std::size_t RowOf(SearchFilters::FiltersCategories category);
    /// A key without Shift, Ctrl, Alt or Command: the suggestions' keys are such.
    static bool IsPlainKey(const juce::KeyPress& key) { return !key.getModifiers().isAnyModifierKeyDown(); }

private:
    /// The names of the filter's category that contain the text, as many as its row offers.
    std::vector<std::string> QueryNames(const BrowserFilterRow& filter, const std::string& text) const;
    bool PlaceChip(std::unique_ptr<SearchResultComponent> chip);
    void RefreshColours();
    /// The chips' background under the pointer and under the keyboard's highlight; transparent: none.
    juce::Colour HoverColour() const;
    void ClearChips();
    /// A zone's bounds: its declared size at the GUI's scale, at the panel's top left.
    juce::Rectangle<int> ZoneBounds() const;
    std::size_t RowOfChip(std::size_t index) const;
    /// The first chip of the nearest row after (or before) `row` that holds chips.
    std::optional<std::size_t> FirstChipOfRow(std::size_t row, bool after) const;

    PresetBrowserController& mController;
    std::array<DeclarativeUI::SmartComponent*, kRowCount> mRows{};
    std::array<DeclarativeUI::SmartComponent*, kRowCount> mZones{};
    std::vector<std::unique_ptr<SearchResultComponent>> mChips;
    std::optional<std::size_t> mHighlight;
    SmartSearchBarPresetBrowser* mSearchBar = nullptr;
    bool mShown = false;
    int mShownZones = 0;
    int mWidth = 0;
    juce::Colour mItemBackground;
    juce::Colour mItemText;
    juce::Colour mActiveItemText;
};

} // namespace Quenmar::JuceQuenmarLib
