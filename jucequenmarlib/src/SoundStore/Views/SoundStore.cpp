#include "SoundStore/Views/SoundStore.h"
#include "SoundStore/Views/StoreViewController.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/Views/SmartSearchBar.h"
#include "SoundStore/SoundStoreController.h"
#include "SoundStore/Views/PurchasablePacksFilter.h"
#include "SoundStore/Views/StoreResultList.h"
#include "error/CException.h"
#include "log/CLog.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "widgets/viewport/ZoomableComponent.h"

#include <algorithm>
#include <functional>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kBadgeCountSuffix = "_Count";
/// Counts from this on show as "99+".
constexpr int kBadgeCountLimit = 100;
/// The panel's pack grids the store knows by name, and the list each shows.
const std::pair<const char*, StoreList> kNamedGrids[] = {
    {"Sound Banks Promos List", StoreList::Promotions},
    {"Sound Banks List", StoreList::AllPacks},
    {"My Library List", StoreList::Library},
    {"Free Banks List", StoreList::FreePacks},
};
/// The cart pop-up's pack grid.
constexpr const char* kCartList = "Store Cart List";
/// The home page's preview of the newest packs, in the preset browser's view.
constexpr const char* kHomePreviewGrid = "Home Store Preview Banks List";

void CollectGrids(juce::Component& parent, std::vector<PurchasablePacksFilter*>& grids)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (auto* grid = dynamic_cast<PurchasablePacksFilter*>(child))
            grids.push_back(grid);
        CollectGrids(*child, grids);
    }
}
} // namespace

template <class F> void SoundStore::ForEachSignal(F&& f)
{
    f("PackDownloading", mPackDownloading);
    f("StoreInitializing", mStoreInitializing);
    f("EmailChanged", mEmailChanged);
    f("ShowPackPage", mShowPackPage);
    f("ClosePackPage", mClosePackPage);
    f("ShowPromos", mShowPromos);
    f("ShowCollection", mShowCollection);
    f("CollectionTitle", mCollectionTitle);
    f("CartCount", mCartCountSignal);
    f("OpenStore", mOpenStore);
    f("CloseStore", mCloseStore);
    f("ShowNoResults", mShowNoResults);
    f("NoResultsMessage", mNoResultsMessage);
}

SoundStore::SoundStore(const std::string& name, SoundStoreController& controller,
                       DeclarativeUI::SShared* shared)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mController(controller),
      mShared(shared)
{
    RegisterSignals();
    RegisterSlot<int>("SoundStoreOpened", std::function<void(int)>(
                                              [this](int shown)
                                              {
                                                  if (shown != 0)
                                                  {
                                                      HideIfVisible(mSidePanelBadge);
                                                      HideIfVisible(mToolbarBadge);
                                                  }
                                                  mController.OnStoreShown(shown != 0);
                                              }));
    RegisterSlot<>("Buy", std::function<void()>([this] { Buy(); }));
    RegisterSlot<>("SoundStoreFreeTabOpened",
                   std::function<void()>([this] { HideIfVisible(mFreePacksBadge); }));
    RegisterSlot<const std::string&>(
        "OpenPackPage", std::function<void(const std::string&)>([this](const std::string& name)
                                                                { mController.SelectFilterByName(name); }));
    RegisterSlot<>("StopPlayingAudioDemo",
                   std::function<void()>(
                       [this]
                       {
                           if (IPresetManager* manager = mController.GetPresetManager())
                               manager->StopDemoStream();
                       }));
    RegisterSlot<const std::string&>("FilterBanks", std::function<void(const std::string&)>(
                                                        [this](const std::string& text)
                                                        {
                                                            mController.SetSearchText(text);
                                                            mController.RefreshStore(false);
                                                        }));
}

SoundStore::~SoundStore()
{
    stopTimer();
    ForEachSignal([this](const char* name, auto& signal) { UnregisterSignal(name, &signal); });
    for (SmartComponent* widget : {mSignInButton.getComponent(), mSignInCancel.getComponent(),
                                   mSignInEmail.getComponent(), mSignInPassword.getComponent()})
        if (widget != nullptr)
            widget->RemoveListener(this);
    // Another view of the store may have taken over since.
    if (mController.GetDisplay() == this)
        mController.SetDisplay(nullptr);
    // An editor that closes on the open store has shown its packs: no close step follows.
    if (mController.IsStoreOpen())
        mController.MarkAllPacksSeen();
    if (mPresetList != nullptr)
        mPresetList->RemoveListener(this);
    if (mPresetListHeader != nullptr)
        mPresetListHeader->RemoveListener(this);
}

std::unique_ptr<SoundStore> SoundStore::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    (void)node;
    SoundStoreController& store = RequireStoreController(shared, "the SoundStore");
    return std::make_unique<SoundStore>(name, store, &shared);
}

void SoundStore::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    mPresetList = dynamic_cast<StoreResultList*>(FindChild(kPresetList, true));
    mCommentsContainer = FindChild(kCommentsContainer, true);
    mComments = FindChild(kComments, true);
    if (mPresetList != nullptr)
        mPresetList->AddListener(this);
    mPresetListHeader = dynamic_cast<ResultListHeader*>(FindChild(kPresetListHeader, true));
    if (mPresetListHeader != nullptr)
        mPresetListHeader->AddListener(this);
    std::vector<PurchasablePacksFilter*> grids;
    CollectGrids(*this, grids);
    mGrids.assign(grids.begin(), grids.end());
    mListPages.clear();
    for (const char* page : {kHomePage, kBrowsePage, kLibraryPage})
        if (SmartComponent* found = FindChild(page, true))
            mListPages.push_back(found);
    if (dynamic_cast<ZoomableComponent*>(FindChild(kPacksViewport, true)) == nullptr)
        CLog::GetInstance().Log("browser", LogLevel::Warning, "No ZoomableComponent named '", kPacksViewport,
                                "' found");
    CollectSharedWidgets();
    BindFilterViews();
    mController.SetDisplay(this);
    // The store's messages (a failed purchase confirmation) need the shared pop-up.
    if (mShared != nullptr)
        mMessagePopup = &mShared->GetRequiredComponentAs<IMessagePopup>(kMessagePopup, kRequiringName, "")
                             ->GetPopupComponent();
    SetEmail(mController.GetAccountName());
    mLastTickMs = juce::Time::getMillisecondCounter();
    startTimer(kClockTickMs);
    ListsChanged();
}

void SoundStore::BindFilterViews()
{
    const auto bind = [](ISmartFilledView* view, SmartFilledController& filter)
    {
        if (view == nullptr)
            return;
        view->SetFilterController(&filter);
        filter.AddView(view);
    };
    for (const auto& [name, list] : kNamedGrids)
        for (PurchasablePacksFilter* grid : GetGrids())
            if (grid->getName().toStdString() == name)
                grid->SetList(list);
    // The cart pop-up lies outside the panel, in the shared registry; its grid shows the cart all the same.
    AddGrid(dynamic_cast<ISmartFilledView*>(mCartList.getComponent()), StoreList::Cart);
    // The home page's preview lies in the preset browser's view, and lists all packs.
    if (IPresetBrowserPanel* browser = mController.GetBrowserPanel())
        AddGrid(browser->FindFilterView(kHomePreviewGrid), StoreList::AllPacks);
    for (PurchasablePacksFilter* grid : GetGrids())
        bind(grid, mController.GetPackList(grid->GetList()));
    bind(dynamic_cast<ISmartFilledView*>(FindChild(kGenresFilter, true)), mController.GetGenresFilter());
    bind(dynamic_cast<ISmartFilledView*>(FindChild(kSubgenresFilter, true)),
         mController.GetSubgenresFilter());
}

void SoundStore::AddGrid(ISmartFilledView* view, StoreList list)
{
    auto* grid = dynamic_cast<PurchasablePacksFilter*>(view);
    if (grid == nullptr)
        return;
    grid->SetList(list);
    const std::vector<PurchasablePacksFilter*> grids = GetGrids();
    if (std::find(grids.begin(), grids.end(), grid) == grids.end())
        mGrids.emplace_back(grid);
}

std::vector<PurchasablePacksFilter*> SoundStore::GetGrids() const
{
    std::vector<PurchasablePacksFilter*> grids;
    for (const juce::Component::SafePointer<PurchasablePacksFilter>& grid : mGrids)
        if (grid != nullptr)
            grids.push_back(grid.getComponent());
    return grids;
}

void SoundStore::timerCallback()
{
    const std::uint32_t now = juce::Time::getMillisecondCounter();
    const std::uint32_t elapsed = now - mLastTickMs;
    mLastTickMs = now;
    mController.GetTimers().Advance(elapsed);
    ShowQueuedMessages();
}

void SoundStore::RepaintGrids()
{
    for (PurchasablePacksFilter* grid : GetGrids())
        grid->repaint();
}

void SoundStore::ShowPackState(const std::string&, PackState)
{
    RepaintGrids();
}

void SoundStore::ShowPackProgress(const std::string&, float)
{
    RepaintGrids();
}

void SoundStore::ShowDownloadButtons(const std::string&, bool)
{
    RepaintGrids();
}

void SoundStore::ListsChanged()
{
    for (PurchasablePacksFilter* grid : GetGrids())
        grid->RefreshFromStore();
    const StoreHeadline& headline = mController.GetHeadline();
    mShowPromos(headline.mShowPromos ? 1 : 0);
    ShowCollectionTitle(headline.mShowCollectionTitle, !mController.GetSearchText().empty());
    mShowNoResults(headline.mShowNoResults ? 1 : 0);
    mNoResultsMessage(headline.mNoResultsMessage);
    UpdateCartSummary(mController.GetCartSummary().mCount, mController.GetCartSummary().mTotalText);
    // Once the store is open its new packs are being seen: the badges stay as opening left them.
    if (!mController.IsStoreOpen())
        UpdateNewPackBadges();
}

void SoundStore::RegisterSignals()
{
    ForEachSignal([this](const char* name, auto& signal) { RegisterSignal(name, &signal); });
}

DeclarativeUI::SmartComponent* SoundStore::FindShared(const std::string& name)
{
    if (mShared == nullptr)
        return nullptr;
    const auto found = mShared->GetComponents().find(name);
    return found == mShared->GetComponents().end() ? nullptr : dynamic_cast<SmartComponent*>(found->second);
}

void SoundStore::CollectSharedWidgets()
{
    mSidePanelBadge = FindShared(kSidePanelBadge);
    mFreePacksBadge = FindShared(kFreePacksBadge);
    mToolbarBadge = FindShared(kToolbarBadge);
    SmartComponent* cart = FindShared(kCartPopup);
    mCartCount = cart != nullptr ? cart->FindChild(kCartCount, true) : nullptr;
    mCartTotal = cart != nullptr ? cart->FindChild(kCartTotal, true) : nullptr;
    mCartList = cart != nullptr ? cart->FindChild(kCartList, true) : nullptr;
    mSignInPopup = FindShared(kSignInPopup);
    mOfflinePopup = FindShared(kOfflinePopup);
    mSearchBar = dynamic_cast<SmartSearchBar*>(FindShared(kSearchBar));
    const auto inSignIn = [this](const char* name)
    { return mSignInPopup != nullptr ? mSignInPopup->FindChild(name, true) : nullptr; };
    mSignInEmail = inSignIn(kSignInEmail);
    mSignInMessage = inSignIn(kSignInMessage);
    mSignInProgress = inSignIn(kSignInProgress);
    mSignInPassword = inSignIn(kSignInPassword);
    mSignInButton = dynamic_cast<Button*>(inSignIn(kSignInButton));
    mSignInCancel = dynamic_cast<Button*>(inSignIn(kSignInCancel));
    for (SmartComponent* widget : {mSignInButton.getComponent(), mSignInCancel.getComponent(),
                                   mSignInEmail.getComponent(), mSignInPassword.getComponent()})
        if (widget != nullptr)
            widget->AddListener(this);
}

void SoundStore::onSmartComponentEditingFinished(SmartComponent* component, bool accepted)
{
    if (accepted && component != nullptr &&
        (component == mSignInEmail.getComponent() || component == mSignInPassword.getComponent()))
        SignIn();
}

bool SoundStore::ShowMessage(const std::string& title, const std::string& message)
{
    auto* popup = dynamic_cast<IMessagePopup*>(mMessagePopup.getComponent());
    if (popup == nullptr)
        return false;
    ShowPopupNotice(*popup, IMessagePopup::kError, title, message);
    return true;
}

void SoundStore::ShowQueuedMessages()
{
    for (const StoreMessage& message : mController.TakeMessages())
        ShowMessage(message.mTitle, message.mText);
}

void SoundStore::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    if (component == nullptr)
        return;
    if (component == mSignInButton.getComponent())
        SignIn();
    else if (component == mSignInCancel.getComponent())
        CancelSignIn();
}

void SoundStore::SignIn()
{
    const std::string email = mSignInEmail != nullptr ? mSignInEmail->GetText() : std::string();
    const std::string password = mSignInPassword != nullptr ? mSignInPassword->GetText() : std::string();
    if (email.empty() || password.empty())
        return;
    if (mSignInProgress != nullptr)
        mSignInProgress->setVisible(true);
    HideIfVisible(mSignInMessage);
    mController.RequestSignIn(email, password);
}

void SoundStore::CancelSignIn()
{
    HideIfVisible(mSignInPopup);
    if (mSignInPassword != nullptr)
        mSignInPassword->SetText("");
    mCloseStore();
}

void SoundStore::ResetPackPage()
{
    if (mPresetList != nullptr)
    {
        mPresetList->ClearSelection();
        mPresetList->repaint();
    }
    if (mPresetListHeader != nullptr)
        mPresetListHeader->ResetSort(0);
    ShowComments("");
    mShowPackPage();
}

void SoundStore::ShowComments(const std::string& text)
{
    if (mComments != nullptr)
    {
        mComments->SetText(text);
        mComments->repaint();
    }
    if (mCommentsContainer != nullptr)
        mCommentsContainer->setVisible(!text.empty());
}

void SoundStore::ChooseRow(int row)
{
    mPresetList->ClearSelection();
    mPresetList->AddToSelection(row);
    mPresetList->repaint();
    OnRowClicked(row, ResultList::kLeftClick);
}

bool SoundStore::SelectPresetByName(const std::string& name)
{
    if (mPresetList == nullptr)
        return false;
    const std::vector<StoreResultListRow>& rows = mPresetList->GetRowRecords();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&name](const StoreResultListRow& row) { return row.mName == name; });
    if (found == rows.end())
        return false;
    ChooseRow(static_cast<int>(found - rows.begin()));
    return true;
}

bool SoundStore::IsListPageShown() const
{
    return std::any_of(mListPages.begin(), mListPages.end(),
                       [](const SmartComponent* page) { return page->isVisible(); });
}

void SoundStore::HideSignIn()
{
    HideIfVisible(mSignInPopup);
    HideIfVisible(mSignInProgress);
}

void SoundStore::ShowOffline()
{
    if (mOfflinePopup != nullptr)
        mOfflinePopup->setVisible(true);
    mCloseStore();
}

void SoundStore::ClearSearch()
{
    if (mSearchBar != nullptr)
        mSearchBar->ClearSearchBar();
}

void SoundStore::SelectFirstPreset()
{
    if (mPresetList == nullptr)
        return;
    if (mPresetList->isShowing())
        mPresetList->grabKeyboardFocus();
    if (!mPresetList->GetRowRecords().empty())
        ChooseRow(0);
}

int SoundStore::StepPresetList(bool forward)
{
    if (mPresetList == nullptr)
        return -1;
    const int count = static_cast<int>(mPresetList->GetRowRecords().size());
    const std::vector<int>& selected = mPresetList->GetSelectedRows();
    const int first = selected.empty() ? -1 : selected.front();
    int row = -1;
    if (forward)
        row = first < 0 ? 0 : first + 1;
    else if (first > 0)
        row = first - 1;
    if (row < 0 || row >= count)
        return -1;
    // The list tells its listeners, this panel among them, that its selection changed.
    mPresetList->SetSelectedRows({row}, true);
    return row;
}

void SoundStore::Buy()
{
    if (!mController.RequestPurchase(mController.GetCartProductIds()))
        mController.OnStoreShown(true);
}

void SoundStore::HideIfVisible(SmartComponent* widget)
{
    if (widget != nullptr && widget->isVisible())
        widget->setVisible(false);
}

void SoundStore::SetEmail(const std::string& email)
{
    if (mSignInEmail != nullptr && !email.empty())
    {
        mSignInEmail->SetText(email);
        mSignInEmail->repaint();
    }
    mEmailChanged(email);
}

void SoundStore::ShowSignInResult(int code)
{
    if (mSignInPopup != nullptr && !mSignInPopup->isVisible())
        mSignInPopup->setVisible(true);
    HideIfVisible(mSignInProgress);
    if (mSignInMessage == nullptr)
        return;
    const char* text = code == 2   ? "The email or password is incorrect."
                       : code == 3 ? "Failed to sign in. Please retry."
                                   : "";
    mSignInMessage->SetText(text);
    mSignInMessage->setVisible(*text != '\0');
    mSignInMessage->repaint();
}

std::string SoundStore::BankCountText(int count)
{
    return std::to_string(count) + (count < 2 ? " bank" : " banks");
}

std::string SoundStore::BadgeText(int count)
{
    return count < kBadgeCountLimit ? std::to_string(count) : std::string("99+");
}

void SoundStore::UpdateCartSummary(int count, const std::string& totalText)
{
    if (mCartCount != nullptr)
    {
        mCartCount->SetText(BankCountText(count));
        mCartCount->repaint();
    }
    mCartCountSignal(count);
    if (mCartTotal != nullptr)
    {
        mCartTotal->SetText(totalText);
        mCartTotal->repaint();
    }
}

void SoundStore::ShowCollectionTitle(bool visible, bool searching)
{
    mShowCollection(visible ? 1 : 0);
    mCollectionTitle(searching ? "SEARCH RESULTS" : "LATEST BANKS");
}

void SoundStore::HideHeadline()
{
    mShowPromos(0);
    ShowCollectionTitle(false, false);
}

void SoundStore::ShowCountOn(SmartComponent* badge, int count)
{
    if (badge == nullptr)
        return;
    SmartComponent* text = badge->FindChild(badge->getName().toStdString() + kBadgeCountSuffix, false);
    if (text == nullptr)
        return;
    text->SetText(BadgeText(count));
    text->repaint();
    badge->setVisible(count > 0);
}

void SoundStore::UpdateNewPackBadges()
{
    // The cells' "new" markers follow the counts.
    RepaintGrids();
    const int fresh = mController.CountNewPacks();
    ShowCountOn(mSidePanelBadge, fresh);
    ShowCountOn(mToolbarBadge, fresh);
    ShowCountOn(mFreePacksBadge, mController.CountNewPacks(true));
}

void SoundStore::PresetListChanged()
{
    if (mPresetList != nullptr)
        mPresetList->SetRows(StoreRowsOf(mController));
}

void SoundStore::OnRowClicked(int row, int kind)
{
    if (kind == ResultList::kRightClick)
        return;
    mController.OnStorePresetChosen(row);
    ShowCommentOfRow(row);
}

void SoundStore::OnSortRequested(int column, int titleIndex, bool ascending)
{
    (void)titleIndex;
    mController.SetPresetSort(column, ascending);
}

void SoundStore::OnSelectionChanged(const std::vector<int>& rows)
{
    if (mComments == nullptr)
        return;
    if (rows.empty())
        ShowComments("");
    else
        ShowCommentOfRow(rows.front());
}

void SoundStore::ShowCommentOfRow(int row)
{
    if (mComments == nullptr || mPresetList == nullptr)
        return;
    const std::vector<StoreResultListRow>& rows = mPresetList->GetRowRecords();
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    ShowComments(mController.GetPresetComment(rows[static_cast<std::size_t>(row)].mFilePath));
}

} // namespace Quenmar::JuceQuenmarLib
