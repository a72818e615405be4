#pragma once

// The widget that hosts the store in the editor ("soundstore"). It draws
// nothing itself: once the GUI is loaded it finds the store's widgets below
// it by name (the pack page, the preset list and its header, the pack
// grids), shows the store controller's lists in them, turns a click on the
// preset list into a try of that preset, and moves the store's clock with
// the time that passes. Message thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "SoundStore/StoreDisplay.h"
#include "widgets/ResultList.h"
#include "widgets/ResultListHeader.h"

namespace Quenmar::JuceQuenmarLib
{

class ISmartFilledView;
class PurchasablePacksFilter;
class SmartSearchBar;
enum class StoreList : int;
class SoundStoreController;
class StoreResultList;

namespace DeclarativeUI
{
class SShared;
}

class SoundStore : public DeclarativeUI::SmartComponent,
                   public DeclarativeUI::ISmartComponentListener,
                   public IStoreDisplay,
                   public ResultList::IListener,
                   public ResultListHeader::IListener,
                   private juce::Timer
{
public:
    static constexpr const char* kPresetList = "Store PRL Body";
    static constexpr const char* kPresetListHeader = "Store PRL Header";
    /// How often the store's clock is moved on.
    static constexpr int kClockTickMs = 10;
    /// Badges of the shared registry; each shows its count in its child named after it + "_Count".
    static constexpr const char* kSidePanelBadge = "Left_Panel_SoundStore_New_Packs";
    static constexpr const char* kFreePacksBadge = "Store_New_Free_Packs";
    static constexpr const char* kToolbarBadge = "Toolbar_New_Packs";
    static constexpr const char* kCartPopup = "Store Cart Popup";
    static constexpr const char* kCartCount = "Store Cart Nb Banks";
    static constexpr const char* kCartTotal = "Store Cart Total";
    static constexpr const char* kSignInPopup = "Login Popup";
    static constexpr const char* kSignInEmail = "Login Email";
    static constexpr const char* kSignInMessage = "Login Message";
    static constexpr const char* kSignInProgress = "Login In Progress";
    static constexpr const char* kSignInPassword = "Login Password";
    static constexpr const char* kSignInButton = "Login Button";
    static constexpr const char* kSignInCancel = "Login Cancel";
    static constexpr const char* kCommentsContainer = "Sound Store Comments Container";
    static constexpr const char* kComments = "Sound Store Preset Comments";
    /// The editor's message pop-up (shared registry); without one store messages are not shown.
    static constexpr const char* kMessagePopup = "MessagePopup";
    /// The panel as the required-component errors name it.
    static constexpr const char* kRequiringName = "SoundStore";
    /// The genre tree's lists; a panel may have neither.
    static constexpr const char* kGenresFilter = "Store Genres Filter";
    /// The scroll area of the pack grids; a store GUI without it is reported.
    static constexpr const char* kPacksViewport = "Sound Banks Viewport";
    static constexpr const char* kSubgenresFilter = "Store Subgenres Filter";
    /// Shown when the installer service is offline (shared registry).
    static constexpr const char* kOfflinePopup = "Offline Popup";
    /// The store's search bar, in the shared registry.
    static constexpr const char* kSearchBar = "SearchBar SoundStore";
    /// The pages that list packs; while none shows, the current pack's page does.
    static constexpr const char* kHomePage = "Store Home Page";
    static constexpr const char* kBrowsePage = "Store Browse Page";
    static constexpr const char* kLibraryPage = "Store Library Page";

    /// `shared` is the built GUI's registry, where the badges and pop-ups
    /// that live outside the panel are found; without one they stay absent.
    SoundStore(const std::string& name, SoundStoreController& controller,
               DeclarativeUI::SShared* shared = nullptr);
    ~SoundStore() override;

    /// Needs the preset manager's browser controller to be the store's:
    /// throws CException "Can't use the SoundStore if there's no SoundStoreController !" otherwise.
    static std::unique_ptr<SoundStore> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                              DeclarativeUI::SShared& shared);

    void InitAfterAllGUILoaded() override;
    /// The pack grids the panel shows the store's lists in (those that are still there).
    std::vector<PurchasablePacksFilter*> GetGrids() const;

    /// Puts the account name into the sign-in pop-up's e-mail box (when not
    /// empty) and emits "EmailChanged" with it.
    void SetEmail(const std::string& email);
    /// "N bank(s)" and the total in the cart pop-up; emits "CartCount".
    void UpdateCartSummary(int count, const std::string& totalText);
    /// Emits "ShowCollection" and "CollectionTitle" ("SEARCH RESULTS" or "LATEST BANKS").
    void ShowCollectionTitle(bool visible, bool searching);
    /// Passes the pop-up's e-mail and password to the installer service when
    /// both are filled in, showing the progress marker meanwhile.
    void SignIn();
    /// Closes the sign-in pop-up, forgetting the password, and the store with it.
    void CancelSignIn();
    /// Buys the cart; an empty cart or a refused request shows the store again.
    void Buy();
    /// Clears the preset list's selection and the comments, then emits "ShowPackPage".
    void ResetPackPage();
    /// The comments text shows the text; its container is hidden when it is empty.
    void ShowComments(const std::string& text);
    /// An error message in the message pop-up: the title, the message when
    /// not empty, one "Ok" button that closes it. False without a pop-up.
    bool ShowMessage(const std::string& title, const std::string& message);
    /// Selects the first row of that name alone and tries its preset; false when there is none.
    bool SelectPresetByName(const std::string& name);
    /// The new-pack counts of the store on the three badges; the grids repaint their "new" markers.
    void UpdateNewPackBadges() override;
    /// The text a badge shows for a count: the count below 100, else "99+".
    static std::string BadgeText(int count);
    /// "N bank" below 2, else "N banks".
    static std::string BankCountText(int count);

    // ---- IStoreDisplay ----------------------------------------------------------------------
    void ShowPackState(const std::string& packName, PackState state) override;
    void ShowPackProgress(const std::string& packName, float progress) override;
    void ShowDownloadButtons(const std::string& packName, bool downloading) override;
    void ListsChanged() override;
    void PresetListChanged() override;
    void PackPageOpened() override { ResetPackPage(); }
    void OpenStoreRequested() override { mOpenStore(); }
    void ShowStoreInitializing(bool initializing) override { mStoreInitializing(initializing ? 1 : 0); }
    void HideHeadline() override;
    void ShowPackDownloading(bool downloading) override { mPackDownloading(downloading ? 1 : 0); }
    bool IsListPageShown() const override;
    /// Focuses the preset list and selects its first row alone, trying its preset.
    void SelectFirstPreset() override;
    int StepPresetList(bool forward) override;
    /// Shows the sign-in pop-up with the message of a failed sign-in (2 wrong
    /// e-mail or password, 3 failure); any other code hides the message.
    void ShowSignInResult(int code) override;
    void HideSignIn() override;
    void ShowOffline() override;
    void ShowAccount(const std::string& account) override { SetEmail(account); }
    void ClearSearch() override;

    // ---- ISmartComponentListener -----------------------------------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;
    /// Committing the e-mail or the password signs in.
    void onSmartComponentEditingFinished(DeclarativeUI::SmartComponent* component, bool accepted) override;

    // ---- ResultList::IListener --------------------------------------------------------------
    void OnRowClicked(int row, int kind) override;
    void OnDeleteRequested(const std::vector<int>&) override {}
    /// The comment of the first selected row's preset; none without a selection.
    void OnSelectionChanged(const std::vector<int>& rows) override;
    void OnHoveredRowChanged(int) override {}

    // ---- ResultListHeader::IListener --------------------------------------------------------
    void OnColumnTitleChosen(int, int, bool) override {}
    /// The store's preset list follows the header's sort.
    void OnSortRequested(int column, int titleIndex, bool ascending) override;

private:
    void timerCallback() override;
    void RepaintGrids();
    /// Binds the pack grids and the genre lists to their filter controllers: a grid the store
    /// knows by name shows that name's list, the cart pop-up's list the cart, and the preset
    /// browser's home preview all packs.
    void BindFilterViews();
    /// A grid outside the panel shows `list` too; nothing for a view that is no pack grid.
    void AddGrid(ISmartFilledView* view, StoreList list);
    /// A widget of the shared registry, or of the panel when there is no registry.
    DeclarativeUI::SmartComponent* FindShared(const std::string& name);
    void CollectSharedWidgets();
    void ShowCountOn(DeclarativeUI::SmartComponent* badge, int count);
    void ChooseRow(int row);
    /// The comment of the row's preset in the comments text (when there is one).
    void ShowCommentOfRow(int row);
    /// Shows the messages the store queued.
    void ShowQueuedMessages();
    static void HideIfVisible(DeclarativeUI::SmartComponent* widget);
    void RegisterSignals();
    /// Calls f(name, signal) for every signal of the panel: one list to register and unregister.
    template <class F> void ForEachSignal(F&& f);

    SoundStoreController& mController;
    DeclarativeUI::SShared* mShared = nullptr;
    StoreResultList* mPresetList = nullptr;
    ResultListHeader* mPresetListHeader = nullptr;
    DeclarativeUI::SmartComponent* mCommentsContainer = nullptr;
    DeclarativeUI::SmartComponent* mComments = nullptr;
    // Widgets outside the panel may go before it: they are held safely.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSidePanelBadge;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mFreePacksBadge;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mToolbarBadge;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mCartCount;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mCartTotal;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mCartList;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSignInPopup;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSignInEmail;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSignInMessage;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSignInProgress;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSignInPassword;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSignInButton;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSignInCancel;
    juce::Component::SafePointer<juce::Component> mMessagePopup;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mOfflinePopup;
    juce::Component::SafePointer<SmartSearchBar> mSearchBar;
    std::vector<DeclarativeUI::SmartComponent*> mListPages;

    boost::signals2::signal<void(int)> mPackDownloading;
    boost::signals2::signal<void(int)> mStoreInitializing;
    boost::signals2::signal<void(const std::string&)> mEmailChanged;
    boost::signals2::signal<void()> mShowPackPage;
    boost::signals2::signal<void()> mClosePackPage;
    boost::signals2::signal<void(int)> mShowPromos;
    boost::signals2::signal<void(int)> mShowCollection;
    boost::signals2::signal<void(const std::string&)> mCollectionTitle;
    boost::signals2::signal<void(int)> mCartCountSignal;
    boost::signals2::signal<void()> mOpenStore;
    boost::signals2::signal<void()> mCloseStore;
    boost::signals2::signal<void(int)> mShowNoResults;
    boost::signals2::signal<void(const std::string&)> mNoResultsMessage;
    // A grid outside the panel (the cart pop-up's, the browser's home preview) may go before it.
    std::vector<juce::Component::SafePointer<PurchasablePacksFilter>> mGrids;
    std::uint32_t mLastTickMs = 0;
};

} // namespace Quenmar::JuceQuenmarLib
