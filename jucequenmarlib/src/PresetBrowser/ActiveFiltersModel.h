#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class ActiveFiltersModel;
class PresetBrowserController;
class SmartFilledController;

/// The filter categories of the active-filters bar, by their codes.
enum ActiveFilterCategory : std::int64_t
{
    kFilterVariations = 0,
    kFilterTypes = 1,
    kFilterSubtypes = 2,
    kFilterCharacteristics = 3,
    kFilterBanks = 4,
    kFilterStoreValue = 5,
    kFilterStorePack = 6,
    kFilterDesigners = 7,
    kFilterArtists = 8,
};

/// One chosen filter name, with the category it belongs to (its filter's
/// title and its code).
struct ActiveFilterEntry
{
    std::string mCategory;
    std::string mName;
    std::int64_t mCode = -1;
    bool operator==(const ActiveFilterEntry& other) const
    {
        return mCategory == other.mCategory && mName == other.mName;
    }
};

/// What the active-filters model asks of the bar that shows its entries. The
/// bar lives above the controllers and implements this; it tells the model
/// when it goes (ActiveFiltersModel::OnViewDeleted).
class IActiveFiltersView
{
public:
    virtual ~IActiveFiltersView() = default;
    /// Shows these entries, in order (an empty list: nothing is filtered).
    virtual void SetActiveFilters(const std::vector<ActiveFilterEntry>& entries) = 0;
    /// The model the bar reports to (null: none).
    virtual void SetActiveFiltersModel(ActiveFiltersModel* model) = 0;
};

/// Gathers the names chosen in every filter category of a browser for the
/// active-filters bar. The browser controller owns one; the bar is bound while
/// the browser panel exists. Message thread only.
class ActiveFiltersModel
{
public:
    ActiveFiltersModel() = default;
    ~ActiveFiltersModel();
    ActiveFiltersModel(const ActiveFiltersModel&) = delete;
    ActiveFiltersModel& operator=(const ActiveFiltersModel&) = delete;

    /// Binds the bar (null: none) and the controller whose filters it shows.
    void Bind(PresetBrowserController* controller, IActiveFiltersView* view);
    /// Forgets the bar (it is going away with its panel).
    void ClearView();
    /// The bar is being destroyed: forget it when it is ours.
    void OnViewDeleted(const IActiveFiltersView* view);

    /// Reconciles the entries with each category's filter (in a fixed
    /// order) and hands them to the bar. Entries keep their places: a value
    /// chosen later is added at the end, one no longer chosen goes.
    void Refresh();
    /// Appends the entry unless one of the same code and name is there.
    bool AddEntry(ActiveFilterEntry entry);
    /// Removes the entry at `index` (nothing out of range); with `runAction`
    /// its value is first taken out of its filter, which may refresh the list.
    void RemoveEntry(std::size_t index, bool runAction);
    /// Removes every entry, leaving the filters as they are.
    void RemoveAllEntries();
    /// The entries of one category against its filter (nothing without one).
    void RefreshCategory(SmartFilledController* filter, std::int64_t code);
    /// The entries, in the order they were first chosen.
    const std::vector<ActiveFilterEntry>& GetEntries() const { return mEntries; }

    PresetBrowserController* GetController() const { return mController; }
    IActiveFiltersView* GetView() const { return mView; }

private:
    SmartFilledController* FilterOf(std::int64_t code) const;
    /// Takes the entry's value out of its filter.
    void RunRemoval(const ActiveFilterEntry& entry);

    PresetBrowserController* mController = nullptr;
    IActiveFiltersView* mView = nullptr;
    std::vector<ActiveFilterEntry> mEntries;
};

} // namespace Quenmar::JuceQuenmarLib
