#pragma once

#include "Preset/PresetDataId.h"
#include "PresetBrowser/BrowserFilterRegistry.h"
#include "PresetBrowser/Database.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/PresetListMode.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPresetBrowserPanel;

/// The filters of the browser, one per registry row.
class IBrowserFilters
{
public:
    virtual SmartFilledController& GetFilter(BrowserFilter filter) = 0;
    virtual const SmartFilledController& GetFilter(BrowserFilter filter) const = 0;

protected:
    ~IBrowserFilters() = default;
};

/// The browser's hooks the preset list follows: the conditions it is made
/// of, and what it asks the browser to do with the rows it finds.
class IListHooks
{
public:
    virtual std::string GetVisibilityCondition(int ignoreStore) const = 0;
    virtual std::pair<std::string, std::string>
    BuildPresetInstrumentFilter(const std::vector<std::string>& keys, bool flag) const = 0;
    virtual void UpdateSmartFilledMatchingNames() = 0;
    virtual void RefreshPresetList(bool refilter, bool showCurrent) = 0;
    virtual void GetCharacteristicsByType(std::map<std::string, std::vector<std::string>>& out) = 0;
    virtual void LoadSelectedPreset() = 0;
    virtual void SelectResultRowByPath(const PresetDataId& id, const std::string& path) = 0;
    virtual void ClearResultSelection() = 0;
    virtual bool IsSoundDesignerMode() const = 0;

protected:
    ~IListHooks() = default;
};

/// Where the preset list shows: the bound browser panel (null: none) and a
/// connected controller keyboard's browsing screen.
class IListViews
{
public:
    virtual IPresetBrowserPanel* GetBrowserPanel() const = 0;
    /// The names that still find presets changed.
    virtual void NotifyHardwareNamesChanged() = 0;

protected:
    ~IListViews() = default;
};

/// What PresetBrowserList is given at construction.
struct ListPorts
{
    PresetBrowserModel& mModel;
    IListHooks& mHooks;
    IListViews& mViews;
};

/// The preset list: the filters, one per registry row, and the search text,
/// list mode, variation and sort order they are combined with into the
/// result rows; the recount of the names that still find presets; and the
/// preset queries other parts of the program ask for.
class PresetBrowserList final : public IBrowserFilters
{
public:
    explicit PresetBrowserList(const ListPorts& ports);

    /// The filter of a registry row, made by the row.
    SmartFilledController& GetFilter(BrowserFilter filter) override
    {
        return *mFilters[static_cast<std::size_t>(filter)];
    }
    const SmartFilledController& GetFilter(BrowserFilter filter) const override
    {
        return *mFilters[static_cast<std::size_t>(filter)];
    }

    /// The first activation (true) computes the list; later ones do nothing (false).
    bool Activate() { return !std::exchange(mActivated, true); }
    bool IsActivated() const { return mActivated; }
    void SetRandomOrder(bool random) { mRandomOrder = random; }
    void SetCurrentTagName(const std::string& name) { mCurrentTagName = name; }
    const std::string& GetCurrentTagName() const { return mCurrentTagName; }
    /// The variation the list and the queries keep to (none: every one).
    void SetVariationKey(std::optional<int> key) { mVariationKey = key; }
    const std::optional<int>& GetVariationKey() const { return mVariationKey; }
    const SqlStatement& GetLastWhere() const { return mLastWhere; }
    /// True while LoadFirstResult loads: the panel keeps its selection.
    bool IsLoadingFirstResult() const { return mLoadingFirstResult; }

    void filterPresetList(const std::string& searchText, int mode, bool favoritesFirst, bool featuredFirst,
                          int primary, bool primaryDescending, int secondary, bool secondaryDescending);
    void RefreshPresetList(bool refilter, bool showCurrent);
    void UpdateSmartFilledControllers(bool refilter);
    void UpdateSmartFilledMatchingNames();
    void RefreshFilterViewStates();
    void LoadFirstResult();
    bool SelectPresetInResults(const std::string& path);

    std::vector<std::string> GetTypeNames(int mode, const std::string& bank, int factoryKind, int instrument);
    std::vector<PresetDataId> GetPresets(int mode, int instrument);
    std::vector<PresetDataId> GetPresetsByTypesAndPacks(int mode, const std::string& bank, int factoryKind,
                                                        const std::string& type, int instrument,
                                                        const std::string& subtype,
                                                        const std::vector<std::string>& characteristics,
                                                        bool useBrowserInstruments);
    void GetCharacteristicsByType(std::map<std::string, std::vector<std::string>>& out);
    void GetAllCharacteristicNames(std::vector<std::string>& out);

private:
    struct FilterWhereParts
    {
        SqlStatement mStream;
        /// Each filter's part, by its row (empty for filters without one).
        std::array<SqlStatement, kBrowserFilterCount> mFilters;
        SqlStatement mInstruments, mSearch;
        std::string mExtraJoins;
        std::string mPrefix;
    };

    FilterWhereParts BuildFilterWhereParts(const std::string& searchText, bool baseOnly);
    /// The parts in the WHERE clause's order: the filters' by their rows, the
    /// instruments' among them, the search's last; `left` is left out.
    static std::vector<const SqlStatement*> OrderedWhereParts(const FilterWhereParts& parts,
                                                              const SqlStatement* left);
    static std::string FixedJoins();
    SqlStatement VariationCondition() const;
    FilterCharacteristicsController& GetCharacteristicsFilter()
    {
        return dynamic_cast<FilterCharacteristicsController&>(GetFilter(BrowserFilter::kCharacteristics));
    }

    PresetBrowserModel& mModel;
    IListHooks& mHooks;
    IListViews& mViews;
    /// The filters, one per registry row, in its order.
    std::array<std::unique_ptr<SmartFilledController>, kBrowserFilterCount> mFilters;
    SqlStatement mLastWhere;
    bool mActivated = false;
    bool mRefreshRunning = false;
    bool mRandomOrder = false;
    bool mLoadingFirstResult = false;
    std::string mCurrentTagName;
    std::optional<int> mVariationKey;
};

} // namespace Quenmar::JuceQuenmarLib
