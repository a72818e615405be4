#include "Preset/Catalogue/InstrumentCatalogue.h"

#include "stlutils/NumberText.h"
#include "KeptAtExit.h"

#include <algorithm>
#include <limits>
#include <set>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// Rows whose display name never carries the version number.
bool IsShownWithoutVersion(unsigned id)
{
    static constexpr std::array<unsigned, 13> kIds = {15, 22, 48, 60, 66, 71, 77, 78, 82, 84, 86, 96, 101};
    return std::find(kIds.begin(), kIds.end(), id) != kIds.end();
}

std::set<std::int32_t> BuildIdSet(const std::vector<std::string>& idTexts)
{
    std::set<std::int32_t> ids = {0};
    for (const std::string& text : idTexts)
    {
        ids.insert(Stoi(text));
    }
    return ids;
}
} // namespace

InstrumentTables::InstrumentTables(const InstrumentRows& rows, InstrumentAliasTable aliases,
                                   InstrumentVariationTable variations)
    : mRows(rows), mAliases(std::move(aliases)), mVariations(std::move(variations))
{
}

const InstrumentTables& InstrumentTables::GetDefault()
{
    // A host may end its process while an instance's preset-database worker
    // still reads the catalogue.
    static const Platform::KeptAtExit<InstrumentTables> tables(
        GetInstrumentCatalogueRows(), GetInstrumentAliasTableData(), GetInstrumentVariationTableData());
    return tables.Get();
}

const InstrumentRow* InstrumentTables::GetRow(unsigned id) const
{
    return id < kInstrumentCount ? &mRows[id] : nullptr;
}

std::int32_t InstrumentTables::GetCategory(unsigned id) const
{
    const InstrumentRow* row = GetRow(id);
    return row ? row->mCategory : 0;
}

std::int32_t InstrumentTables::GetVersionNumber(unsigned id) const
{
    const InstrumentRow* row = GetRow(id);
    return row ? row->mVersion : 0;
}

const InstrumentVariation* InstrumentTables::GetVariation(std::int32_t id) const
{
    if (id == kNoInstrument)
    {
        return nullptr;
    }
    const auto it = mVariations.find(id);
    return it == mVariations.end() ? nullptr : &it->second;
}

std::string InstrumentTables::GetTableName(unsigned id) const
{
    const InstrumentRow* row = GetRow(id);
    return row ? std::string(row->mTableName) : std::string();
}

std::string InstrumentTables::GetAlias(unsigned id) const
{
    if (id <= static_cast<unsigned>(std::numeric_limits<std::int32_t>::max()))
    {
        const auto it = mAliases.find(static_cast<std::int32_t>(id));
        if (it != mAliases.end())
        {
            return it->second;
        }
    }
    return GetTableName(id);
}

std::string InstrumentTables::GetCanonicalName(const std::string& name) const
{
    for (const auto& [id, alias] : mAliases)
    {
        if (alias == name)
        {
            return GetTableName(static_cast<unsigned>(id));
        }
    }
    return name;
}

std::int32_t InstrumentTables::GetIdFromName(const std::string& name) const
{
    for (unsigned id = 0; id < kInstrumentCount; ++id)
    {
        if (mRows[id].mTableName == name)
        {
            return static_cast<std::int32_t>(id);
        }
    }
    return 0;
}

std::int32_t InstrumentTables::GetIdFromDisplayName(const std::string& name) const
{
    for (unsigned id = 0; id < kInstrumentCount; ++id)
    {
        if (GetName(id, true) == name)
        {
            return static_cast<std::int32_t>(id);
        }
    }
    return 0;
}

std::string InstrumentTables::GetName(unsigned id, bool withVersion) const
{
    const InstrumentRow* row = GetRow(id);
    if (id == 0 || row == nullptr)
    {
        return {};
    }
    std::string name(row->mTableName);
    name += row->mSuffix;
    if (withVersion && !IsShownWithoutVersion(id) && row->mVersion > 1)
    {
        name += std::to_string(row->mVersion);
    }
    return name;
}

std::vector<std::string> InstrumentTables::GetEffectIds() const
{
    std::vector<std::string> ids;
    ids.reserve(50);
    for (unsigned id = 0; id < kInstrumentCount; ++id)
    {
        if (mRows[id].mCategory == kEffectCategory)
        {
            ids.push_back(std::to_string(id));
        }
    }
    return ids;
}

std::int32_t InstrumentTables::CountOf(std::int32_t id) const
{
    const InstrumentVariation* variation = GetVariation(id);
    if (variation && variation->mListed)
    {
        return static_cast<std::int32_t>(variation->mNames.size());
    }
    return 1;
}

std::int32_t InstrumentTables::CountEntries(const std::vector<std::string>& idTexts) const
{
    std::int32_t count = 0;
    for (const std::int32_t id : BuildIdSet(idTexts))
    {
        count += CountOf(id);
    }
    return count;
}

std::pair<std::int32_t, std::string> InstrumentTables::FindEntry(const std::vector<std::string>& idTexts,
                                                                 std::int32_t id) const
{
    std::int32_t offset = 0;
    for (const std::int32_t listed : BuildIdSet(idTexts))
    {
        if (listed == id)
        {
            std::string name = id >= 0 ? GetTableName(static_cast<unsigned>(id)) : std::string();
            const InstrumentVariation* variation = GetVariation(id);
            if (variation && variation->mListed && !variation->mNames.empty())
            {
                name = variation->mNames.front();
            }
            return {offset, name};
        }
        offset += CountOf(listed);
    }
    return {0, std::string()};
}

bool InstrumentTables::IsVariationIndexValid(std::int32_t id, const std::int32_t& index) const
{
    if (id == 0 || mVariations.empty())
    {
        return true;
    }
    const InstrumentVariation* variation = GetVariation(id);
    if (variation == nullptr)
    {
        return true;
    }
    return index >= 0 && static_cast<std::size_t>(index) < variation->mNames.size();
}

std::string GetInstrumentTableName(unsigned id)
{
    return InstrumentTables::GetDefault().GetTableName(id);
}

std::string GetInstrumentAlias(unsigned id)
{
    return InstrumentTables::GetDefault().GetAlias(id);
}

std::string GetCanonicalInstrumentName(const std::string& name)
{
    return InstrumentTables::GetDefault().GetCanonicalName(name);
}

std::int32_t GetInstrumentIdFromName(const std::string& name)
{
    return InstrumentTables::GetDefault().GetIdFromName(name);
}

std::int32_t GetInstrumentIdFromDisplayName(const std::string& name)
{
    return InstrumentTables::GetDefault().GetIdFromDisplayName(name);
}

std::string GetInstrumentName(unsigned id, bool withVersion)
{
    return InstrumentTables::GetDefault().GetName(id, withVersion);
}

std::string GetInstrumentSlug(std::int32_t id)
{
    const InstrumentRow* row =
        id >= 0 ? InstrumentTables::GetDefault().GetRow(static_cast<unsigned>(id)) : nullptr;
    return row != nullptr ? std::string(row->mSecondKey) : std::string();
}

std::string GetProductDisplayName()
{
    return GetInstrumentName(kProductInstrumentId, true);
}

std::vector<std::string> GetEffectInstrumentIds()
{
    return InstrumentTables::GetDefault().GetEffectIds();
}

std::int32_t CountInstrumentEntries(const std::vector<std::string>& idTexts)
{
    return InstrumentTables::GetDefault().CountEntries(idTexts);
}

std::pair<std::int32_t, std::string> FindInstrumentEntry(const std::vector<std::string>& idTexts,
                                                         std::int32_t id)
{
    return InstrumentTables::GetDefault().FindEntry(idTexts, id);
}

bool IsVariationIndexValid(std::int32_t id, const std::int32_t& index)
{
    return InstrumentTables::GetDefault().IsVariationIndexValid(id, index);
}

unsigned GetSlotCount(unsigned id)
{
    if (IsHostInstrument(id) || id == 7)
    {
        return 2;
    }
    if (id == 13)
    {
        return 12;
    }
    if (id == 26)
    {
        return 10;
    }
    return 0;
}

std::pair<std::string, std::string> GetSlotParamPrefix(std::int32_t index, unsigned id)
{
    const auto asUnsigned = [](std::int64_t value)
    { return std::to_string(static_cast<std::uint32_t>(value)); };
    if (IsHostInstrument(id))
    {
        if (index == 0)
        {
            return {std::string(), std::string()};
        }
        return {"_Slot" + asUnsigned(index) + "_", "Part " + asUnsigned(index)};
    }
    if (id == 4)
    {
        return {"Patch" + asUnsigned(index) + "_", "Patch " + asUnsigned(std::int64_t(index) + 1)};
    }
    if (id == 7)
    {
        return {"PROG" + asUnsigned(index) + "_", index == 0 ? "Upper" : "Lower"};
    }
    if (id == 13 || id == 26)
    {
        return {"Voice" + asUnsigned(index) + "_", "Voice " + asUnsigned(std::int64_t(index) + 1)};
    }
    return {std::string(), std::string()};
}

} // namespace Quenmar::JuceQuenmarLib
