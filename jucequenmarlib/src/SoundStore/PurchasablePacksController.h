#pragma once

#include "PresetBrowser/FilterControllers.h"
#include "SoundStore/PurchasablePack.h"
#include "SoundStore/StoreQueries.h"

#include <string>

namespace Quenmar::JuceQuenmarLib
{

class SoundStoreController;

/// A view of a store pack list that shows the packs' display state (the
/// pack grid). The controller reaches it through its bound views.
class IPackGridView
{
public:
    virtual ~IPackGridView() = default;
    /// False while the view has nothing to show a state with (no action template).
    virtual bool CanShowPackState() const { return true; }
    /// The first item named `packName` takes the state and refills its texts.
    virtual void ApplyPackState(const std::string& packName, PackState state) = 0;
    /// The first item named `packName` shows its download markers again.
    virtual void UpdateDownloadButtons(const std::string& packName) = 0;
    virtual void ShowProgress(const std::string& packName, float progress) = 0;
};

/// One of the store's pack lists as a filter category: the store packs of
/// one list mode, newest release first (after the order prefix's terms),
/// and the condition that restricts the store's preset list to the
/// selected packs.
///
/// Threads: the message thread.
class PurchasablePacksController : public PacksController
{
public:
    /// The join the browser's preset query expects in every WHERE part.
    static constexpr const char* kAllowedJoin =
        " LEFT OUTER JOIN Booleans is_allowed ON is_allowed.value = 1";
    static constexpr const char* kProductIdsJoin =
        " LEFT OUTER JOIN Preset_ProductIds prod_ids ON pi.key_id = prod_ids.preset_key ";

    void Init(const FilterSetup& setup, PresetBrowserController* owner) override;
    /// `joins` is not used: the pack table brings its own genre joins.
    SqlStatement BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                 const std::string& alias, const SqlStatement& extraSelect,
                                 const std::string& prefix) const override;
    /// Refills the name → product id map from every store pack, then lists the query's names in order.
    void RefreshNames(const SqlStatement& sql, bool pruneSelection) override;
    /// Nothing without a store. No pack chosen: the allowed join, and while
    /// the store is open "1=0" so that no preset is listed.
    void BuildWhereClause(const std::string& separator, SqlStatement& out, std::string& joins) override;
    /// Highlights the item, then every view (not only the first) scrolls to it.
    void SetCurrentIndex(int index, float position) override;
    /// A changed selection is the store's pack choice.
    void NotifySelectionChanged() override;

    /// Lists the store packs (of the restriction value's instrument) whose name holds `text` (ASCII letters
    /// in either case, "%" and "_" only as themselves), highest product id first.
    void LoadNamesContaining(const std::string& text);

    void ShowPackState(const std::string& packName, PackState state);
    void ShowPackProgress(const std::string& packName, float progress);
    void ShowDownloadButtons(const std::string& packName);

    void SetListMode(PackListMode mode) { mListMode = mode; }
    PackListMode GetListMode() const { return mListMode; }
    void SetOrderPrefix(std::string prefix) { mOrderPrefix = std::move(prefix); }
    const std::string& GetOrderPrefix() const { return mOrderPrefix; }
    SoundStoreController* GetStore() const { return mStore; }

private:
    template <class F> void ForEachGrid(F&& f);

    PackListMode mListMode = PackListMode::All;
    std::string mOrderPrefix;
    SoundStoreController* mStore = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
