// Catalogue rows (packs, designers, artists, types, subtypes, instruments,
// variations, characteristics): created on demand from the names found in
// preset files, one at a time or in one statement per table for a scan.

#include "PresetBrowser/PresetBrowserModel.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "PresetBrowser/SqlListBuilders.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <cstdlib>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// "INSERT OR IGNORE INTO <table> (<columns>) VALUES (?,..),(?,..)" for `rows` rows.
std::string MultiRowInsert(const std::string& head, std::size_t columns, std::size_t rows)
{
    const std::string group = "(" + SqlPlaceholders(columns) + ")";
    std::string sql = head + " VALUES ";
    for (std::size_t r = 0; r < rows; ++r)
    {
        sql += (r == 0 ? "" : ", ") + group;
    }
    return sql;
}

std::int64_t ToKey(const char* value)
{
    return value != nullptr ? static_cast<std::int64_t>(std::strtoll(value, nullptr, 10)) : 0;
}

/// Upper-cased characters compared as signed chars: bytes of non-ASCII
/// letters sort before the ASCII ones.
bool CaseInsensitiveLess(const std::string& a, const std::string& b)
{
    const auto upper = [](char c) { return static_cast<signed char>(stlutils::ToUpperAscii(c)); };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&upper](char x, char y) { return upper(x) < upper(y); });
}

} // namespace

std::int64_t PresetBrowserModel::AddPack(const std::string& name, bool factory)
{
    if (name.empty())
    {
        return 0;
    }
    mDatabase.Execute(
        {"INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)", {name, std::int64_t{factory}}});
    return GetPackKey(name, factory);
}

std::int64_t PresetBrowserModel::AddSoundDesigner(const std::string& name)
{
    return name.empty() ? 0 : AddNamedRow("Sound_Designers", name);
}

std::int64_t PresetBrowserModel::AddArtist(const std::string& name)
{
    return name.empty() ? 0 : AddNamedRow("Artists", name);
}

std::int64_t PresetBrowserModel::AddType(const std::string& name)
{
    return name.empty() ? 0 : AddNamedRow("Types_V2", name);
}

std::int64_t PresetBrowserModel::AddNamedRow(const std::string& table, const std::string& name)
{
    const std::string quoted = QuoteSqlIdentifier(table);
    mDatabase.Execute({"INSERT OR IGNORE INTO " + quoted + " (name) VALUES (?)", {name}});
    return QueryKey({"SELECT key_id FROM " + quoted + " WHERE name = ?", {name}});
}

std::int64_t PresetBrowserModel::AddSubtype(const std::string& subtype, const std::string& type)
{
    if (type.empty())
    {
        return 0;
    }
    const std::int64_t typeKey = GetTypeKey(type);
    if (typeKey == 0)
    {
        return 0; // callers add the type first
    }
    return AddSubtypeRow(subtype, typeKey);
}

std::int64_t PresetBrowserModel::AddSubtypeRow(const std::string& subtype, std::int64_t typeKey)
{
    mDatabase.Execute(
        {"INSERT OR IGNORE INTO Subtypes_V2 (name, type_key) VALUES (?, ?)", {subtype, typeKey}});
    return QueryKey({"SELECT key_id FROM Subtypes_V2 WHERE name = ? AND type_key = ?", {subtype, typeKey}});
}

void PresetBrowserModel::AddInstrument(unsigned id)
{
    if (id == 0)
    {
        return;
    }
    const InstrumentTables& tables = InstrumentTables::GetDefault();
    mDatabase.Execute(
        {"INSERT OR REPLACE INTO Instruments (key_id, name, display_name, version, category_id) "
         "VALUES (?, ?, ?, ?, ?)",
         {std::int64_t{id}, GetInstrumentTableName(id), GetInstrumentAlias(id),
          std::to_string(tables.GetVersionNumber(id)), std::int64_t{tables.GetCategory(id)}}});
}

std::int64_t PresetBrowserModel::GetOrAddVariation(int index, unsigned instrumentId, bool add)
{
    std::string name = GetInstrumentTableName(instrumentId);
    std::string displayName = GetInstrumentAlias(instrumentId);
    const InstrumentVariation* variation =
        InstrumentTables::GetDefault().GetVariation(static_cast<std::int32_t>(instrumentId));
    if (variation != nullptr)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= variation->mNames.size())
        {
            return 1;
        }
        name = displayName = variation->mNames[static_cast<std::size_t>(index)];
    }
    else
    {
        index = 0;
    }
    std::int64_t key = 0;
    std::string storedName;
    bool found = false;
    mDatabase.Execute({"SELECT key_id,name FROM Variations WHERE variation_idx = ? AND instrument_id = ?",
                       {std::int64_t{index}, std::int64_t{instrumentId}}},
                      [&](int count, const char* const* values)
                      {
                          if (count == 2)
                          {
                              key = ToKey(values[0]);
                              storedName = values[1] != nullptr ? values[1] : "";
                              found = true;
                          }
                      });
    if (!add || (found && storedName == name))
    {
        return key;
    }
    if (found)
    {
        mDatabase.Execute(
            {"UPDATE Variations SET name=?, display_name=? WHERE key_id=?", {name, displayName, key}});
        return key;
    }
    mDatabase.Execute(
        {"INSERT OR IGNORE INTO Variations (name, display_name, variation_idx, instrument_id) VALUES "
         "(?, ?, ?, ?)",
         {name, displayName, std::int64_t{index}, std::int64_t{instrumentId}}});
    return 0;
}

void PresetBrowserModel::AddCharacteristics(
    const std::map<std::string, std::vector<std::string>>& characteristics)
{
    std::vector<SqlValue> values;
    for (const auto& [type, names] : characteristics)
    {
        if (names.empty())
        {
            continue;
        }
        std::int64_t typeKey = GetCharacteristicTypeKey(type);
        if (typeKey == 0)
        {
            mDatabase.Execute({"INSERT OR IGNORE INTO Characteristics_Types (name) VALUES (?)", {type}});
            typeKey = GetCharacteristicTypeKey(type);
        }
        for (const std::string& name : names)
        {
            values.emplace_back(name);
            values.emplace_back(typeKey);
        }
    }
    if (values.empty())
    {
        return;
    }
    const std::size_t rows = values.size() / 2;
    mDatabase.Execute({MultiRowInsert("INSERT OR IGNORE INTO Characteristics (name, type_key)", 2, rows),
                       std::move(values)});
}

void PresetBrowserModel::AddCharacteristicSets(
    const std::map<std::string, std::set<std::string>>& characteristics)
{
    std::map<std::string, std::vector<std::string>> lists;
    for (const auto& [type, names] : characteristics)
    {
        lists[type].assign(names.begin(), names.end());
    }
    AddCharacteristics(lists);
}

void PresetBrowserModel::AddPacks(const std::set<std::pair<std::string, bool>>& packs)
{
    if (packs.empty())
    {
        return;
    }
    std::vector<SqlValue> values;
    for (const auto& [name, factory] : packs)
    {
        values.emplace_back(name);
        values.emplace_back(std::int64_t{factory});
    }
    mDatabase.Execute(
        {MultiRowInsert("INSERT OR IGNORE INTO Packs (name,factory)", 2, packs.size()), values});
}

namespace
{
void InsertNames(Database& database, const std::string& head, const std::set<std::string>& names)
{
    if (names.empty())
    {
        return;
    }
    std::vector<SqlValue> values(names.begin(), names.end());
    database.Execute({MultiRowInsert(head, 1, names.size()), std::move(values)});
}
} // namespace

void PresetBrowserModel::AddSoundDesigners(const std::set<std::string>& names)
{
    InsertNames(mDatabase, "INSERT OR IGNORE INTO Sound_Designers (name)", names);
}

void PresetBrowserModel::AddArtists(std::set<std::string> names)
{
    names.erase(std::string());
    InsertNames(mDatabase, "INSERT OR IGNORE INTO Artists (name)", names);
}

void PresetBrowserModel::AddTypes(const std::set<std::string>& names)
{
    InsertNames(mDatabase, "INSERT OR IGNORE INTO Types_V2 (name)", names);
}

void PresetBrowserModel::AddLegacyTypes(const std::set<std::string>& names)
{
    InsertNames(mDatabase, "INSERT OR IGNORE INTO Types (name)", names);
}

void PresetBrowserModel::AddSubtypes(const std::map<std::string, std::string>& subtypeToType)
{
    if (subtypeToType.empty())
    {
        return;
    }
    std::vector<SqlValue> values;
    for (const auto& [subtype, type] : subtypeToType)
    {
        const std::int64_t typeKey = GetTypeKey(type);
        values.emplace_back(subtype);
        // A type without a row gives a NULL key: INSERT OR IGNORE skips that
        // row alone. A failing statement would roll back the scan's whole
        // transaction of catalogue rows.
        if (typeKey != 0)
        {
            values.emplace_back(typeKey);
        }
        else
        {
            values.emplace_back(nullptr);
        }
    }
    mDatabase.Execute(
        {MultiRowInsert("INSERT OR IGNORE INTO Subtypes_V2 (name,type_key)", 2, subtypeToType.size()),
         values});
}

void PresetBrowserModel::AddInstrumentSet(const std::set<unsigned>& scanned)
{
    // 0 is no instrument: a file that names none gains no nameless row.
    std::set<unsigned> ids = scanned;
    ids.erase(0);
    if (ids.empty())
    {
        return;
    }
    const InstrumentTables& tables = InstrumentTables::GetDefault();
    std::vector<SqlValue> values;
    for (unsigned id : ids)
    {
        values.insert(values.end(),
                      {std::int64_t{id}, GetInstrumentTableName(id), GetInstrumentAlias(id),
                       std::int64_t{tables.GetVersionNumber(id)}, std::int64_t{tables.GetCategory(id)}});
    }
    mDatabase.Execute(
        {MultiRowInsert("INSERT OR IGNORE INTO Instruments (key_id, name, display_name, version, "
                        "category_id)",
                        5, ids.size()),
         values});
    for (unsigned id : ids)
    {
        const InstrumentVariation* variation = tables.GetVariation(static_cast<std::int32_t>(id));
        const std::size_t count =
            variation != nullptr ? std::max<std::size_t>(variation->mNames.size(), 1) : 1;
        for (std::size_t index = 0; index < count; ++index)
        {
            GetOrAddVariation(static_cast<int>(index), id, true);
        }
    }
    DeleteOrphanRows("Variations", "key_id", "Instruments", "", "instrument_id");
}

std::int64_t PresetBrowserModel::GetTypeKey(const std::string& name)
{
    return name.empty() ? 0 : QueryKey({"SELECT key_id FROM Types_V2 WHERE name = ?", {name}});
}

std::int64_t PresetBrowserModel::GetSubtypeKey(const std::string& subtype, const std::string& type)
{
    const std::int64_t typeKey = GetTypeKey(type);
    if (typeKey == 0)
    {
        return 0;
    }
    // No subtype is the type's empty-named subtype, which presets of the type alone point at.
    return QueryKey({"SELECT key_id FROM Subtypes_V2 WHERE name = ? AND type_key = ?", {subtype, typeKey}});
}

std::int64_t PresetBrowserModel::GetCharacteristicTypeKey(const std::string& name)
{
    return name.empty() ? 0 : QueryKey({"SELECT key_id FROM Characteristics_Types WHERE name = ?", {name}});
}

std::int64_t PresetBrowserModel::GetPackKey(const std::string& name, bool factory)
{
    return name.empty() ? 0
                        : QueryKey({"SELECT key_id FROM Packs WHERE name = ? AND factory = ?",
                                    {name, std::int64_t{factory}}});
}

std::vector<std::string> PresetBrowserModel::GetSubtypesOfType(const std::string& type, unsigned instrumentId)
{
    std::vector<std::string> subtypes;
    mDatabase.Execute(
        {"SELECT DISTINCT(st.name) FROM Subtypes_V2 st INNER JOIN Preset_Id pi ON pi.subtype_v2 = "
         "st.key_id INNER JOIN Types_V2 t ON t.key_id = st.type_key WHERE t.key_id = ? AND st.name != ''",
         {GetTypeKey(type)}},
        [&subtypes](int count, const char* const* values)
        {
            if (count >= 1 && values[0] != nullptr)
            {
                subtypes.emplace_back(values[0]);
            }
        });
    const PresetTaxonomy::TypeTable& table = PresetTaxonomy::TypeTableFor(instrumentId);
    const auto found = table.find(type);
    if (found != table.end())
    {
        for (const std::string& subtype : found->second)
        {
            if (std::find(subtypes.begin(), subtypes.end(), subtype) == subtypes.end())
            {
                subtypes.push_back(subtype);
            }
        }
    }
    std::stable_sort(subtypes.begin(), subtypes.end(), CaseInsensitiveLess);
    return subtypes;
}

void PresetBrowserModel::RenamePack(const std::string& oldName, const std::string& newName)
{
    mDatabase.Execute({"UPDATE Packs SET name=? WHERE name=?", {newName, oldName}});
}

void PresetBrowserModel::LoadNameKeyCaches(NameKeyCaches& caches)
{
    const auto load = [this](const char* sql, auto& map)
    {
        std::remove_reference_t<decltype(map)> fresh;
        mDatabase.execute(sql,
                          [&fresh](int count, const char* const* values)
                          {
                              if (count == 2 && values[0] != nullptr)
                              {
                                  fresh[values[0]] = ToKey(values[1]);
                              }
                          });
        map = std::move(fresh);
    };
    {
        decltype(caches.mPacks) packs;
        mDatabase.execute("SELECT name, factory, key_id FROM Packs",
                          [&packs](int count, const char* const* values)
                          {
                              if (count == 3 && values[0] != nullptr)
                              {
                                  packs[{values[0], values[1] != nullptr && std::string(values[1]) == "1"}] =
                                      ToKey(values[2]);
                              }
                          });
        caches.mPacks = std::move(packs);
    }
    load("SELECT name, key_id FROM Sound_Designers", caches.mSoundDesigners);
    load("SELECT name, key_id FROM Artists", caches.mArtists);
    load("SELECT name, key_id FROM Types_V2", caches.mTypes);
    load("SELECT name, key_id FROM Types", caches.mLegacyTypes);
    {
        decltype(caches.mSubtypes) subtypes;
        mDatabase.execute("SELECT name, type_key, key_id FROM Subtypes_V2",
                          [&subtypes](int count, const char* const* values)
                          {
                              if (count == 3 && values[0] != nullptr)
                              {
                                  subtypes[{values[0], ToKey(values[1])}] = ToKey(values[2]);
                              }
                          });
        caches.mSubtypes = std::move(subtypes);
    }
    LoadCharacteristicKeys(caches.mCharacteristics);
}

void PresetBrowserModel::LoadCharacteristicKeys(CharacteristicKeys& keys)
{
    CharacteristicKeys fresh;
    mDatabase.execute(
        "SELECT c.name, ct.name, c.key_id FROM Characteristics c INNER JOIN Characteristics_Types ct "
        "ON ct.key_id = c.type_key",
        [&fresh](int count, const char* const* values)
        {
            if (count == 3 && values[0] != nullptr && values[1] != nullptr)
            {
                fresh[{values[0], values[1]}] = ToKey(values[2]);
            }
        });
    keys = std::move(fresh);
}

} // namespace Quenmar::JuceQuenmarLib
