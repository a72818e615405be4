#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

class PresetBrowserController;

namespace SearchFilters
{
/// The filter categories a search suggestion (and an active filter) belongs to.
enum FiltersCategories : std::int64_t
{
    eInstrument = 0,
    eType = 1,
    eSubtype = 2,
    eStyle = 3,
    eBank = 4,
    eStoreBank = 5,
    eStorePreset = 6,
    eDesigner = 7,
    eArtist = 8,
};

/// "Instrument", "Type", ... "Artist" (the filter rows' names, the sound store's two);
/// std::runtime_error "Invalid filter type conversion." for a category of neither.
std::string GetDisplayName(FiltersCategories category);
/// One of the sound store's two categories.
bool IsStore(FiltersCategories category);
} // namespace SearchFilters

/// One suggested filter: a name of a category. Applying it toggles the name
/// in that category's filter of the browser controller (added when not
/// selected, else removed), which refilters the presets. The sound store's
/// categories need a store controller, which this browser has not: they do
/// nothing. Message thread only.
struct SearchFilter
{
    /// std::runtime_error "Filter callback not found" for a category of no filter row and not the store's.
    SearchFilter(SearchFilters::FiltersCategories category, std::string name);

    void Apply(PresetBrowserController* controller) const;

    SearchFilters::FiltersCategories mCategory;
    std::string mName;
};

} // namespace Quenmar::JuceQuenmarLib
