#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IActiveFiltersView;
class SmartFilledController;

/// What a filter category asks of a filter-list view bound to it (the
/// browser's name lists and grids). The views live above the controllers
/// and implement this; a controller keeps plain pointers to the views bound
/// to it and is told when one goes (SmartFilledController::OnViewDeleted).
///
/// Threads: the message thread.
class ISmartFilledView
{
public:
    virtual ~ISmartFilledView() = default;

    /// Makes the view's items these names, in order; `clearSelection`
    /// forgets the names the view remembers as selected.
    virtual void SetNames(const std::vector<std::string>& names, int value, bool clearSelection) = 0;
    /// Shows the item's state again (selected, enabled, image). An index
    /// beyond the items throws std::out_of_range.
    virtual void RefreshItem(int index) = 0;
    /// The cursor of stepping through the list (-1: none).
    virtual void SetHighlightedIndex(int index, float position) = 0;
    /// Scrolls the item into view when the view scrolls; else nothing.
    virtual void ScrollToIndex(int index) = 0;
    /// The image the view would show for an item of that name; empty when none.
    virtual std::string GetImagePathForName(const std::string& name) const = 0;
    /// The view's image folder as found on disk; empty when it has none.
    virtual std::string GetResolvedImageFolder() const = 0;
    /// Under true only the selected items are shown enabled.
    virtual void SetOnlySelectedEnabled(bool onlySelected) = 0;
    virtual void UpdateSelectionSummary() = 0;
    /// Whether the view and all its parents are enabled.
    virtual bool IsViewEnabled() const = 0;
    /// Whether the view wants its names even while disabled.
    virtual bool UpdatesWhileDisabled() const = 0;
    /// Shows or hides the view as a whole (its show flag and its visibility).
    virtual void ShowOrHideView(bool show, bool visible) = 0;
    /// The view's component name (the name the GUI description gives it).
    virtual std::string GetViewName() const = 0;
    /// Takes the view out of its parent (a view bound again under the same name replaces it).
    virtual void RemoveFromParentView() = 0;
    /// The category the view shows (null: none); set when it is bound.
    virtual void SetFilterController(SmartFilledController* controller) = 0;
};

/// A filter-list item whose description the browser panel shows beside it.
struct FilterItemDescription
{
    /// The item's centre on screen.
    int mCentreX = 0;
    int mCentreY = 0;
    /// The item's text, as the list shows it.
    std::string mText;
    std::string mDescription;
    std::string mImagePath;
    /// Passed through from the view that asked.
    float mValue = 0.0f;
    bool mFirstInRow = false;
    bool mLastInRow = false;
};

/// The result list's settings that the preferences keep.
struct ResultListPreferences
{
    /// What the third column shows: 0 the sound designer, 1 the bank.
    int mThirdColumnKind = 0;
    /// Absent: left as it is.
    std::optional<bool> mFavoritesFirst;
    bool mFeaturedFirst = true;
};

/// What the preset browser controller asks of the browser panel it is bound
/// to: its filter lists by name, its result list's selection, and the panel
/// signals a filter choice emits.
class IPresetBrowserPanel
{
public:
    virtual ~IPresetBrowserPanel() = default;

    /// The filter-list view of that name in the panel; null when it has none.
    virtual ISmartFilledView* FindFilterView(const std::string& name) = 0;
    /// The number of selected rows of the result list (0 without a list).
    virtual int GetSelectedRowCount() const = 0;
    /// Selects one row of the result list (-1: none) and shows its count.
    virtual void SelectRow(int row, bool scroll) = 0;
    /// Makes a row of the result list visible without selecting it.
    virtual void ScrollResultListToRow(int row) { (void)row; }
    /// The result list's selection changed: the model takes it.
    virtual void OnResultSelectionChanged() = 0;
    /// Empties the search bar and the active-filters list.
    virtual void ClearSearchAndActiveFilters() = 0;
    /// Puts the result list header's column titles and sort buttons back to their start.
    virtual void ResetResultListHeader() {}
    /// Shows the banks panel (and hides search and filters) or the reverse.
    virtual void ShowBanksPanel(bool show) = 0;
    /// A replacing filter choice closes the filter panels.
    virtual void CloseFilterPanelsAfterChoice() = 0;
    /// "ShowHideResultButton" with the click's additive flag.
    virtual void ShowHideResultButton(bool show) = 0;
    /// The result list takes the keyboard (after a click in a list that hands it on).
    virtual void FocusResultList() {}
    /// The active-filters bar of that name in the panel; null when it has none.
    virtual IActiveFiltersView* FindActiveFiltersView(const std::string& name)
    {
        (void)name;
        return nullptr;
    }

    /// The stored result-list settings: the panel's list and header show them.
    virtual void ApplyResultListPreferences(const ResultListPreferences& preferences) { (void)preferences; }
    /// Shows a filter item's description beside it.
    virtual void ShowFilterItemDescription(const FilterItemDescription& item) { (void)item; }

    /// The model's result rows changed (after every list refresh): the panel
    /// shows them and selects the current preset's row.
    virtual void FillResultRows() {}
    /// One result row's favourite mark changed elsewhere (the toolbar, a
    /// controller keyboard): its display row shows it, and nobody is told.
    virtual void ShowRowFavorite(std::size_t row, bool favorite) { (void)row, (void)favorite; }

    // ---- The panel's buttons as a controller keyboard drives them ----------------------------
    /// What the panel holds under a button's name ("Types Filter Button", "Liked Sounds Button"...).
    enum class WidgetState
    {
        Absent,
        Off,
        On,
    };
    virtual WidgetState GetWidgetState(const std::string& name) const
    {
        (void)name;
        return WidgetState::Absent;
    }
    /// The named button is on screen (it and its parents visible).
    virtual bool IsWidgetShowing(const std::string& name) const
    {
        (void)name;
        return false;
    }
    /// Presses and releases the named button as a click of the user would,
    /// highlighted while pressed (nothing when the panel has no such button).
    virtual void PressWidget(const std::string& name) { (void)name; }
    /// Shows the named button hovered or not, as the mouse entering or leaving it would.
    virtual void HoverWidget(const std::string& name, bool hovered) { (void)name, (void)hovered; }
    /// Opens one of the panel's pages ("OpenGuiPageLibrary", "OpenGuiPageExplore",
    /// "OpenGuiPageInstrument"); a panel without pages ignores it.
    virtual void OpenGuiPage(const std::string& signal) { (void)signal; }
    /// Re-reads whether the home page button is on and its panel shows, and keeps it.
    virtual bool RefreshToggledPanelShowing() { return false; }
    /// Switches the panel to its filter pane: it keeps whether the home page was
    /// showing, then opens its explore page.
    void SwitchToFilterPane()
    {
        (void)RefreshToggledPanelShowing();
        OpenGuiPage("OpenGuiPageExplore");
    }
    /// The panel's filter panel is on screen (false when it has none).
    virtual bool IsFilterPanelShowing() const { return false; }
    /// Its second filter panel is on screen (false when it has none).
    virtual bool IsSecondFilterPanelShowing() const { return false; }
    /// The chosen MIDI controller's name, and whether its link button applies.
    virtual void ShowMidiController(const std::string& name, bool showLinkButton)
    {
        (void)name;
        (void)showLinkButton;
    }
    virtual void ShowMidiFocusState(unsigned int state) { (void)state; }
    virtual void FlashMidiLed() {}
    /// The plug-in found some of its installed files missing.
    virtual void ShowMissingFilesWarning() {}
};

} // namespace Quenmar::JuceQuenmarLib
