#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// One row of the maker's instrument catalogue.
struct InstrumentRow
{
    std::string_view mTableName; ///< base name, e.g. "Tarvex"
    std::int32_t mVersion;       ///< product generation, shown in display names when above 1
    std::string_view mKey;       ///< lower-case identifier (the instrument's own folder name)
    std::int32_t mCategory;      ///< category number; 9 = effect plug-in
    std::string_view mSuffix;    ///< appended to the table name in display names
    std::string_view mSecondKey; ///< lower-case words joined by hyphens
};

/// The variation record of an instrument: the parameter that selects the
/// variation, the variation names in order, and whether each variation is
/// listed as an entry of its own in instrument lists.
struct InstrumentVariation
{
    std::string mParamName;
    std::vector<std::string> mNames;
    bool mListed = false;
};

inline constexpr unsigned kInstrumentCount = 105;
/// Row 0: no instrument.
inline constexpr std::int32_t kNoInstrument = 0;
inline constexpr std::int32_t kEffectCategory = 9;
/// This instrument's row.
inline constexpr std::int32_t kProductInstrumentId = 5;

/// The multi-instrument preset host's row of today: a two-part preset is saved
/// under it, and its presets hold their instruments as parts.
inline constexpr std::int32_t kMultiHostInstrumentId = 60;

/// The rows of the multi-instrument preset host: a preset of one of them is a
/// host preset whose parts carry the instruments.
constexpr bool IsHostInstrument(std::int64_t id)
{
    return id == 1 || id == 50 || id == kMultiHostInstrumentId;
}

using InstrumentRows = std::array<InstrumentRow, kInstrumentCount>;
using InstrumentAliasTable = std::map<std::int32_t, std::string>;
using InstrumentVariationTable = std::map<std::int32_t, InstrumentVariation>;

/// The checked-in tables of the catalogue (see InstrumentCatalogueTable.cpp).
const InstrumentRows& GetInstrumentCatalogueRows();
const InstrumentAliasTable& GetInstrumentAliasTableData();
const InstrumentVariationTable& GetInstrumentVariationTableData();

/// The catalogue with its alias and variation tables, and the lookups over
/// them. The process uses one instance (GetDefault); tests build others.
/// Read-only after construction, so any thread may use it without a lock.
class InstrumentTables
{
public:
    InstrumentTables(const InstrumentRows& rows, InstrumentAliasTable aliases,
                     InstrumentVariationTable variations);

    static const InstrumentTables& GetDefault();

    /// The row of an id, or nullptr for ids of 105 and above.
    const InstrumentRow* GetRow(unsigned id) const;
    std::int32_t GetCategory(unsigned id) const;
    std::int32_t GetVersionNumber(unsigned id) const;
    bool IsEffect(unsigned id) const { return GetCategory(id) == kEffectCategory; }

    /// The variation record of an id, or nullptr. Row 0's record ("Undefined")
    /// is part of the table but never selects anything: an empty part or a
    /// preset without instrument has no variation to check or fix.
    const InstrumentVariation* GetVariation(std::int32_t id) const;
    const InstrumentVariationTable& GetVariations() const { return mVariations; }

    std::string GetTableName(unsigned id) const;
    std::string GetAlias(unsigned id) const;
    std::string GetCanonicalName(const std::string& name) const;
    std::int32_t GetIdFromName(const std::string& name) const;
    std::int32_t GetIdFromDisplayName(const std::string& name) const;
    std::string GetName(unsigned id, bool withVersion) const;
    std::vector<std::string> GetEffectIds() const;
    std::int32_t CountEntries(const std::vector<std::string>& idTexts) const;
    std::pair<std::int32_t, std::string> FindEntry(const std::vector<std::string>& idTexts,
                                                   std::int32_t id) const;
    bool IsVariationIndexValid(std::int32_t id, const std::int32_t& index) const;

private:
    std::int32_t CountOf(std::int32_t id) const;

    const InstrumentRows& mRows;
    InstrumentAliasTable mAliases;
    InstrumentVariationTable mVariations;
};

// Lookups over the process's catalogue (InstrumentTables::GetDefault()).

/// Table name; empty for ids of 105 and above.
std::string GetInstrumentTableName(unsigned id);
/// The id's alias when it has one, else its table name.
std::string GetInstrumentAlias(unsigned id);
/// The table name of the id whose alias is `name`, else `name` unchanged.
std::string GetCanonicalInstrumentName(const std::string& name);
/// First id whose table name is `name`; 0 when none.
std::int32_t GetInstrumentIdFromName(const std::string& name);
/// First id whose display name with version is `name`; 0 when none.
std::int32_t GetInstrumentIdFromDisplayName(const std::string& name);
/// Display name: table name and suffix, then the version number when asked
/// and above 1 (never for a few rows); empty for 0 and ids of 105 and above.
std::string GetInstrumentName(unsigned id, bool withVersion);
/// The store's name of an instrument (its second key: lower-case words
/// joined by hyphens); empty for negative ids and ids of 105 and above.
std::string GetInstrumentSlug(std::int32_t id);
/// This product's display name with version ("Tarvex3").
std::string GetProductDisplayName();
/// Decimal texts of every effect id, in id order.
std::vector<std::string> GetEffectInstrumentIds();
/// Number of entries of an instrument list built from the ids (id 0 always
/// included; listed variations count one entry each). Throws like std::stoi
/// on a text that is not a number.
std::int32_t CountInstrumentEntries(const std::vector<std::string>& idTexts);
/// (offset, name) of `id` in that list; (0, "") when it is not in it.
std::pair<std::int32_t, std::string> FindInstrumentEntry(const std::vector<std::string>& idTexts,
                                                         std::int32_t id);
/// Whether `index` is a valid variation of `id` (always true for instruments
/// without variations and for id 0).
bool IsVariationIndexValid(std::int32_t id, const std::int32_t& index);
/// Number of named parts of an instrument (2, 12, 10 or 0).
unsigned GetSlotCount(unsigned id);
/// (parameter-name prefix, display label) of part `index` of an instrument.
std::pair<std::string, std::string> GetSlotParamPrefix(std::int32_t index, unsigned id);

} // namespace Quenmar::JuceQuenmarLib
