#include "PresetBrowser/Views/SearchFilter.h"

#include "PresetBrowser/BrowserFilterRegistry.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <array>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The sound store's categories: no filter of this browser has them.
constexpr std::array<const char*, 2> kStoreNames = {"Store (Bank)", "Store (Preset)"};
/// A suggestion adds to the names already chosen, and the list follows at once.
constexpr bool kAdditive = true;
constexpr bool kNotify = true;

/// A browser filter's category or one of the sound store's.
bool IsKnown(SearchFilters::FiltersCategories category)
{
    return FilterRowOfCategory(category) != nullptr || SearchFilters::IsStore(category);
}
} // namespace

bool SearchFilters::IsStore(FiltersCategories category)
{
    return category == eStoreBank || category == eStorePreset;
}

std::string SearchFilters::GetDisplayName(FiltersCategories category)
{
    if (!IsKnown(category))
        throw std::runtime_error("Invalid filter type conversion.");
    if (const BrowserFilterRow* row = FilterRowOfCategory(category))
        return row->mSearchName;
    return kStoreNames[static_cast<std::size_t>(category - SearchFilters::eStoreBank)];
}

SearchFilter::SearchFilter(SearchFilters::FiltersCategories category, std::string name)
    : mCategory(category), mName(std::move(name))
{
    if (!IsKnown(category))
        throw std::runtime_error("Filter callback not found");
}

void SearchFilter::Apply(PresetBrowserController* controller) const
{
    if (controller == nullptr)
        return;
    // The sound store's categories have no filter here.
    if (const BrowserFilterRow* row = FilterRowOfCategory(mCategory))
        controller->GetFilter(row->mFilter).ToggleName(mName, kAdditive, kNotify);
}

} // namespace Quenmar::JuceQuenmarLib
