// The browser panel's named signals and slots, its header's notices and the
// result-list settings the preferences keep.
#include "PresetBrowser/Views/PresetBrowser.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/FilterControllers.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "DeclarativeCore/SShared.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"
#include "dialogs/PopupsHelper.h"
#include "encoding/Accessibility.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"

#include <functional>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kHomePageButton = "Home Page Button";
constexpr const char* kSoundBanksButton = "Browser Sound Banks Button";
constexpr const char* kPageTitle = "Browse Panel Title Current Tag";
constexpr const char* kLikedTag = "Liked";
/// The filter buttons that show and hide with the browse widgets.
constexpr const char* kFilterButtons[] = {"Types Filter Button", "Variations Filter Button",
                                          "Characteristics Filter Button", "Packs Filter Button"};
constexpr const char* kHomePanel = "Home Panel";
constexpr const char* kArtistsFilterButton = "Artists Filter Button";
constexpr const char* kUserFilterButton = "User Filter Button";
constexpr const char* kClearAllFiltersAnnouncement = "Clear all filters";
constexpr const char* kUserFilterOnTitle =
    "User Filter: On. Currently filters only the user's presets. Press Enter to filter all presets.";
constexpr const char* kUserFilterOffTitle =
    "User Filter: Off. Currently filters all presets. Press Enter to filter only the user's presets.";
constexpr int kBanksTab = 1;
constexpr int kThirdColumn = 2;
/// The browsing modes of the controller.
constexpr int kAllPresets = 0;
constexpr int kLikedPresets = 1;
constexpr int kTagPresets = 2;
constexpr int kUserPresets = 3;
constexpr unsigned kPreferenceSlot = 0;
} // namespace

int PresetBrowser::SortKindOfThirdColumn(int kind)
{
    return kind == 1 ? kSortBank : kSortDesigner;
}

int PresetBrowser::ColumnOfSortKind(int kind)
{
    if (kind == kSortType)
        return 1;
    if (kind == kSortDesigner || kind == kSortInstrument || kind == kSortBank)
        return kThirdColumn;
    return 0;
}

void PresetBrowser::RegisterSignalsAndSlots()
{
    RegisterSignal<const std::string&, int>("NewPresetToDisplay", &mNewPresetToDisplay);
    RegisterSignal<>("ResultListSelectionChanged", &mResultListSelectionChanged);
    RegisterSignal<int>("ShowHideBanksPanel", &mShowHideBanksPanel);
    RegisterSignal<int>("ShowHideSearchAndFiltersPanel", &mShowHideSearchAndFiltersPanel);
    RegisterSignal<const std::string&>("SetBankName", &mSetBankName);
    RegisterSignal<const std::string&>("SetBankImage", &mSetBankImage);
    RegisterSignal<>("CloseFilterPanels", &mCloseFilterPanels);
    RegisterSignal<>("OpenGuiPageLibrary", &mOpenGuiPageLibrary);
    RegisterSignal<>("OpenGuiPageExplore", &mOpenGuiPageExplore);
    RegisterSignal<>("OpenGuiPageInstrument", &mOpenGuiPageInstrument);
    RegisterSignal<>("OpenGuiPageLiked", &mOpenGuiPageLiked);
    RegisterSignal<int>("ShowHideResultButton", &mShowHideResultButton);
    // The settings side panel and the MIDI assignment panel are the GUI description's to wire.
    RegisterSignal<>("OpenSidePanelSettings", &mOpenSidePanelSettings);
    RegisterSignal<>("CloseSidePanelSettings", &mCloseSidePanelSettings);
    RegisterSignal<int>("HideShowMidiAssignPanel", &mHideShowMidiAssignPanel);
    RegisterSignal<int>("ChangeMidiFocusBtnState", &mChangeMidiFocusBtnState);
    RegisterSignal<const std::string&>("ChangeMidiController", &mChangeMidiController);
    RegisterSignal<int>("ShowLinkMidiControllerBtn", &mShowLinkMidiControllerBtn);
    RegisterSignal<>("FlashMidiLed", &mFlashMidiLed);
    RegisterBrowsingSlots();
    RegisterPageSlots();
}

void PresetBrowser::RegisterBrowsingSlots()
{
    using Void = std::function<void()>;
    using Int = std::function<void(int)>;
    using Text = std::function<void(const std::string&)>;
    RegisterSlot<const std::string&, int>("SetSelectedPreset",
                                          std::function<void(const std::string&, int)>(
                                              [this](const std::string&, int row)
                                              {
                                                  mController.ResetHardwareBrowsing(true);
                                                  mController.LoadPresetAtRow(row);
                                              }));
    RegisterSlot<>("ClearAllFilters", Void(
                                          [this]
                                          {
                                              mController.ResetHardwareBrowsing(false);
                                              mController.ClearFilters(true);
                                              ClearSearchAndActiveFilters();
                                              SelectRow(-1, true);
                                              SyncToCurrentPreset();
                                              // The whole list from its top, the loaded row still chosen.
                                              ScrollResultListToRow(0);
                                              AnnounceForAccessibility(kClearAllFiltersAnnouncement);
                                          }));
    RegisterSlot<>("UpdateSearchBar", Void([this] { UpdateSearchBarFromField(); }));
    RegisterSlot<>("UpdateResultListToCurrentPreset", Void(
                                                          [this]
                                                          {
                                                              if (!mSelectionRelayGuard)
                                                                  ShowCurrentPreset();
                                                          }));
    RegisterSlot<const std::string&>("SelectPackInBrowser",
                                     Text([this](const std::string& pack) { SelectPack(pack, true); }));
    RegisterSlot<const std::string&>(
        "SelectVariation", Text([this](const std::string& name) { mController.SelectVariation(name); }));
    RegisterSlot<>("ScrollToCurrentPresetOnResultList",
                   Void([this] { SelectRow(mController.GetModel().GetCurrentRow(), true); }));
    RegisterSlot<int>("SetRandomPresetMode", Int(
                                                 [this](int on)
                                                 {
                                                     mController.SetRandomOrder(on > 0);
                                                     RefreshList();
                                                 }));
    RegisterSlot<>("SwitchToFilterModePreset", Void([this] { mController.ResetHardwareBrowsing(true); }));
}

void PresetBrowser::RegisterPageSlots()
{
    using Void = std::function<void()>;
    using Int = std::function<void(int)>;
    using Text = std::function<void(const std::string&)>;
    RegisterSlot<>("SetHomeMode", Void([this] { ChangeBrowserMode(kAllPresets, true); }));
    RegisterSlot<>("SetExploreMode", Void(
                                         [this]
                                         {
                                             ClosePanels();
                                             if (!IsToggled(kHomePageButton))
                                                 mController.SetBrowserMode(kAllPresets,
                                                                            IsToggled(kSoundBanksButton));
                                         }));
    RegisterSlot<>("SetLikedMode", Void([this] { ChangeBrowserMode(kLikedPresets, true); }));
    RegisterSlot<>("SetTagsMode", Void([this] { ChangeBrowserMode(kTagPresets, true); }));
    RegisterSlot<int>("ToggleUserMode", Int(
                                            [this](int on)
                                            {
                                                ChangeBrowserMode(on != 0 ? kUserPresets : kAllPresets, true);
                                                AnnounceUserFilter(on != 0);
                                            }));
    RegisterSlot<>("SelectFirstPreset", Void(
                                            [this]
                                            {
                                                mController.ResetHardwareBrowsing(true);
                                                mController.LoadPresetAtRow(0);
                                            }));
    RegisterSlot<>("FocusResultList", Void(
                                          [this]
                                          {
                                              RefreshList();
                                              if (mResultList != nullptr)
                                                  mResultList->FocusList();
                                          }));
    RegisterSlot<int>("FocusSearchBar", Int([this](int selectAll) { FocusSearchBar(selectAll != 0); }));
    RegisterSlot<int>("HandleTabSwitch", Int([this](int tab) { HandleTabSwitch(tab); }));
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        if (row.mSlot.mName != nullptr)
            RegisterSlot<int>(
                std::string("Set") + row.mSlot.mName + "FilterVisible",
                Int([this, filter = row.mFilter](int shown) { SetFilterCategoryShown(filter, shown != 0); }));
    RegisterSlot<const std::string&>("SetCurrentTag",
                                     Text([this](const std::string& tag) { SetCurrentTag(tag); }));
    RegisterSlot<const std::string&>(
        "SelectMidiController",
        Text([this](const std::string& name) { mPresetManager.SelectMidiController(name); }));
}

void PresetBrowser::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
    {
        const auto found = shared->GetComponents().find(PopupsHelper::kMessagePopupName);
        mMessagePopup =
            found != shared->GetComponents().end() ? dynamic_cast<MessagePopup*>(found->second) : nullptr;
        ShowInstrumentPicture(*shared);
    }
    HideFilterCategories();
    mController.UpdateSmartFilledMatchingNames();
    ShowMidiController(mController.GetMidiControllerName(),
                       mController.GetHardwareBrowseOptions().ShowLinkButton);
    ShowMidiFocusState(mController.GetMidiFocusButtonState());
}

void PresetBrowser::ShowInstrumentPicture(const DeclarativeUI::SShared& shared)
{
    const auto found = shared.GetComponents().find(kInstrumentPictureName);
    auto* picture = found != shared.GetComponents().end()
                        ? dynamic_cast<DeclarativeUI::SmartComponent*>(found->second)
                        : nullptr;
    if (picture == nullptr)
        return;
    const std::string path = std::string(kInstrumentPicturesFolder) +
                             GetInstrumentTableName(static_cast<unsigned>(kProductInstrumentId)) +
                             kInstrumentPictureExtension;
    constexpr int kPreload = 1;
    picture->SetImagePath("bg-image", path, kPreload);
    picture->repaint();
}

void PresetBrowser::AnnounceUserFilter(bool on)
{
    if (DeclarativeUI::SmartComponent* button = FindWidget(kUserFilterButton))
        button->SetAccessibilityTexts(on ? kUserFilterOnTitle : kUserFilterOffTitle, "", "", true);
}

void PresetBrowser::FocusSearchBar(bool selectAll)
{
    // Coming back from the Home page, the first request only ends that state.
    if (mHomePageWasShowing || IsToggled(kHomePageButton))
    {
        mHomePageWasShowing = false;
        return;
    }
    ClosePanels();
    if (mSearchBar == nullptr || !mSearchBar->isShowing())
        return;
    mSearchBar->GetEditor().grabKeyboardFocus();
    if (selectAll)
        mSearchBar->GetEditor().selectAll();
}

void PresetBrowser::OpenGuiPage(const std::string& signal)
{
    const std::pair<const char*, VoidSignal*> pages[] = {{"OpenGuiPageLibrary", &mOpenGuiPageLibrary},
                                                         {"OpenGuiPageExplore", &mOpenGuiPageExplore},
                                                         {"OpenGuiPageInstrument", &mOpenGuiPageInstrument},
                                                         {"OpenGuiPageLiked", &mOpenGuiPageLiked}};
    for (const auto& [name, page] : pages)
        if (signal == name)
            (*page)();
}

bool PresetBrowser::IsToggledPanelShowing() const
{
    return GetWidgetState(kHomePageButton) != WidgetState::Absent && IsWidgetShowing(kHomePanel) &&
           IsToggled(kHomePageButton);
}

bool PresetBrowser::RefreshToggledPanelShowing()
{
    mHomePageWasShowing = IsToggledPanelShowing();
    return mHomePageWasShowing;
}

void PresetBrowser::ShowMidiController(const std::string& name, bool showLinkButton)
{
    mChangeMidiController(name);
    mShowLinkMidiControllerBtn(showLinkButton ? 1 : 0);
}

void PresetBrowser::ShowMidiFocusState(unsigned int state)
{
    mChangeMidiFocusBtnState(static_cast<int>(state));
}

void PresetBrowser::HideFilterCategories()
{
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        if (row.mSlot.mName != nullptr)
            mController.GetFilter(row.mFilter).mWantsMatchingNames = false;
}

void PresetBrowser::SetFilterCategoryShown(BrowserFilter category, bool shown)
{
    SmartFilledController& filter = mController.GetFilter(category);
    const bool wasShown = filter.mWantsMatchingNames;
    if (shown)
    {
        // One category shows at a time.
        HideFilterCategories();
        mController.UpdateSmartFilledMatchingNames();
    }
    else if (const char* button = FilterRowOf(category).mSlot.mFocusButton; button != nullptr)
    {
        if (DeclarativeUI::SmartComponent* widget = FindWidget(button))
            widget->grabKeyboardFocus();
    }
    filter.mWantsMatchingNames = shown;
    if (shown && !wasShown && filter.GetOwner() != nullptr)
        filter.GetOwner()->UpdateSmartFilledMatchingNames();
}

void PresetBrowser::SelectPack(const std::string& pack, bool closePanels)
{
    mController.ResetHardwareBrowsing(true);
    PacksController& packs = mController.GetPacksFilter();
    if (packs.GetViews().empty())
        return;
    mController.SetBrowserMode(kAllPresets, false);
    mController.ClearFilters(false);
    if (closePanels)
        ClosePanels();
    packs.SetSelectedNames({pack}, true);
    ShowBanksPanel(closePanels && !pack.empty());
    if (!pack.empty())
    {
        mSetBankName(pack);
        mSetBankImage(packs.GetImageForName(pack));
    }
    if (mResultList != nullptr)
    {
        mResultList->UpdateAccessibilityText(pack, false);
        mResultList->FocusList();
    }
}

void PresetBrowser::RefreshList()
{
    mController.RefreshPresetList(true, true);
}

void PresetBrowser::ChangeBrowserMode(int mode, bool clearFilters)
{
    ClosePanels();
    mController.SetBrowserMode(mode, clearFilters);
}

bool PresetBrowser::IsToggled(const char* name) const
{
    return GetWidgetState(name) == WidgetState::On;
}

void PresetBrowser::ClosePanels()
{
    ShowBanksPanel(false);
    mCloseFilterPanels();
    mShowHideResultButton(0);
}

void PresetBrowser::ShowBanksPanel(bool show)
{
    mShowHideBanksPanel(show ? 1 : 0);
    mShowHideSearchAndFiltersPanel(show ? 0 : 1);
}

void PresetBrowser::UpdateSearchBarFromField()
{
    UpdateSearchBar(mSearchBar != nullptr ? mSearchBar->GetSearchText() : std::string());
}

void PresetBrowser::SetCurrentTag(const std::string& tag)
{
    if (DeclarativeUI::SmartComponent* title = FindChild(kPageTitle, true))
    {
        title->SetText(tag == kLikedTag ? tag + " Presets" : tag);
        title->repaint();
    }
    if (mController.GetBrowserMode() == kTagPresets)
        RefreshList();
    // A controller keyboard browsing by tag shows the new tag's presets.
    mController.RefreshHardwareBrowserState();
}

void PresetBrowser::HandleTabSwitch(int tab)
{
    std::vector<juce::Component*> widgets = {mResultList, mSearchBar};
    for (const char* name : kFilterButtons)
        widgets.push_back(FindWidget(name));
    // The artists' filter is offered to sound designers only.
    if (mPresetManager.IsSoundDesignMode())
        widgets.push_back(FindWidget(kArtistsFilterButton));
    const auto show = [&widgets](bool visible)
    {
        for (juce::Component* widget : widgets)
            if (widget != nullptr)
                widget->setVisible(visible);
    };
    const bool hasHome = FindWidget(kHomePageButton) != nullptr;
    if (hasHome && tab == 0)
    {
        show(false);
        if (mSearchBar != nullptr)
            mSearchBar->setVisible(true);
        return;
    }
    const int page = hasHome ? tab - 1 : tab;
    show(!(page == kBanksTab && FindWidget(kSoundBanksButton) != nullptr));
}

// ---- Preferences and the header's notices ----------------------------------------------------------

void PresetBrowser::SetPreference(const char* key, float value)
{
    mPresetManager.SetSlotParamValue(key, value, false, kPreferenceSlot);
}

void PresetBrowser::ApplyResultListPreferences(const ResultListPreferences& preferences)
{
    PresetBrowserModel& model = mController.GetModel();
    if (mHeader != nullptr)
    {
        mHeader->SetThirdColumnKind(preferences.mThirdColumnKind);
        if (preferences.mFavoritesFirst)
            mHeader->SetFavoritesButton(*preferences.mFavoritesFirst);
        mHeader->SetFeaturedButton(preferences.mFeaturedFirst);
    }
    if (preferences.mFavoritesFirst)
        model.mFavoritesFirst = *preferences.mFavoritesFirst;
    model.mFeaturedOrder = preferences.mFeaturedFirst;
}

void PresetBrowser::ShowFilterItemDescription(const FilterItemDescription& item)
{
    mShownDescription = item;
    DeclarativeUI::SmartComponent* label = FindChild(kDescriptionName, true);
    if (label == nullptr)
        return;
    label->SetText(item.mDescription);
    label->setVisible(!item.mDescription.empty());
    if (juce::Component* parent = label->getParentComponent())
    {
        // Beside the item: below its centre, kept inside the panel.
        const juce::Point<int> centre =
            parent->getLocalPoint(nullptr, juce::Point<int>(item.mCentreX, item.mCentreY));
        label->setTopLeftPosition(
            juce::jlimit(0, std::max(0, parent->getWidth() - label->getWidth()),
                         centre.x - label->getWidth() / 2),
            juce::jlimit(0, std::max(0, parent->getHeight() - label->getHeight()), centre.y));
    }
}

void PresetBrowser::OnRowsFavoriteChanged(const std::map<int, SBrowserRow>& rows)
{
    PresetBrowserModel& model = mController.GetModel();
    const std::vector<PresetResultRow> results = model.GetResultRows();
    // Every row is marked against the rows as they were clicked: the list is
    // refreshed once, after the last of them.
    std::vector<std::int64_t> keys;
    bool favorite = false;
    for (const auto& [row, shown] : rows)
    {
        if (row < 0 || row >= static_cast<int>(results.size()))
            continue;
        const std::int64_t key = results[static_cast<std::size_t>(row)].mKey;
        favorite = shown.mFavorite;
        // A preset whose file could not take the mark keeps its old one in the database too.
        if (mController.SetFavorite(std::to_string(key), shown.mFavorite, row == model.GetCurrentRow(), row,
                                    false))
            keys.push_back(key);
    }
    if (keys.empty())
        return;
    model.SetFavorites(keys, favorite);
    if (model.mFavoritesFirst || mController.GetBrowserMode() == kLikedPresets)
        RefreshList();
}

void PresetBrowser::OnColumnTitleChosen(int column, int titleIndex, bool refresh)
{
    if (column != kThirdColumn)
        return;
    PresetBrowserModel& model = mController.GetModel();
    const int kind = SortKindOfThirdColumn(titleIndex);
    const auto byThirdColumn = [](int sort)
    { return sort == kSortDesigner || sort == kSortInstrument || sort == kSortBank; };
    if (byThirdColumn(model.mPrimarySort))
        model.mPrimarySort = kind;
    else if (byThirdColumn(mPreviousSort))
        mPreviousSort = kind;
    SetPreference(PresetBrowserController::kThirdColumnPreference, static_cast<float>(titleIndex));
    mController.RefreshPresetList(refresh, true);
}

void PresetBrowser::OnSortRequested(int column, int titleIndex, bool ascending)
{
    (void)titleIndex;
    PresetBrowserModel& model = mController.GetModel();
    const int thirdKind = mHeader != nullptr ? mHeader->GetThirdColumnKind() : 0;
    const int kind = column == 0 ? kSortName : (column == 1 ? kSortType : SortKindOfThirdColumn(thirdKind));
    const bool byNameOrFeatured = model.mPrimarySort == kSortName || model.mPrimarySort == kSortFeatured;
    if ((byNameOrFeatured && column >= 1) || (!byNameOrFeatured && column == 0))
    {
        mPreviousSort = model.mPrimarySort;
        mPreviousDescending = model.mPrimaryDescending;
    }
    model.mPrimarySort = kind;
    model.mPrimaryDescending = !ascending;
    // A chosen column replaces every other order.
    if (mHeader != nullptr)
    {
        if (model.mFeaturedOrder && mHeader->HasFeaturedButton())
        {
            mHeader->SetFeaturedButton(false);
            OnFeaturedToggled(false, false);
        }
        mHeader->ClearRandomButton();
        mHeader->SetFavoritesButton(false);
    }
    model.mFeaturedOrder = false;
    mController.SetRandomOrder(false);
    // The stored choice follows the header: the panel shown again reads it back.
    if (std::exchange(model.mFavoritesFirst, false))
        SetPreference(PresetBrowserController::kFavoritesFirstPreference, 0.0f);
    RefreshList();
}

void PresetBrowser::OnFavoritesToggled(bool on, bool refresh)
{
    mController.GetModel().mFavoritesFirst = on;
    mController.RefreshPresetList(refresh, true);
    if (on && mResultList != nullptr)
        mResultList->ScrollToTop();
    SetPreference(PresetBrowserController::kFavoritesFirstPreference, on ? 1.0f : 0.0f);
}

void PresetBrowser::OnFeaturedToggled(bool on, bool refresh)
{
    PresetBrowserModel& model = mController.GetModel();
    if (on)
    {
        if (model.mPrimarySort != kSortName && model.mPrimarySort != kSortFeatured)
        {
            mPreviousSort = model.mPrimarySort;
            mPreviousDescending = model.mPrimaryDescending;
            model.mPrimarySort = kSortName;
            model.mPrimaryDescending = false;
        }
        model.mFeaturedOrder = true;
        if (mHeader != nullptr)
            mHeader->ResetSortDisplay(-1);
        mController.RefreshPresetList(refresh, true);
        if (mResultList != nullptr)
            mResultList->ScrollToTop();
    }
    else
    {
        model.mFeaturedOrder = false;
        mController.RefreshPresetList(refresh, true);
    }
    SetPreference(PresetBrowserController::kFeaturedPreference, on ? 1.0f : 0.0f);
}

} // namespace Quenmar::JuceQuenmarLib
