#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DeclarativeCore/MessageThreadRefresh.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/BrowserFilterRegistry.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "PresetBrowser/Views/PresetBrowserResultListHeader.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class PresetBrowserController;
class SmartFilledController;
class MessagePopup;
class PresetManager;
class SmartSearchBarPresetBrowser;

/// The container of the preset browser ("presetbrowser", by convention
/// "Smart_preset_browser"): around the result list ("PRL Body", required),
/// the search bar ("searchbar") and the filter lists. While it shows, it is
/// bound to the browser controller: the controller finds the filter lists in
/// it by name, fills the result list after every refresh and selects the
/// current preset's row there; a search typed in the bar filters the list,
/// and a click on a row loads that preset. Hidden, it lets the controller
/// forget it. Message thread only.
class PresetBrowser : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::ISmartComponentListener,
                      public IPresetBrowserPanel,
                      public PresetsResultList::IListener,
                      public PresetBrowserResultListHeader::IListener,
                      private IPresetManager::IListener
{
public:
    static constexpr const char* kResultListName = "PRL Body";
    static constexpr const char* kHeaderName = "PRL Header";
    /// Optional: a label that shows a filter item's description beside it.
    static constexpr const char* kDescriptionName = "Filter Item Description";
    /// Optional: the panels that show the filter lists; Escape there closes them.
    static constexpr const char* kGridFilterPanelName = "Grid Filter Panel";
    static constexpr const char* kAnimatedFilterPanelName = "Animated Filter Panel";
    /// Optional: the button that empties the search bar.
    static constexpr const char* kClearButtonName = "clear_searchbar_button";
    static constexpr const char* kMessageButtonName = "PRL Message";
    /// Optional: a click on the first refreshes the list; the second is listened to as well.
    static constexpr const char* kFilterButtonName = "filter_button";
    static constexpr const char* kSortButtonName = "sort_button";
    static constexpr const char* kMissingFilesMessage =
        "Some files are missing\nSoftware can be used but you might miss some content.";
    /// The result list's sort kinds (the model's).
    enum SortKind : int
    {
        kSortName = 1,
        kSortType = 2,
        kSortDesigner = 3,
        kSortInstrument = 4,
        kSortBank = 5,
        kSortFeatured = 6,
    };
    /// The sort kind of the third column's kind (0 designer, 1 bank).
    static int SortKindOfThirdColumn(int kind);
    /// The header's column of a sort kind (the featured order's is the names').
    static int ColumnOfSortKind(int kind);
    /// Optional: a label that shows how many presets are listed (and selected).
    static constexpr const char* kCountLabelName = "PRL Count";
    /// Optional, anywhere in the GUI: shows the instrument's picture, found
    /// in this folder under the instrument's catalogue name.
    static constexpr const char* kInstrumentPictureName = "Info Beauty Shot";
    static constexpr const char* kInstrumentPicturesFolder =
        "__SHARED__/images/lumo8_images/bmp/__SIZE__/instruments/";
    static constexpr const char* kInstrumentPictureExtension = ".png";

    /// "1 preset", "2 presets", "2 presets ( 2 selected )": the selection only from two rows on.
    static std::string CountText(std::size_t selected, std::size_t total);

    /// Throws std::runtime_error "The preset Browser Controller hasn't been
    /// created yet" when the manager has no browser controller.
    PresetBrowser(const std::string& name, PresetManager& manager);
    ~PresetBrowser() override;

    /// The panel of the description, or null (logged) when the build has no
    /// preset manager with a browser controller: the plug-in then shows no
    /// browser rather than no GUI.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    /// Tells the GUI which MIDI controller is chosen, whether its link button
    /// applies and its focus state; no filter category shows yet.
    void InitAfterAllGUILoaded() override;
    void visibilityChanged() override;
    /// Escape in a filter panel: the toggled filter button takes the focus and the panels close.
    bool onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component) override;
    /// The clear button hands the keyboard to the result list; "filter_button" refreshes it.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    // ---- IPresetBrowserPanel ----------------------------------------------------------------
    ISmartFilledView* FindFilterView(const std::string& name) override;
    IActiveFiltersView* FindActiveFiltersView(const std::string& name) override;
    int GetSelectedRowCount() const override;
    void SelectRow(int row, bool scroll) override;
    void ScrollResultListToRow(int row) override;
    void OnResultSelectionChanged() override { OnSelectionChanged({}); }
    void ClearSearchAndActiveFilters() override;
    void ResetResultListHeader() override;
    void ShowBanksPanel(bool show) override;
    void CloseFilterPanelsAfterChoice() override { ClosePanels(); }
    void ShowHideResultButton(bool show) override { mShowHideResultButton(show ? 1 : 0); }
    void FocusResultList() override;
    void FillResultRows() override;
    void ShowRowFavorite(std::size_t row, bool favorite) override;
    void ApplyResultListPreferences(const ResultListPreferences& preferences) override;
    void ShowFilterItemDescription(const FilterItemDescription& item) override;
    WidgetState GetWidgetState(const std::string& name) const override;
    bool IsWidgetShowing(const std::string& name) const override;
    void PressWidget(const std::string& name) override;
    void HoverWidget(const std::string& name, bool hovered) override;
    void OpenGuiPage(const std::string& signal) override;
    bool RefreshToggledPanelShowing() override;
    bool IsFilterPanelShowing() const override { return IsWidgetShowing(kGridFilterPanelName); }
    bool IsSecondFilterPanelShowing() const override { return IsWidgetShowing(kAnimatedFilterPanelName); }
    void ShowMidiController(const std::string& name, bool showLinkButton) override;
    void ShowMidiFocusState(unsigned int state) override;
    void FlashMidiLed() override { mFlashMidiLed(); }
    /// Tells the user that some installed files are missing: "Reinstall"
    /// opens the product's resources page, "Ok" closes. Nothing without the
    /// editor's message pop-up.
    void ShowMissingFilesWarning() override;

    // ---- PresetsResultList::IListener ------------------------------------------------------------
    void OnRowClicked(int row, int kind) override;
    /// The list's selection is read from the list itself.
    void OnSelectionChanged(const std::vector<int>& rows) override;
    void OnDeleteRequested(const std::vector<int>& /*rows*/) override {}
    void OnHoveredRowChanged(int /*row*/) override {}
    void OnRowsFavoriteChanged(const std::map<int, SBrowserRow>& rows) override;

    // ---- PresetBrowserResultListHeader::IListener -------------------------------------------------
    void OnColumnTitleChosen(int column, int titleIndex, bool refresh) override;
    void OnSortRequested(int column, int titleIndex, bool ascending) override;
    void OnFavoritesToggled(bool on, bool refresh) override;
    void OnFeaturedToggled(bool on, bool refresh) override;

    /// Hides the banks panel, then "CloseFilterPanels" and "ShowHideResultButton" (0).
    void ClosePanels();
    /// The search bar's text ("" without a bar) becomes the search: the list is filtered again.
    void UpdateSearchBarFromField();
    /// The page title (" Presets" after "Liked") and, while tags are browsed, the list follow the tag.
    void SetCurrentTag(const std::string& tag);
    /// Shows the pack's presets (closing the panels first when asked), names the
    /// bank and shows its image; the list takes the keyboard focus.
    void SelectPack(const std::string& pack, bool closePanels);
    /// Shows one filter category's list (hidden: its button takes the focus).
    void SetFilterCategoryShown(BrowserFilter category, bool shown);
    /// The Home page button is on and its panel shows.
    bool IsToggledPanelShowing() const;
    /// Shows the browse widgets (list, search bar, filter buttons) for a tab:
    /// with a home page button, tab 0 shows only the search bar; the banks
    /// tab hides them all; any other tab shows them all.
    void HandleTabSwitch(int tab);
    PresetBrowserResultListHeader* GetHeader() const { return mHeader; }
    /// The description last shown beside a filter item.
    const FilterItemDescription& GetShownDescription() const { return mShownDescription; }
    /// The search bar's text: the controller filters with it and refreshes.
    void UpdateSearchBar(const std::string& text);
    /// Selects the current preset's row (none when it is not listed).
    void SyncToCurrentPreset();
    bool IsBound() const { return mBound; }
    PresetBrowserResultList* GetResultList() const { return mResultList; }
    SmartSearchBarPresetBrowser* GetSearchBar() const { return mSearchBar; }

private:
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override;
    /// Selects the current preset's row and tells the GUI ("NewPresetToDisplay").
    void ShowCurrentPreset();
    void RegisterSignalsAndSlots();
    void RegisterBrowsingSlots();
    void RegisterPageSlots();
    void FocusSearchBar(bool selectAll);
    /// The User Filter Button tells a screen reader which presets the list filters.
    void AnnounceUserFilter(bool on);
    void ShowInstrumentPicture(const DeclarativeUI::SShared& shared);
    /// No filter category asks for its matching names.
    void HideFilterCategories();
    void RefreshList();
    void SetPreference(const char* key, float value);
    /// The browsing mode after the panels closed; the same mode again does nothing.
    void ChangeBrowserMode(int mode, bool clearFilters);
    /// Toggle state of a panel button (false when it is missing).
    bool IsToggled(const char* name) const;
    void Bind();
    void Unbind();
    void ShowCount();
    /// The list's selection becomes the model's, and the counts follow it.
    void TakeListSelection();
    /// The panel's component of that name (a button the controller keyboard drives), or null.
    DeclarativeUI::SmartComponent* FindWidget(const std::string& name) const;
    /// While the panel shows, the siblings behind it that it overlaps are
    /// hidden, and shown again when it hides: layers drawn over the window
    /// (the OpenGL widgets) would otherwise show through it, and hidden
    /// widgets cost no painting.
    void CoverSiblingsBehind();
    void UncoverSiblings();

    PresetManager& mPresetManager;
    PresetBrowserController& mController;
    PresetBrowserResultList* mResultList = nullptr;
    SmartSearchBarPresetBrowser* mSearchBar = nullptr;
    PresetBrowserResultListHeader* mHeader = nullptr;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mCountLabel;
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mFilterPanels;
    /// "filter_button" and "sort_button", when the GUI has them.
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mListButtons;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mClearButton;
    /// The list's optional message button ("PRL Message"): listened to, its notices change nothing.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mMessageButton;
    MessagePopup* mMessagePopup = nullptr;
    FilterItemDescription mShownDescription;
    int mPreviousSort = kSortName;
    bool mPreviousDescending = false;

    // The panel's signals, wired by the GUI description to its pages and panels.
    boost::signals2::signal<void(const std::string&, int)> mNewPresetToDisplay;
    VoidSignal mResultListSelectionChanged;
    IntSignal mShowHideBanksPanel;
    IntSignal mShowHideSearchAndFiltersPanel;
    StringSignal mSetBankName;
    StringSignal mSetBankImage;
    VoidSignal mCloseFilterPanels;
    IntSignal mShowHideResultButton;
    VoidSignal mOpenGuiPageLibrary;
    VoidSignal mOpenGuiPageExplore;
    VoidSignal mOpenGuiPageInstrument;
    VoidSignal mOpenGuiPageLiked;
    VoidSignal mOpenSidePanelSettings;
    VoidSignal mCloseSidePanelSettings;
    IntSignal mHideShowMidiAssignPanel;
    IntSignal mChangeMidiFocusBtnState;
    StringSignal mChangeMidiController;
    IntSignal mShowLinkMidiControllerBtn;
    VoidSignal mFlashMidiLed;
    /// The Home page showed when the filters were last switched to: the next
    /// search-bar focus request only clears this.
    bool mHomePageWasShowing = false;
    /// True only while "ResultListSelectionChanged" is emitted: the current
    /// preset's row is not chosen again from inside it.
    bool mSelectionRelayGuard = false;
    std::vector<juce::Component::SafePointer<juce::Component>> mCovered;
    bool mBound = false;
    /// A host's parameter edit marks the preset edited on the host's thread.
    DeclarativeUI::MessageThreadRefresh mPresetRefresh{[this] { ShowCurrentPreset(); }};
};

} // namespace Quenmar::JuceQuenmarLib
