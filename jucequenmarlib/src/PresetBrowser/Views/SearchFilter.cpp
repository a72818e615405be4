#include "PresetBrowser/Views/SearchFilter.h"

#include "PresetBrowser/PresetBrowserController.h"

#include <array>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr std::array<const char*, 9> kDisplayNames = {
    "Instrument", "Type", "Subtype", "Style", "Bank", "Store (Bank)", "Store (Preset)", "Designer", "Artist"};
/// A suggestion adds to the names already chosen, and the list follows at once.
constexpr bool kAdditive = true;
constexpr bool kNotify = true;

bool IsKnown(SearchFilters::FiltersCategories category)
{
    return category >= 0 && static_cast<std::size_t>(category) < kDisplayNames.size();
}

SmartFilledController* FilterOf(PresetBrowserController& controller,
                                SearchFilters::FiltersCategories category)
{
    switch (category)
    {
    case SearchFilters::eInstrument:
        return &controller.GetVariationsFilter();
    case SearchFilters::eType:
        return &controller.GetTypesFilter();
    case SearchFilters::eSubtype:
        return &controller.GetSubtypesFilter();
    case SearchFilters::eStyle:
        return &controller.GetCharacteristicsFilter();
    case SearchFilters::eBank:
        return &controller.GetPacksFilter();
    case SearchFilters::eDesigner:
        return &controller.GetDesignersFilter();
    case SearchFilters::eArtist:
        return &controller.GetArtistsFilter();
    default:
        return nullptr; // the sound store's
    }
}
} // namespace

std::string SearchFilters::GetDisplayName(FiltersCategories category)
{
    if (!IsKnown(category))
        throw std::runtime_error("Invalid filter type conversion.");
    return kDisplayNames[static_cast<std::size_t>(category)];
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
    if (SmartFilledController* filter = FilterOf(*controller, mCategory))
        filter->ToggleName(mName, kAdditive, kNotify);
}

} // namespace Quenmar::JuceQuenmarLib
