// Browsing from a controller keyboard: a small tree of categories walked with
// an encoder and a push button, each move answered with a display record.
#include "PresetBrowser/PresetBrowserControllerHardware.h"

#include "Preset/IOutputHWManager.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/PresetDatabaseLog.h"
#include "PresetBrowser/PresetListMode.h"
#include "UserPresets/IPlaylistController.h"
#include "encoding/Accessibility.h"
#include "log/LogLevel.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kBrowseStepThreshold = 0.55f;
constexpr std::string_view kControllersCategory = "controllers";
constexpr int kEnterModeStep = 2;
constexpr int kEnterModeUser = 1;
constexpr int kEnterModeClimb = 3;
constexpr std::size_t kRootReserve = 5;
constexpr std::size_t kFavoritesReserve = 8;
constexpr int kMultiTypeButton = 9;
/// The type names of the controller's type buttons 1 to 8.
const std::array<const char*, 8> kHardwareTypeNames = {"Piano", "Electric Piano", "Organ",    "Pad",
                                                       "Bass",  "Lead",           "Sequence", "Keys"};
/// What the announcements of presets stepped to from the keyboard begin with.
constexpr const char* kPresetBrowsingContext = "Browsing presets, ";

/// Speaks item after prefix, or item alone when the last announcement had the same prefix.
void AnnounceInContext(std::string& context, const std::string& prefix, const std::string& item)
{
    if (prefix != context)
    {
        context = prefix;
        AnnounceForAccessibility(prefix + item);
    }
    else
    {
        AnnounceForAccessibility(item);
    }
}
} // namespace

// ---- Building --------------------------------------------------------------------------------

void PresetBrowserHardware::BuildHardwareBrowseTree()
{
    // Rebuilding deletes every node below the root: browsing starts again from none.
    mCurrentNode = nullptr;
    mBrowseRoot.ClearChildren();
    mBrowseRoot.Reserve(kRootReserve);
    bool favoritesAdded = false;
    const auto addFavorites = [&]
    {
        RefreshFavoritesFilter();
        RebuildPlaylistsCategory();
        favoritesAdded = true;
    };
    for (const BrowserFilter root :
         FiltersByRank([](const BrowserFilterRow& row) { return row.mBrowse.mRank; }))
    {
        const BrowserFilterRow& row = FilterRowOf(root);
        if (!favoritesAdded && row.mBrowse.mRank > kBrowseFavoritesRank)
            addFavorites();
        SmartFilledController& filter = mFilters.GetFilter(root);
        if (!filter.mEnabled)
            continue;
        Subvisitable* node =
            &mBrowseRoot.AddChild(row.mBrowse.mName, row.mBrowse.mKind, &filter, row.mBrowse.mWidget);
        // Down the filters browsed under this one, then the presets.
        for (const BrowserFilterRow* level = &row;;)
        {
            const auto below =
                std::find_if(kBrowserFilterRows.begin(), kBrowserFilterRows.end(),
                             [&](const BrowserFilterRow& other)
                             { return other.mBrowseParent == level->mFilter && &other != level; });
            if (below == kBrowserFilterRows.end())
            {
                node->AddChild(eBrowsePresetList, nullptr, std::string(), level->mBrowse.mAutoEnter);
                break;
            }
            node = &node->AddChild(below->mBrowse.mKind, &mFilters.GetFilter(below->mFilter),
                                   below->mBrowse.mWidget, level->mBrowse.mAutoEnter);
            level = &*below;
        }
    }
    if (!favoritesAdded)
        addFavorites();
}

void PresetBrowserHardware::RefreshFavoritesFilter()
{
    Subvisitable& favorites = mBrowseRoot.FindOrAddChild("My Favorites", eBrowseMyFavorites);
    if (mCurrentNode != nullptr && favorites.Contains(mCurrentNode) && mCurrentNode != &favorites)
        mCurrentNode = &favorites;
    favorites.ClearChildren();
    favorites.Reserve(kFavoritesReserve);
    favorites.AddChild("Liked Sounds", eBrowseLikedSounds, nullptr, "Liked Sounds Button");
    for (const TagListEntry& tag : mModel.GetTags(true))
        favorites.AddChild(tag.mDisplayName, eBrowseTag, nullptr, std::string());
}

void PresetBrowserHardware::RebuildPlaylistsCategory()
{
    const std::vector<std::string>& keys = mModel.GetInstrumentKeys();
    const std::int64_t instrumentKey = keys.empty() ? 0 : std::atoll(keys.front().c_str());
    const std::vector<std::string> playlists = mModel.GetPlaylistNames(instrumentKey);
    // Without playlists the category is not made; one made before loses the deleted ones.
    if (playlists.empty() && mBrowseRoot.FindChild(eBrowseMyPlaylists) == nullptr)
        return;
    Subvisitable& node = mBrowseRoot.FindOrAddChild("My Playlists", eBrowseMyPlaylists);
    if (mCurrentNode != nullptr && node.Contains(mCurrentNode) && mCurrentNode != &node)
        mCurrentNode = &node;
    node.ClearChildren();
    node.Reserve(playlists.size());
    for (const std::string& name : playlists)
        node.AddChild(name, eBrowsePlaylist, nullptr, std::string());
}

// ---- Showing the position ----------------------------------------------------------------------

void PresetBrowserHardware::UpdateBrowseHighlight()
{
    if (mCurrentNode == nullptr)
        return;
    Subvisitable& node = *mCurrentNode;
    mHooks.HighlightTag(std::string());
    if (mHooks.GetPlaylistController() != nullptr)
        mHooks.GetPlaylistController()->ClearViewHighlight();
    if (node.mFilter != nullptr)
        node.mFilter->SetCurrentIndex(node.mIndex, mEncoderRemainder);
    if (node.mListFromFilter)
    {
        if (node.HasChildren())
            HoverBrowseWidget(*node.ChildAt(0), node.mIndex == 0);
        return;
    }
    for (int i = 0; i < node.ChildCount(); ++i)
    {
        const Subvisitable& child = *node.ChildAt(i);
        const bool selected = i == node.mIndex;
        HoverBrowseWidget(child, selected);
        if (selected && child.mKind == eBrowseTag)
            mHooks.HighlightTag(mModel.GetTagName(child.mName));
    }
    if (node.mKind == eBrowseMyPlaylists && mHooks.GetPlaylistController() != nullptr && node.mIndex >= -1 &&
        node.mIndex < node.ChildCount())
        mHooks.GetPlaylistController()->HighlightPlaylistInView(node.mIndex);
}

void PresetBrowserHardware::ClickBrowseWidget(const Subvisitable& node)
{
    if (mHooks.GetBrowserPanel() == nullptr || node.mWidget.empty() ||
        mHooks.GetBrowserPanel()->GetWidgetState(node.mWidget) != IPresetBrowserPanel::WidgetState::Off)
        return;
    mHooks.GetBrowserPanel()->PressWidget(node.mWidget);
}

void PresetBrowserHardware::HoverBrowseWidget(const Subvisitable& node, bool hovered)
{
    if (mHooks.GetBrowserPanel() != nullptr && !node.mWidget.empty())
        mHooks.GetBrowserPanel()->HoverWidget(node.mWidget, hovered);
}

void PresetBrowserHardware::OpenLibraryAndExplorePages()
{
    if (mHooks.GetBrowserPanel() == nullptr)
        return;
    mHooks.GetBrowserPanel()->OpenGuiPage("OpenGuiPageLibrary");
    (void)mHooks.GetBrowserPanel()->RefreshToggledPanelShowing();
    mHooks.GetBrowserPanel()->OpenGuiPage("OpenGuiPageExplore");
}

void PresetBrowserHardware::EndPlaylistModeForBrowsing()
{
    if (mHooks.GetPlaylistController() != nullptr && mHooks.GetPlaylistController()->IsActive())
        mHooks.GetPlaylistController()->SetActive(false);
}

void PresetBrowserHardware::LeaveShownPlaylist(bool clearHighlight)
{
    IPlaylistController* playlists = mHooks.GetPlaylistController();
    if (playlists != nullptr && playlists->IsPlaylistOpened())
        playlists->LeaveOpenPlaylist(clearHighlight);
}

HardwareBrowseDisplay PresetBrowserHardware::PlaylistBrowseDisplay(bool withIndex) const
{
    HardwareBrowseDisplay display;
    if (mHooks.GetPlaylistController() == nullptr)
        return display;
    display.mItem = mHooks.GetPlaylistController()->GetSelectedEntryDisplayName(withIndex);
    display.mCategory = mHooks.GetPlaylistController()->GetCurrentSongName();
    return display;
}

Subvisitable* PresetBrowserHardware::SelectedBrowseChild(Subvisitable& node) const
{
    if (!node.HasChildren())
        return nullptr;
    if (node.mListFromFilter)
        return node.ChildAt(0);
    const int index = node.mIndex >= 0 && node.mIndex < node.ChildCount() ? node.mIndex : 0;
    return node.ChildAt(index);
}

// ---- Moving --------------------------------------------------------------------------------------

void PresetBrowserHardware::MoveBrowseIndex(int step, int mode, bool singleStep)
{
    if (mCurrentNode == nullptr)
    {
        mCurrentNode = &mBrowseRoot;
        for (int i = 0; i < mBrowseRoot.ChildCount(); ++i)
            if (mBrowseRoot.ChildAt(i)->mKind == eBrowseTypes)
            {
                mBrowseRoot.mIndex = i;
                EnterBrowseEntry(mode, true);
                return;
            }
        GoUpBrowseTree(true);
        return;
    }
    Subvisitable& node = *mCurrentNode;
    if (!node.HasChildren())
    {
        if (mHardwareOptions.BrowsePresetList)
        {
            (void)mHooks.GetRelativePreset(step, 0.0f);
            return;
        }
        GoUpBrowseTree(true);
        if (mCurrentNode != nullptr && mCurrentNode->mKind == eBrowseSubtypes)
            GoUpBrowseTree(true);
        return;
    }
    const int index = node.mListFromFilter && node.mFilter != nullptr
                          ? node.mFilter->StepAvailableIndex(node.mIndex, step, singleStep)
                          : std::clamp(node.mIndex + step, 0, node.ChildCount() - 1);
    if (step < 0 && (index == node.mIndex || node.mIndex == -1))
    {
        if (mHardwareOptions.SubtypeBackEntry && node.mKind == eBrowseSubtypes)
        {
            node.mBackSelected = true;
            node.mIndex = -1;
            return;
        }
        if (mHardwareOptions.StayInSubtypes && node.mKind == eBrowseSubtypes)
            return;
        if (!mHardwareOptions.BrowsePresetList)
        {
            if (node.mKind == eBrowseTypes)
                mCurrentNode = nullptr;
            else
                GoUpBrowseTree(true);
            return;
        }
    }
    node.mBackSelected = false;
    node.mIndex = index;
    ClickBrowseWidget(node);
    UpdateBrowseHighlight();
}

// ---- Entering -----------------------------------------------------------------------------------

void PresetBrowserHardware::EnterBrowseEntry(int mode, bool apply)
{
    if (mCurrentNode == nullptr)
        return;
    if (mCurrentNode->mBackSelected)
    {
        mCurrentNode->mBackSelected = false;
        GoUpBrowseTree(true);
        return;
    }
    mEncoderRemainder = 0.0f;
    Subvisitable& node = *mCurrentNode;
    const std::string entry = node.EntryText(node.mIndex);
    ApplyBrowseEntry(apply);
    if (mCurrentNode != &node)
        return;
    Subvisitable* target = SelectedBrowseChild(node);
    if (mHardwareOptions.StopAtTypes && target != nullptr && target->mKind == eBrowsePresetList)
    {
        if (node.mKind == eBrowseSubtypes)
            GetTypesFilter().SetSelectedNames({node.mName}, false);
        if (!mHardwareOptions.BrowsePresetList)
        {
            mHardwareBrowsing = false;
            if (mHooks.GetBrowserPanel() != nullptr)
                mHooks.GetBrowserPanel()->CloseFilterPanelsAfterChoice();
        }
        return;
    }
    if (target == nullptr)
        return;
    if (node.mListFromFilter)
        target->mName = entry;
    mCurrentNode = target;
    if (!target->HasChildren())
    {
        (void)mHooks.GetRelativePreset(0, 0.0f);
        if (mHooks.GetBrowserPanel() != nullptr)
            mHooks.GetBrowserPanel()->CloseFilterPanelsAfterChoice();
        if (mHardware != nullptr)
            mHardware->SetBrowsingScreen(false);
    }
    else
    {
        if (target->mResetOnEntry)
            target->mIndex = target->mListFromFilter && target->mFilter != nullptr
                                 ? target->mFilter->StepAvailableIndex(-1, 1, true)
                                 : 0;
        UpdateBrowseHighlight();
        if (mode != kEnterModeClimb && target->mListFromFilter)
        {
            const int count = target->EntryCount();
            if (target->mAutoEnter == Subvisitable::kAutoEnterSingle && count == 1)
                EnterBrowseEntry(kEnterModeUser, true);
            else if (target->mAutoEnter == Subvisitable::kAutoEnterAtMostOne && count <= 1)
                EnterBrowseEntry(kEnterModeUser, false);
        }
    }
    if (mCurrentNode != nullptr && mCurrentNode->mKind == eBrowsePlaylist &&
        mHooks.GetPlaylistController() != nullptr)
    {
        const std::vector<std::string> names = mHooks.GetPlaylistController()->GetPlaylistNames();
        const auto found = std::find(names.begin(), names.end(), entry);
        mHooks.GetPlaylistController()->SelectPlaylist(
            entry, found == names.end() ? -1 : static_cast<int>(found - names.begin()));
    }
}

void PresetBrowserHardware::ApplyBrowseEntry(bool apply)
{
    if (mCurrentNode == nullptr)
        return;
    if (!mCurrentNode->HasChildren())
    {
        if (mHardwareOptions.BrowsePresetList)
            mHooks.LoadSelectedPreset();
        return;
    }
    if (mCurrentNode == &mBrowseRoot && mHooks.GetBrowserPanel() != nullptr &&
        mHooks.GetBrowserPanel()->GetWidgetState("All Sounds Button") != IPresetBrowserPanel::WidgetState::On)
        OpenLibraryAndExplorePages();
    Subvisitable* entry = SelectedBrowseChild(*mCurrentNode);
    if (apply)
        ApplyBrowseFilterValue();
    if (entry == nullptr)
        return;
    // The panel's own button does what the entry stands for; without it the entry acts itself.
    if (!entry->mWidget.empty() && mHooks.GetBrowserPanel() != nullptr &&
        mHooks.GetBrowserPanel()->GetWidgetState(entry->mWidget) != IPresetBrowserPanel::WidgetState::Absent)
    {
        ClickBrowseWidget(*entry);
        return;
    }
    if (entry->mKind == eBrowseLikedSounds)
        mHooks.SetBrowseMode(ePresetListFavorites, true);
    else if (entry->mKind == eBrowseTag)
    {
        mHooks.SetCurrentTagName(mModel.GetTagName(entry->mName));
        mHooks.PostTagsListRefresh();
        mHooks.SetBrowseMode(ePresetListTag, true);
    }
}

void PresetBrowserHardware::ApplyBrowseFilterValue()
{
    if (mCurrentNode == nullptr || mCurrentNode->mFilter == nullptr)
        return;
    SmartFilledController& filter = *mCurrentNode->mFilter;
    const std::string entry = mCurrentNode->EntryText(mCurrentNode->mIndex);
    if (!(filter.HasAllEntry() && entry == kAllFilterEntry))
    {
        mHooks.ClearFilters(false);
        filter.SetSelectedNames({entry}, true);
    }
}

// ---- Climbing -------------------------------------------------------------------------------------

void PresetBrowserHardware::GoUpBrowseTree(bool reset)
{
    for (;;)
    {
        if (reset)
        {
            mModel.mListMode = ePresetListAll;
            mHooks.SelectPresetInResults(mModel.GetCurrentPresetPath());
            mHooks.ClearFilters(true);
        }
        mEncoderRemainder = 0.0f;
        if (mCurrentNode != nullptr)
            mCurrentNode = mCurrentNode->mParent;
        if (mCurrentNode != nullptr)
            ClickBrowseWidget(*mCurrentNode);
        UpdateBrowseHighlight();
        if (mCurrentNode == nullptr || mCurrentNode == &mBrowseRoot)
            break;
        Subvisitable* grandparent = mCurrentNode->mParent;
        if (grandparent != nullptr && grandparent->mFilter != nullptr)
        {
            mCurrentNode = grandparent;
            EnterBrowseEntry(kEnterModeClimb, true);
        }
        if (mCurrentNode == nullptr || mCurrentNode->mAutoEnter == Subvisitable::kAutoEnterNever ||
            mCurrentNode->EntryCount() > 1)
            return;
        reset = true;
    }
    mCurrentNode = &mBrowseRoot;
    mBrowseRoot.mIndex = -1;
    UpdateBrowseHighlight();
    mBrowseRoot.mIndex = 0;
    if (mHooks.GetPresetManager() == nullptr || (mHardware != nullptr && !mHardware->MatchesFixedModel()))
        EnterBrowseEntry(kEnterModeClimb, true);
}

void PresetBrowserHardware::StepBackBrowseNode(int step)
{
    if (mCurrentNode == nullptr || mCurrentNode->mParent == nullptr)
        return;
    mCurrentNode->mIndex = -1;
    UpdateBrowseHighlight();
    mCurrentNode = mCurrentNode->mParent;
    if (Subvisitable* grandparent = mCurrentNode->mParent; grandparent != nullptr && grandparent->mFilter)
    {
        Subvisitable* parent = mCurrentNode;
        mCurrentNode = grandparent;
        ApplyBrowseFilterValue();
        mCurrentNode = parent;
    }
    MoveBrowseIndex(step, 0, true);
    EnterBrowseEntry(kEnterModeStep, true);
}

void PresetBrowserHardware::StepBrowsingUpFromFilterValue()
{
    if (mCurrentNode != nullptr && mCurrentNode->mParent != nullptr && mCurrentNode->mParent->mListFromFilter)
        mCurrentNode = mCurrentNode->mParent;
}

void PresetBrowserHardware::FollowBrowseModeOnHardware(int oldMode, int newMode)
{
    if (mHardware != nullptr && (oldMode == ePresetListFavorites || newMode == ePresetListFavorites))
        mHardware->SetFavoritesMode(newMode == ePresetListFavorites);
    // The new list may no longer hold the entry the hardware had selected.
    if (mCurrentNode != nullptr)
    {
        const Subvisitable& node = *mCurrentNode;
        const bool valid = node.mListFromFilter && node.mFilter != nullptr
                               ? node.mFilter->IsNameAvailable(node.mFilter->GetNameAt(node.mIndex),
                                                               node.mFilter->mAllowEmptyNames)
                               : node.mIndex >= 0 && node.mIndex < node.ChildCount();
        if (valid)
            ClickBrowseWidget(node);
        else
            MoveBrowseIndex(-1, kEnterModeStep, true);
    }
    mHooks.ShowHardwareBrowseDisplay(mHooks.GetHardwareBrowseDisplay());
}

// ---- Operations -------------------------------------------------------------------------------------

void PresetBrowserHardware::SetCurrentFilterCategory(int kind)
{
    mHardwareBrowsing = false;
    GoUpBrowseTree(false);
    Subvisitable* category = mBrowseRoot.FindChild(kind);
    if (category == nullptr)
    {
        PresetDatabaseLog::Channel::LogLocated(kControllersCategory, LogLevel::Error, __FILE__, __LINE__,
                                               __func__, ": Subvisitable not found - ", kind);
        return;
    }
    mCurrentNode = category;
    category->mIndex = 0;
    UpdateBrowseHighlight();
    ClickBrowseWidget(*category);
    const HardwareBrowseDisplay display = mHooks.GetHardwareBrowseDisplay();
    AnnounceForAccessibility("Browsing " + display.mCategory + ", " + display.mItem);
    mHooks.ShowHardwareBrowseDisplay(display);
}

void PresetBrowserHardware::StartHardwareBrowsing()
{
    mEncoderRemainder = 0.0f;
    if (!mHooks.IsPlaylistModeActive() || mHardwareBrowsing)
    {
        if (mHooks.GetPlaylistController() != nullptr)
            mHooks.GetPlaylistController()->ClearViewHighlight();
        LeaveShownPlaylist(true);
        EndPlaylistModeForBrowsing();
    }
    else if (mHooks.GetPlaylistController()->GetHighlightedEntryIndex() < 0)
    {
        // Browsing starts on the playlist itself.
        mHooks.GetPlaylistController()->SelectNextPreset();
    }
    mHardwareBrowsing = true;
    GoUpBrowseTree(true);
    const HardwareBrowseDisplay display = mHooks.GetHardwareBrowseDisplay();
    AnnounceForAccessibility("Browsing " + display.mCategory + ", " + display.mItem);
    mHooks.ShowHardwareBrowseDisplay(display);
    if (mHooks.GetPresetManager() != nullptr)
        mHooks.GetPresetManager()->SetBrowsingValue(0.0f);
}

void PresetBrowserHardware::ReturnToBrowseRoot()
{
    GoUpBrowseTree(true);
    mHooks.ShowHardwareBrowseDisplay(mHooks.GetHardwareBrowseDisplay());
}

int PresetBrowserHardware::FoldEncoderFraction(float fraction, float threshold)
{
    mEncoderRemainder += fraction;
    if (mEncoderRemainder >= threshold)
    {
        mEncoderRemainder -= 1.0f;
        return 1;
    }
    if (mEncoderRemainder <= -threshold)
    {
        mEncoderRemainder += 1.0f;
        return -1;
    }
    return 0;
}

HardwareBrowseDisplay PresetBrowserHardware::HardwareBrowseTurn(HardwareBrowseStep step, bool singleStep)
{
    step.mSteps += FoldEncoderFraction(step.mFraction, kBrowseStepThreshold);
    if (mHooks.IsPlaylistModeActive())
    {
        IPlaylistController& playlist = *mHooks.GetPlaylistController();
        std::vector<std::string> songs;
        for (const PlaylistEntry& entry : playlist.GetEntries())
            if (entry.mIsSong)
                songs.push_back(entry.mName);
        // A turn that has not yet added up to a step moves nothing, in either direction.
        const bool byEntry = songs.size() == 1 || (mCurrentNode != nullptr && !mCurrentNode->HasChildren());
        // A turn only moves the cursor, over entries or over songs; the push loads what it shows.
        if (step.mSteps < 0)
            byEntry ? playlist.SelectPreviousPreset() : playlist.SelectPreviousSong();
        else if (step.mSteps > 0)
            byEntry ? playlist.SelectNextPreset() : playlist.SelectNextSong();
        AnnounceForAccessibility(playlist.GetCurrentSongName());
        return PlaylistBrowseDisplay(true);
    }
    if (step.mSteps != 0)
        MoveBrowseIndex(step.mSteps, kEnterModeUser, singleStep);
    const HardwareBrowseDisplay display = mHooks.GetHardwareBrowseDisplay();
    AnnounceForAccessibility(display.mItem);
    return display;
}

HardwareBrowseDisplay PresetBrowserHardware::HardwareBrowsePush(bool apply)
{
    if (mHooks.IsPlaylistModeActive())
    {
        mHooks.GetPlaylistController()->LoadSelectedEntry();
        return PlaylistBrowseDisplay(false);
    }
    EnterBrowseEntry(kEnterModeUser, apply);
    const HardwareBrowseDisplay display = mHooks.GetHardwareBrowseDisplay();
    if (mHardwareOptions.LoadFirstOnPush && mCurrentNode != nullptr && mCurrentNode->mParent != nullptr &&
        mCurrentNode->mParent->mName != "Root")
        mHooks.LoadFirstResult();
    return display;
}

void PresetBrowserHardware::SetMidiControllerName(const std::string& name)
{
    mMidiControllerName = name;
    if (mHooks.GetBrowserPanel() != nullptr)
        mHooks.GetBrowserPanel()->ShowMidiController(name, mHardwareOptions.ShowLinkButton);
}

void PresetBrowserHardware::SetMidiFocusButtonState(unsigned int state)
{
    mMidiFocusState = state;
    if (mHooks.GetBrowserPanel() != nullptr)
        mHooks.GetBrowserPanel()->ShowMidiFocusState(state);
}

void PresetBrowserHardware::FlashMidiLed()
{
    if (mHooks.GetBrowserPanel() != nullptr)
        mHooks.GetBrowserPanel()->FlashMidiLed();
}

PresetDataId PresetBrowserHardware::ResetHardwareBrowsing(bool resetPanel)
{
    mHardwareBrowsing = false;
    mEncoderRemainder = 0.0f;
    if (mCurrentNode != nullptr)
    {
        mCurrentNode->mIndex = -1;
        UpdateBrowseHighlight();
        mCurrentNode = nullptr;
    }
    const PresetDataId result = mHooks.GetRelativePreset(0, 0.0f);
    if (mHooks.GetPresetManager() != nullptr)
    {
        mHooks.GetPresetManager()->SetBrowsingValue(1.0f);
        if (!mHooks.IsPlaylistModeActive())
            mHooks.ShowPresetOnHardware(result);
    }
    if (mHooks.GetBrowserPanel() != nullptr && resetPanel)
    {
        mHooks.GetBrowserPanel()->CloseFilterPanelsAfterChoice();
        const auto showingAndOn = [this](const char* name)
        {
            return mHooks.GetBrowserPanel()->IsWidgetShowing(name) &&
                   mHooks.GetBrowserPanel()->GetWidgetState(name) == IPresetBrowserPanel::WidgetState::On;
        };
        if (!showingAndOn("Browser Sound Banks Button") && !showingAndOn("Liked Sounds Button"))
            mHooks.GetBrowserPanel()->SwitchToFilterPane();
    }
    return result;
}

HardwareBrowseDisplay PresetBrowserHardware::GetHardwareBrowseDisplay()
{
    if (mHooks.IsPlaylistModeActive())
    {
        if (mHooks.GetPlaylistController()->GetHighlightedEntryIndex() < 0)
            mHooks.GetPlaylistController()->SelectNextPreset();
        return PlaylistBrowseDisplay(true);
    }
    HardwareBrowseDisplay display;
    if (mCurrentNode == nullptr)
        return display;
    display.mCategory = mCurrentNode->mName;
    if (mCurrentNode->mBackSelected)
    {
        display.mItem = "Back";
        return display;
    }
    if (!mCurrentNode->HasChildren() && mHardwareOptions.BrowsePresetList)
    {
        const auto& rows = mModel.GetResultRows();
        const int row = mModel.mPendingRow >= 0 ? mModel.mPendingRow : mModel.GetCurrentRow();
        if (row >= 0 && row < static_cast<int>(rows.size()))
        {
            const PresetDataId& id = rows[static_cast<std::size_t>(row)].mId;
            display.mItem = id.mName;
            if (id.mIsFavorite && mHardware != nullptr)
                display.mDetail = mHardware->GetFavoriteMarker();
            display.mIsLoadedPreset = row == mModel.GetCurrentRow();
        }
        return display;
    }
    display.mItem = mCurrentNode->EntryText(mCurrentNode->mIndex);
    return display;
}

std::string PresetBrowserHardware::BrowseAnnouncementPrefix(const HardwareBrowseDisplay& display) const
{
    std::string prefix = "Browsing " + display.mCategory + ", ";
    const int kind = mCurrentNode != nullptr ? mCurrentNode->mKind : -1;
    if (kind == eBrowsePresetList || kind == eBrowseLikedSounds || kind == eBrowseTag)
        prefix += std::to_string(mModel.GetResultRows().size()) + " presets, ";
    return prefix;
}

void PresetBrowserHardware::AnnounceBrowsing(const HardwareBrowseDisplay& display)
{
    AnnounceInContext(mLastAnnouncedCategory, BrowseAnnouncementPrefix(display), display.mItem);
}

void PresetBrowserHardware::AnnouncePresetBrowsing(const std::string& presetName)
{
    // Stepping presets is no filter walk: the list's count is not spoken.
    AnnounceInContext(mLastAnnouncedCategory, kPresetBrowsingContext, presetName);
}

bool PresetBrowserHardware::SelectHardwareType(int currentType, int pressedType)
{
    const int type = (currentType != 0 && pressedType == currentType) ? 0 : pressedType;
    if (mHooks.GetBrowserPanel() != nullptr)
    {
        mHooks.GetBrowserPanel()->ClearSearchAndActiveFilters();
        // The pressed type starts a new list of active filters: none of the old ones stays.
        mHooks.ClearActiveFilterEntries();
        mHooks.RefreshActiveFilters();
        mHooks.GetBrowserPanel()->ResetResultListHeader();
    }
    LeaveShownPlaylist(false);
    if (mHooks.IsPlaylistModeActive())
    {
        EndPlaylistModeForBrowsing();
        OpenLibraryAndExplorePages();
    }
    mHooks.ClearFilters(false);
    if (type >= 1 && type <= static_cast<int>(kHardwareTypeNames.size()))
        GetTypesFilter().SetSelectedNames({kHardwareTypeNames[static_cast<std::size_t>(type - 1)]}, false);
    else if (type == kMultiTypeButton)
        GetVariationsFilter().SetSelectedNames({"Multi"}, false);
    if (const auto types = GetTypesFilter().GetSelectedNames(); types.size() == 1)
        AnnounceForAccessibility("Select " + types.front());
    else if (const auto variations = GetVariationsFilter().GetSelectedNames(); variations.size() == 1)
        AnnounceForAccessibility("Select " + variations.front());
    mHooks.RefreshList();
    mHooks.RefreshActiveFilters();
    if (mHooks.GetPresetManager() != nullptr)
        mHooks.GetPresetManager()->SetHardwareType(static_cast<float>(type));
    mHooks.LoadRelativePreset(0);
    return true;
}

// ---- Forwards to the hardware manager ------------------------------------------------------------------

void PresetBrowserHardware::RefreshHardwarePresetDisplay(bool force)
{
    if (mHooks.GetPresetManager() != nullptr && mHardware != nullptr)
        mHardware->RefreshPresetDisplay(force);
}

void PresetBrowserHardware::SetHardwarePartMode(unsigned int mode)
{
    if (mHooks.GetPresetManager() == nullptr || mHardware == nullptr)
        return;
    mHardware->SetPartMode(mode);
    // The keyboard then says whether the browsed preset adds or replaces that part.
    if (IOutputHWManager* keyboard = mHooks.GetPresetManager()->GetOutputHWManager())
        keyboard->SetAddOrReplacePart(mode);
}

void PresetBrowserHardware::ResetHardwarePartMapping()
{
    if (mHooks.GetPresetManager() != nullptr && mHardware != nullptr)
        mHardware->ResetPartMapping();
}

void PresetBrowserHardware::RefreshHardwareBrowserState()
{
    if (mHooks.GetPresetManager() != nullptr && mHardware != nullptr)
        mHardware->RefreshBrowserState();
}

void PresetBrowserHardware::ShowPresetOnHardware(const PresetDataId& id)
{
    if (mHooks.GetPresetManager() == nullptr || mHardware == nullptr)
        return;
    PresetData preset;
    preset.mId = id;
    mHardware->ShowPreset(preset, 0, 0);
}

void PresetBrowserHardware::ShowHardwareBrowseDisplay(const HardwareBrowseDisplay& display)
{
    if (mHooks.GetPresetManager() != nullptr && mHardware != nullptr)
        mHardware->ShowBrowseDisplay(display);
}

void PresetBrowserHardware::NotifyNamesChanged()
{
    if (mHooks.GetPresetManager() != nullptr && mHardware != nullptr)
        mHardware->OnBrowserNamesChanged();
}

void PresetBrowserHardware::RefreshHardwareDisplay(std::uint64_t first, std::uint64_t second,
                                                   std::uint64_t third)
{
    // The words are the playlists' own; the keyboard only needs to redraw.
    (void)first, (void)second, (void)third;
    if (mHooks.GetPresetManager() == nullptr)
        return;
    if (IOutputHWManager* keyboard = mHooks.GetPresetManager()->GetOutputHWManager())
        keyboard->ShowCurrentPreset(true);
}

} // namespace Quenmar::JuceQuenmarLib
