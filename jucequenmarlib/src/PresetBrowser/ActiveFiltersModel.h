#pragma once

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class ActiveFiltersModel;
class PresetBrowserController;

/// One chosen filter name, with the category it belongs to.
struct ActiveFilterEntry
{
    std::string mCategory;
    std::string mName;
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

    /// Binds the bar (null: none) and the controllers whose filters it shows;
    /// `soundStore` is the sound store's browser controller, null for none.
    void Bind(PresetBrowserController* controller, PresetBrowserController* soundStore,
              IActiveFiltersView* view);
    /// Forgets the bar (it is going away with its panel).
    void ClearView();
    /// The bar is being destroyed: forget it when it is ours.
    void OnViewDeleted(const IActiveFiltersView* view);

    /// Collects the chosen names of each category and hands them to the bar.
    void Refresh();
    /// The entries of the last Refresh.
    const std::vector<ActiveFilterEntry>& GetEntries() const { return mEntries; }

    PresetBrowserController* GetController() const { return mController; }
    PresetBrowserController* GetSoundStoreController() const { return mSoundStore; }
    IActiveFiltersView* GetView() const { return mView; }

private:
    PresetBrowserController* mController = nullptr;
    PresetBrowserController* mSoundStore = nullptr;
    IActiveFiltersView* mView = nullptr;
    std::vector<ActiveFilterEntry> mEntries;
};

} // namespace Quenmar::JuceQuenmarLib
