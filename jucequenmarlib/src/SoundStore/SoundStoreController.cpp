#include "SoundStore/SoundStoreController.h"

#include "PresetBrowser/SmartFilledController.h"
#include "SoundStore/PackNames.h"
#include "SoundStore/StoreLog.h"

#include "NoFollowFiles.h"
#include "timing/CTiming.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <charconv>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
const char* const kSearchOrder = " search_found ASC";
const char* const kCartOrder = " pp.name ASC ";

int ReadInt(const char* text)
{
    int value = 0;
    if (text != nullptr)
        std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

bool IsOne(const char* text)
{
    return text != nullptr && std::string(text) == "1";
}

std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}

const char* const kUsageCategory = "Store";
constexpr int kUsageRevision = 1;
const char* const kUsageOpen = "Open";
const char* const kUsageSelected = "Selected";
const char* const kUsageAddFromViewer = "Add to cart from PackInfoViewer";
const char* const kUsageAddFromGrid = "Add to cart from PurchasablePacksFilter";
const char* const kUsageAdded = "Add to cart";
const char* const kUsageRemoved = "Removed from cart";
const char* const kUsageRegisterCurrent = "Register Current Free Pack";
const char* const kUsageRegister = "Register Free Pack";
const char* const kViewedCountPreference = "Pref_SoundStore_PacksViewedCount";

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

SoundStoreController::SoundStoreController(std::string databasePath, IPresetManager* manager,
                                           std::vector<std::string> instrumentNames,
                                           std::int32_t instrumentId, IInstallerService* service,
                                           PackDestinations destinations, std::string temporaryParent)
    : PresetBrowserController(std::move(databasePath), manager, std::move(instrumentNames)),
      mInstrumentId(instrumentId), mService(service), mInstaller(std::move(destinations)),
      mTemporaryParent(std::move(temporaryParent))
{
    InitFilters();
    // A host that was killed during an installation left its unfinished copies.
    mInstaller.RemoveInterruptedCopies();
}

void SoundStoreController::InitFilters()
{
    FilterSetup packs("Purchasable_Packs", "", "Banks", "p");
    packs.mExtraColumn = "instrument_id";
    packs.mExtraValue = std::to_string(mInstrumentId);
    const std::pair<StoreList, PackListMode> modes[] = {
        {StoreList::Promotions, PackListMode::Promotions}, {StoreList::AllPacks, PackListMode::All},
        {StoreList::Library, PackListMode::Owned},         {StoreList::Cart, PackListMode::InCart},
        {StoreList::FreePacks, PackListMode::Free},
    };
    for (const auto& [list, mode] : modes)
    {
        List(list).Init(packs, this);
        List(list).SetListMode(mode);
    }
    List(StoreList::Cart).SetOrderPrefix(kCartOrder);
    mGenres.Init(FilterSetup("Genres", "sg.genre_id", "Genres", "g"), this);
    mSubgenres.Init(FilterSetup("SubGenres", "ppg.subgenre_id", "Sub-Genres", "sg"), this);
}

void SoundStoreController::ReloadFilterDescriptions()
{
    for (int list = 0; list < static_cast<int>(StoreList::Count); ++list)
        List(static_cast<StoreList>(list)).ReloadDescriptions();
    mGenres.ReloadDescriptions();
    mSubgenres.ReloadDescriptions();
}

SoundStoreController::~SoundStoreController()
{
    StopPopulation();
    if (!mTemporaryFolder.empty())
    {
        // The folder is the store's own (mkdtemp); nothing in it is followed.
        const boost::filesystem::path folder(mTemporaryFolder);
        std::string error;
        if (!Platform::RemoveBelowNoFollow(folder.parent_path().string(), folder.filename().string(), error))
            StoreLog::Log(StoreLog::kStore, LogLevel::Error, "Failed to remove folder ", mTemporaryFolder,
                          " : ", error);
    }
}

// ---- Catalogue ------------------------------------------------------------------------------

StoreSyncResult SoundStoreController::SyncPurchasablePacks(const std::vector<PurchasablePack>& packs)
{
    return JuceQuenmarLib::SyncPurchasablePacks(GetStoreDatabase(), mInstrumentId, packs);
}

bool SoundStoreController::UpdatePurchasablePacks(const PurchasableCatalogue& catalogue)
{
    // The filling flag is atomic: the population task sets it on its own thread.
    if (IsPopulating() || !catalogue.HasCatalogue())
        return false;
    {
        CTiming timing("UpdatePurchasablePacks", LogLevel::Info, StoreLog::kTiming);
        StoreLog::Log(StoreLog::kInternal, LogLevel::Notice,
                      "Loading Purchasable Content into Sound Store Controller");
        SyncPurchasablePacks(catalogue.ConvertContent());
    }
    RefreshDisplay();
    return true;
}

void SoundStoreController::RefreshDisplay()
{
    RefreshStore(false);
    // A refilter of the browser may have replaced the rows the open store lists.
    if (mStoreOpen)
        RefreshPackPresetList();
    // An ownership that arrives while the pack is shown (bought elsewhere, or reported late)
    // takes the page on to its installation.
    if (mStep != PackStep::None && IsPackOwned(mCurrentPack.mProductId))
        AdvanceCurrentPack();
}

void SoundStoreController::SetOwnedProducts(const std::vector<std::int32_t>& productIds)
{
    mOwnedProducts.insert(productIds.begin(), productIds.end());
}

// ---- Opening, filters and search ------------------------------------------------------------

void SoundStoreController::OnStoreShown(bool shown)
{
    if (!shown)
    {
        mTimers.Start(kTimerClose, kCloseMs);
        return;
    }
    mTimers.Stop(kTimerClose);
    // A showing that follows a hide within the close period keeps the sound remembered first.
    if (!mStoreOpen)
        RememberCurrentSound();
    mStoreOpen = true;
    if (!mFirstOpeningDone)
    {
        mFirstOpeningDone = true;
        CreateTemporaryFolder();
        // The catalogue the front end holds goes into the store tables once.
        if (IPresetManager* manager = GetPresetManager())
            manager->UpdatePurchasablePacks(true, true);
    }
    RemoveOwnedPacksFromCart();
    RefreshStore(true);
    PublishViewedPackCount();
    // The store opens on no pack: the pack page of an earlier visit is left.
    PurchasablePacksController& current = List(mCurrentList);
    if (!current.GetSelectedNames().empty())
        current.ClearSelection(true);
    if (mService != nullptr)
        mService->NotifyStoreShown(true);
    ReportUsage(kUsageOpen, nullptr);
}

void SoundStoreController::RememberCurrentSound()
{
    mTriedStorePreset = false;
    mRememberedPresetPath = GetModel().GetCurrentPresetPath();
    IPresetManager* manager = GetPresetManager();
    std::string copy;
    // The current sound may be edited since it was loaded: a copy keeps the edits
    // (only a manager that reaches the instrument's parameters can write one).
    if (manager != nullptr && manager->GetPresetParamWrapper() != nullptr &&
        manager->SavePartPresetToTmp(copy, 0))
        mRememberedPresetPath = copy;
}

void SoundStoreController::PublishViewedPackCount()
{
    const int count = GetStoreDatabase().QueryInt(
        std::string("SELECT COUNT(DISTINCT pp.product_id) FROM Purchasable_Packs pp"));
    if (IPresetManager* manager = GetPresetManager())
        manager->SetSlotParamValue(kViewedCountPreference, static_cast<float>(count), false, 0);
    if (mDisplay != nullptr)
        mDisplay->ShowStoreInitializing(count == 0);
}

void SoundStoreController::ReportUsage(const char* event, const nlohmann::json& content)
{
    if (IPresetManager* manager = GetPresetManager())
        manager->AddUsageEventWithContent(kUsageCategory, event, content, kUsageRevision);
}

void SoundStoreController::SetGenreSelection(const std::vector<std::string>& genres,
                                             const std::vector<std::string>& subgenres)
{
    mGenres.SetSelectedNames(genres, false);
    mSubgenres.SetSelectedNames(subgenres, false);
}

std::vector<std::string> SoundStoreController::QueryNames(const SqlStatement& query)
{
    std::vector<std::string> names;
    GetStoreDatabase().Execute(query,
                               [&names](int count, const char* const* values)
                               {
                                   if (count >= 1 && values[0] != nullptr)
                                       names.emplace_back(values[0]);
                               });
    return names;
}

void SoundStoreController::LoadPackList(StoreList list, const SqlStatement& where,
                                        const SqlStatement& ranking, bool prune)
{
    PurchasablePacksController& target = List(list);
    target.RefreshNames(target.BuildNamesQuery("", where, "pp", ranking, ""), prune);
}

void SoundStoreController::RefreshStore(bool rebuildAll)
{
    LoadPackCache();
    for (auto& [name, info] : mPackCache)
    {
        UpdatePackState(info.mProductId);
        info.mState = GetPackState(info.mProductId);
    }
    // Every refresh says whether the store still waits for the preset database.
    if (mDisplay != nullptr)
        mDisplay->ShowStoreInitializing(IsPopulating());
    const bool searching = !mSearchText.empty();
    const bool genreFiltered = !mGenres.GetSelectedNames().empty() || !mSubgenres.GetSelectedNames().empty();
    for (const StoreList list : {StoreList::AllPacks, StoreList::Library, StoreList::FreePacks})
        List(list).SetOrderPrefix(searching ? kSearchOrder : "");

    SqlStatement ranking;
    SqlStatement searchWhere;
    if (searching)
        BuildSearchRanking(mSearchText, "pp", ranking, searchWhere);
    SqlStatement packWhere = searchWhere;
    SqlStatement genreCondition;
    std::string unusedJoins;
    mGenres.BuildWhereClause(" OR ", genreCondition, unusedJoins);
    if (!genreCondition.mText.empty())
    {
        AppendSql(packWhere, packWhere.mText.empty() ? " WHERE " : " AND ");
        AppendSql(packWhere, genreCondition);
    }
    LoadPackList(StoreList::AllPacks, packWhere, ranking, false);
    if (!mFirstOpeningDone)
    {
        // Before the store was ever opened, only the badges tell of the packs that came.
        if (mDisplay != nullptr)
            mDisplay->UpdateNewPackBadges();
        return;
    }
    if (IsPopulating())
    {
        mHeadline = StoreHeadline{};
        if (mDisplay != nullptr)
            mDisplay->HideHeadline();
        return;
    }
    if (!mStoreOpen && !rebuildAll)
        return;
    // The lists were set up with the controller, before the population merged
    // the descriptions into the database.
    if (rebuildAll)
        ReloadFilterDescriptions();
    LoadPackList(StoreList::Promotions, packWhere, ranking, true);
    LoadPackList(StoreList::Library, searchWhere, ranking, true);
    LoadPackList(StoreList::FreePacks, searchWhere, ranking, true);
    // The genre tree lists the genres of this instrument's packs.
    SqlStatement treeWhere = searchWhere;
    AppendWhereOrAnd(treeWhere, SqlStatement{"pp.instrument_id = ?", {std::int64_t{mInstrumentId}}});
    mGenres.RefreshNames(mGenres.BuildNamesQuery("", treeWhere, "g", ranking, ""), true);
    mSubgenres.RefreshNames(mSubgenres.BuildNamesQuery("", treeWhere, "sg", ranking, ""), true);
    mGenres.RefreshViews();
    UpdateCartSummary();

    const bool anyPack = !GetList(StoreList::AllPacks).GetNames().empty();
    mHeadline.mShowPromos =
        !searching && !genreFiltered && !GetList(StoreList::Promotions).GetNames().empty();
    mHeadline.mShowCollectionTitle = (!searching && genreFiltered) || anyPack;
    mHeadline.mShowNoResults = searching && !anyPack;
    mHeadline.mNoResultsMessage =
        mHeadline.mShowNoResults ? "No results found for \"" + mSearchText + "\"" : std::string();
    if (mDisplay != nullptr)
        mDisplay->ListsChanged();
}

std::vector<std::string> SoundStoreController::GetSubgenresOfGenre(const std::string& genre)
{
    return QueryNames({"SELECT Subgenres.name FROM Subgenres JOIN Genres ON Genres.key_id=Subgenres.genre_id "
                       "WHERE Genres.name=?",
                       {genre}});
}

std::optional<std::string> SoundStoreController::GetGenreOfSubgenre(const std::string& subgenre)
{
    const std::string genre =
        GetStoreDatabase().QueryText({"SELECT Genres.name FROM Genres JOIN Subgenres ON "
                                      "Genres.key_id=Subgenres.genre_id WHERE Subgenres.name=?",
                                      {subgenre}});
    if (genre.empty())
        return std::nullopt;
    return genre;
}

std::string SoundStoreController::GetVisibilityCondition(int ignoreStore) const
{
    if (!mStoreOpen || ignoreStore != 0 || mTemporaryFolder.empty())
        return PresetBrowserController::GetVisibilityCondition(ignoreStore);
    boost::system::error_code error;
    const bool folder = boost::filesystem::is_directory(mTemporaryFolder, error);
    if (error)
        StoreLog::Log(StoreLog::kStore, LogLevel::Error,
                      "SoundStoreController: temporary directory error: ", error.message());
    if (!folder)
        return PresetBrowserController::GetVisibilityCondition(ignoreStore);
    // Downloaded previews live in the temporary folder: the store lists them although they are hidden.
    // instr, not LIKE: "_" and "%" in the folder's path must not act as wildcards.
    return "(pi.hide_in_browser = 0 OR instr(pi.file_path, '" + EscapeSqlString(mTemporaryFolder) +
           "/') = 1)";
}

// ---- Pack cache and look-ups ----------------------------------------------------------------

void SoundStoreController::LoadPackCache()
{
    mCacheLoading = true;
    mPackCache.clear();
    GetStoreDatabase().Execute(
        {"SELECT name, price, base_price, is_free, is_currently_free, preset_count, icons_folder, "
         "product_id, "
         "baseline, discount, is_new, in_cart FROM `Purchasable_Packs` WHERE instrument_id = ?",
         {std::int64_t{mInstrumentId}}},
        [this](int count, const char* const* values)
        {
            if (count < 12 || values[0] == nullptr)
                return;
            PresetPackShortInfo info;
            info.mName = values[0];
            info.mPrice = Text(values[1]);
            info.mBasePrice = Text(values[2]);
            info.mIsFree = IsOne(values[3]);
            info.mIsCurrentlyFree = IsOne(values[4]);
            info.mPresetCount = ReadInt(values[5]);
            info.mIconsFolder = Text(values[6]);
            info.mProductId = ReadInt(values[7]);
            info.mBaseline = Text(values[8]);
            info.mDiscount = Text(values[9]);
            info.mIsNew = IsOne(values[10]);
            info.mInCart = IsOne(values[11]);
            mPackCache.emplace(info.mName, info);
        });
    GetStoreDatabase().execute(
        "SELECT COUNT(preset.key_id), pack.name FROM Preset_Id preset INNER JOIN Packs pack ON pack.key_id = "
        "preset.pack INNER JOIN Purchasable_Packs pp ON pp.name = pack.name WHERE pack.factory = 1 GROUP BY "
        "preset.pack",
        [this](int count, const char* const* values)
        {
            if (count < 2 || values[1] == nullptr)
                return;
            const auto found = mPackCache.find(values[1]);
            if (found != mPackCache.end())
                found->second.mInstalledPresetCount = ReadInt(values[0]);
        });
    mCacheLoading = false;
}

PresetPackShortInfo SoundStoreController::GetPresetPackShortInfo(const std::string& name) const
{
    if (mCacheLoading)
    {
        StoreLog::Log(StoreLog::kDatabase, LogLevel::Warning,
                      "GetPresetPackShortInfo during update for pack ", name);
        return {};
    }
    const auto found = mPackCache.find(name);
    if (found != mPackCache.end())
        return found->second;
    StoreLog::Log(StoreLog::kDatabase, LogLevel::Warning, "No short info found for the preset pack ", name);
    return {};
}

const PresetPackShortInfo* SoundStoreController::FindCachedPack(std::int32_t productId, const char* lookup,
                                                                const char* whileLoading) const
{
    if (mCacheLoading)
    {
        StoreLog::Log(StoreLog::kDatabase, LogLevel::Warning, whileLoading, productId);
        return nullptr;
    }
    // The first entry with the id, in the cache's own order.
    for (const auto& [name, info] : mPackCache)
        if (info.mProductId == productId)
            return &info;
    StoreLog::Log(StoreLog::kStore, LogLevel::Error, "[", lookup, "] Cannot find pack ", productId);
    return nullptr;
}

bool SoundStoreController::PackIsFree(std::int32_t productId) const
{
    const PresetPackShortInfo* info =
        FindCachedPack(productId, "PackIsFree", "PackIsFree called during update for productid ");
    return info != nullptr && info->mIsFree;
}

bool SoundStoreController::PackIsInCart(std::int32_t productId) const
{
    const PresetPackShortInfo* info =
        FindCachedPack(productId, "PackIsInCart", "PackIsInCart called during update for productid ");
    return info != nullptr && info->mInCart;
}

std::string SoundStoreController::GetPackName(std::int32_t productId) const
{
    const PresetPackShortInfo* info =
        FindCachedPack(productId, "GetPackName", "GetPackName called during update for productid ");
    return info != nullptr ? info->mName : std::string();
}

std::int32_t SoundStoreController::GetPackProductId(const std::string& name) const
{
    if (mCacheLoading)
    {
        StoreLog::Log(StoreLog::kDatabase, LogLevel::Warning, "GetPackProductId during update for pack ",
                      name);
        return -1;
    }
    const auto found = mPackCache.find(name);
    if (found == mPackCache.end())
    {
        StoreLog::Log(StoreLog::kStore, LogLevel::Error, "[GetPackProductId] Cannot find pack ", name);
        return -1;
    }
    return found->second.mProductId;
}

bool SoundStoreController::IsPackOwned(std::int32_t productId)
{
    if (mOwnedProducts.count(productId) != 0)
        return true;
    return GetStoreDatabase().QueryText({"SELECT owned FROM `Purchasable_Packs` WHERE product_id=? AND "
                                         "instrument_id=?",
                                         {std::int64_t{productId}, std::int64_t{mInstrumentId}}}) == "1";
}

// ---- Cart -----------------------------------------------------------------------------------

void SoundStoreController::AddToCart(std::int32_t productId)
{
    GetStoreDatabase().Execute(
        {"UPDATE `Purchasable_Packs` SET in_cart=1 WHERE product_id=?", {std::int64_t{productId}}});
    RefreshStore(false);
    ReportUsage(kUsageAdded, GetPackName(productId));
}

void SoundStoreController::RemoveFromCart(std::int32_t productId)
{
    GetStoreDatabase().Execute(
        {"UPDATE `Purchasable_Packs` SET in_cart=0 WHERE product_id=?", {std::int64_t{productId}}});
    RefreshStore(false);
    ReportUsage(kUsageRemoved, GetPackName(productId));
}

void SoundStoreController::RemovePacksFromCart(std::vector<std::int32_t>& productIds)
{
    SqlStatement statement{"UPDATE `Purchasable_Packs` SET in_cart=0 WHERE product_id IN (" +
                               SqlPlaceholders(productIds.size()) + ")",
                           {}};
    for (const std::int32_t id : productIds)
        statement.mValues.emplace_back(std::int64_t{id});
    if (!productIds.empty())
        GetStoreDatabase().Execute(statement);
    RefreshStore(false);
    for (const std::int32_t id : productIds)
        ReportUsage(kUsageRemoved, GetPackName(id));
    productIds.clear();
}

std::vector<std::int32_t> SoundStoreController::GetCartProductIds()
{
    std::vector<std::int32_t> ids;
    GetStoreDatabase().Execute(
        {"SELECT product_id FROM `Purchasable_Packs` WHERE in_cart=1 AND instrument_id=?",
         {std::int64_t{mInstrumentId}}},
        [&ids](int count, const char* const* values)
        {
            if (count >= 1)
                ids.push_back(ReadInt(values[0]));
        });
    return ids;
}

void SoundStoreController::RemoveOwnedPacksFromCart()
{
    std::vector<std::int32_t> owned;
    for (const std::int32_t id : GetCartProductIds())
        if (IsPackOwned(id))
            owned.push_back(id);
    if (!owned.empty())
        RemovePacksFromCart(owned);
}

bool SoundStoreController::IsCurrentPackInCart()
{
    std::vector<std::string> values;
    GetStoreDatabase().Execute(
        {"SELECT in_cart FROM `Purchasable_Packs` WHERE product_id=? AND instrument_id=?",
         {std::int64_t{mCurrentPack.mProductId}, std::int64_t{mInstrumentId}}},
        [&values](int count, const char* const* row)
        {
            if (count >= 1)
                values.push_back(Text(row[0]));
        });
    return values.size() == 1 && values.front() == "1";
}

void SoundStoreController::UpdateCartSummary()
{
    if (IsPopulating())
        return;
    PurchasablePacksController& cart = List(StoreList::Cart);
    cart.RefreshNames(cart.BuildNamesQuery("", {}, "pp", {}, ""), true);
    std::vector<std::string> prices;
    GetStoreDatabase().Execute(cart.BuildNamesQuery("", {}, "pp", {", price", {}}, ""),
                               [&prices](int count, const char* const* values)
                               {
                                   if (count >= 2)
                                       prices.push_back(Text(values[1]));
                               });
    mCartSummary = SummariseCart(prices);
}

// ---- Pack states and selection --------------------------------------------------------------

PackState SoundStoreController::GetPackState(std::int32_t productId) const
{
    const auto found = mPackStates.find(productId);
    return found != mPackStates.end() ? found->second : PackState::Buy;
}

void SoundStoreController::UpdatePackState(std::int32_t productId)
{
    if (productId == mCurrentPack.mProductId && productId != 0)
    {
        UpdateCurrentPackState();
        return;
    }
    PackState state = PackState::Buy;
    if (mPendingPurchases.count(productId) != 0)
        state = mPurchasePollCountdown != 0 ? PackState::Syncing : PackState::Retry;
    else if (IsPackOwned(productId))
        state = IsPackInstalled(productId) ? PackState::Installed : PackState::Owned;
    else if (PackIsFree(productId))
        state = PackState::Get;
    else if (PackIsInCart(productId))
        state = PackState::InCart;
    SetPackState(productId, state);
}

void SoundStoreController::SetPackState(std::int32_t productId, PackState state)
{
    mPackStates[productId] = state;
    if (productId == mCurrentPack.mProductId && state != mCurrentPack.mState)
    {
        mCurrentPack.mState = state;
        // A pack that became owned or pending drops its price, whatever the step.
        if (mPackPage != nullptr)
        {
            mPackPage->ApplyButtonState(state);
            mPackPage->ShowPackStep(static_cast<int>(mStep));
        }
    }
    const std::string name = GetPackName(productId);
    if (name.empty())
        return;
    for (const StoreList list : {StoreList::Promotions, StoreList::AllPacks, StoreList::FreePacks})
        List(list).ShowPackState(name, state);
    if (mDisplay != nullptr)
        mDisplay->ShowPackState(name, state);
}

void SoundStoreController::InitCurrentPresetPackInfo(const std::string& name)
{
    CTiming timing("[SoundStore] InitCurrentPresetPackInfo", LogLevel::Info, StoreLog::kTiming);
    mCurrentPack = PurchasablePack{};
    GetStoreDatabase().Execute(
        {"SELECT name, description, price, base_price, is_free, preset_count, "
         "icons_folder, product_id, parents, "
         "baseline, is_currently_free, discount, sound_designer, issued_on FROM "
         "`Purchasable_Packs` WHERE name=? "
         "AND instrument_id = ?",
         {name, std::int64_t{mInstrumentId}}},
        [this](int count, const char* const* values)
        {
            if (count < 14)
                return;
            mCurrentPack.mName = Text(values[0]);
            mCurrentPack.mDescription = Text(values[1]);
            mCurrentPack.mPrice = Text(values[2]);
            mCurrentPack.mBasePrice = Text(values[3]);
            mCurrentPack.mIsFree = IsOne(values[4]);
            mCurrentPack.mPresetCount = ReadInt(values[5]);
            mCurrentPack.mIconsFolder = Text(values[6]);
            mCurrentPack.mProductId = ReadInt(values[7]);
            mCurrentPack.mParents = ParentsFromText(Text(values[8]));
            std::stable_sort(mCurrentPack.mParents.begin(), mCurrentPack.mParents.end(),
                             [](const PackParent& a, const PackParent& b)
                             { return a.mProductCode < b.mProductCode; });
            mCurrentPack.mBaseline = Text(values[9]);
            mCurrentPack.mIsCurrentlyFree = IsOne(values[10]);
            mCurrentPack.mDiscount = Text(values[11]);
            mCurrentPack.mSoundDesigner = Text(values[12]);
            const std::string issued = Text(values[13]);
            if (const auto date = DateFromStoreText(issued))
                mCurrentPack.mIssuedOn = *date;
            else
                StoreLog::Log(StoreLog::kDatabase, LogLevel::Error,
                              "Invalid value for the field 'issued_on' of the pack ", mCurrentPack.mProductId,
                              ": ", issued, " is not a date.");
        });
    mCurrentPack.mPreviewable = QueryNames(
        {"SELECT DISTINCT name FROM `Purchasable_Packs_Preview` WHERE product_id=? AND instrument_id=?",
         {std::int64_t{mCurrentPack.mProductId}, std::int64_t{mInstrumentId}}});
    if (mPackStates.count(mCurrentPack.mProductId) == 0)
        mPackStates[mCurrentPack.mProductId] = PackState::Buy;
    mCurrentPack.mState = mPackStates[mCurrentPack.mProductId];
}

void SoundStoreController::SelectPack(StoreList list, const std::string& name)
{
    CTiming timing("[SoundStore] PurchasablePackSelected", LogLevel::Info, StoreLog::kTiming);
    PurchasablePacksController& chosen = List(list);
    chosen.SetSelectedNames({}, false);
    if (name.empty())
    {
        SetPackStep(PackStep::None);
        RefreshPackPresetList();
        return;
    }
    if (list != mCurrentList)
        List(mCurrentList).SetSelectedNames({}, false);
    mCurrentList = list;
    // A closed store keeps no selection.
    if (!mStoreOpen || !Contains(chosen.GetNames(), name))
        return;
    chosen.SetSelectedNames({name}, false);
    if (name == mSelectedPackName)
    {
        ShowCurrentPack(false);
        return;
    }
    mSelectedPackName = name;
    ReportUsage(kUsageSelected, name);
    // Another pack's presets start in name order, as its page's header shows.
    mPresetSortColumn = 0;
    mPresetSortAscending = true;
    InitCurrentPresetPackInfo(name);
    if (mPackPage != nullptr)
        mPackPage->SetPack(mCurrentPack);
    ShowCurrentPack(true);
    SetPackStep(PackStep::Selected);
    mAutoInstall = false;
    AdvanceCurrentPack();
}

void SoundStoreController::ShowCurrentPack(bool newPack)
{
    RefreshPackPresetList();
    if (mDisplay == nullptr)
        return;
    mDisplay->PackPageOpened();
    if (newPack)
        mDisplay->SelectFirstPreset();
    PlayCurrentPackDemo();
}

void SoundStoreController::PlayCurrentPackDemo()
{
    IPresetManager* manager = GetPresetManager();
    if (manager == nullptr)
        return;
    // Which of a pack's songs comes first is the database's choice; a pack without one gives an empty
    // address.
    const std::string url = GetStoreDatabase().QueryText(
        {"SELECT d.url FROM Purchasable_Packs_DemoSongs p JOIN Demo_Songs d ON p.song_id = d.key_id WHERE "
         "p.product_id = ? LIMIT 1;",
         {std::int64_t{mCurrentPack.mProductId}}});
    manager->SetAudioStreamerUrl(url);
}

void SoundStoreController::OnPackListSelectionChanged(PurchasablePacksController& list)
{
    for (int index = 0; index < static_cast<int>(StoreList::Count); ++index)
    {
        const auto which = static_cast<StoreList>(index);
        if (&List(which) != &list || which == StoreList::Cart)
            continue;
        const std::vector<std::string> selected = list.GetSelectedNames();
        SelectPack(which, selected.empty() ? std::string() : selected.front());
        return;
    }
}

bool SoundStoreController::SelectFilterByName(const std::string& packName)
{
    if (mDisplay == nullptr)
        return false;
    RefreshStore(false);
    mDisplay->OpenStoreRequested();
    for (const StoreList list :
         {StoreList::AllPacks, StoreList::Library, StoreList::Promotions, StoreList::FreePacks})
    {
        if (Contains(List(list).GetNames(), packName))
        {
            List(list).SetSelectedNames({packName}, true);
            return true;
        }
    }
    return false;
}

void SoundStoreController::SetPresetSort(int column, bool ascending)
{
    mPresetSortColumn = column;
    mPresetSortAscending = ascending;
    RefreshPackPresetList();
}

void SoundStoreController::SortPackPresets()
{
    const auto key = [this](const PresetResultRow& row) -> std::string
    {
        switch (mPresetSortColumn)
        {
        case 0:
            return row.mId.mName;
        case 1:
            return row.mId.mSoundDesigner;
        case 2:
            return GetInstrumentDisplayName(row.mId);
        case 3:
            return row.mId.mType.empty() ? row.mId.mLegacyType : row.mId.mType;
        default:
            return {};
        }
    };
    std::vector<PresetResultRow>& rows = GetModel().GetResultRowsForUpdate();
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const PresetResultRow& a, const PresetResultRow& b)
                     { return mPresetSortAscending ? key(a) < key(b) : key(b) < key(a); });
}

std::string SoundStoreController::GetPresetComment(const std::string& filePath)
{
    if (filePath.empty())
        return {};
    return GetStoreDatabase().QueryText({"SELECT comment FROM `Preset_Id` WHERE file_path=?",
                                         {GetCanonicalPathString(boost::filesystem::path(filePath), true)}});
}

void SoundStoreController::RefreshPackPresetList()
{
    bool noPresets = !mStoreOpen || mCurrentPack.mProductId == 0;
    if (!noPresets)
    {
        GetPacksFilter().SetSelectedNames({mCurrentPack.mName}, false);
        // A pack none of whose presets is in the database gives the bank filter no condition:
        // the list would show every other pack's presets.
        SqlStatement packCondition;
        std::string unusedJoins;
        GetPacksFilter().BuildWhereClause(" OR ", packCondition, unusedJoins);
        noPresets = packCondition.mText.empty();
    }
    if (noPresets)
    {
        // No pack chosen, or none of its presets there: the store lists no preset.
        GetModel().GetResultRowsForUpdate().clear();
        if (mDisplay != nullptr)
            mDisplay->PresetListChanged();
        return;
    }
    RefreshPresetList(true, true);
    SortPackPresets();
    if (mDisplay != nullptr)
        mDisplay->PresetListChanged();
}

void SoundStoreController::OnPackInfoViewerAction()
{
    const std::int32_t id = mCurrentPack.mProductId;
    if (id == 0)
        return;
    switch (GetPackState(id))
    {
    case PackState::Buy:
        ReportUsage(kUsageAddFromViewer, mCurrentPack.mName);
        AddToCart(id);
        return;
    case PackState::Get:
        RegisterCurrentFreePack();
        return;
    case PackState::Owned:
        InstallCurrentPack();
        return;
    case PackState::Retry:
        RetryPurchaseConfirmation();
        return;
    default:
        return;
    }
}

void SoundStoreController::OnPackButtonAction(const std::string& name)
{
    const std::int32_t id = GetPackProductId(name);
    if (id <= 0)
        return;
    if (mPendingPurchases.count(id) != 0)
    {
        // Still polling: wait; polling given up: the button asks again.
        if (mPurchasePollCountdown == 0)
            RetryPurchaseConfirmation();
        return;
    }
    if (IsPackOwned(id))
    {
        if (!IsPackInstalled(id))
            InstallPack(id);
        return;
    }
    if (PackIsFree(id))
    {
        RegisterFreePack(id);
        return;
    }
    if (PackIsInCart(id))
        return;
    ReportUsage(kUsageAddFromGrid, name);
    AddToCart(id);
}

void SoundStoreController::RegisterCurrentFreePack()
{
    const std::int32_t id = mCurrentPack.mProductId;
    if (!mCurrentPack.mIsFree && !mCurrentPack.mIsCurrentlyFree)
        return;
    SetPackState(id, PackState::Busy);
    mAutoInstall = true;
    // A refused registration leaves nothing busy: opening the store again recomputes every state.
    if (mService == nullptr || !mService->RegisterFreePack(id))
    {
        mAutoInstall = false;
        OnStoreShown(true);
    }
    ReportUsage(kUsageRegisterCurrent, mCurrentPack.mName);
}

void SoundStoreController::RegisterFreePack(std::int32_t productId)
{
    if (!PackIsFree(productId))
        return;
    if (mService != nullptr && mService->RegisterFreePack(productId))
        SetPackState(productId, PackState::Busy);
    ReportUsage(kUsageRegister, GetPackName(productId));
}

} // namespace Quenmar::JuceQuenmarLib
