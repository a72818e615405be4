// Preset rows: one Preset_Id row per preset file, keyed by its path, with
// its characteristic links, metadata and product ids.

#include "PresetBrowser/PresetBrowserModel.h"

#include "Preset/PresetData.h"

#include "PresetBrowser/PresetDatabaseLog.h"
#include "PresetBrowser/ScopedTransaction.h"
#include "PresetBrowser/SqlListBuilders.h"

#include <optional>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

std::int64_t U(std::int32_t value)
{
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(value));
}

/// A column of Preset_Id that holds no NULL and the table of the rows it
/// refers to by name.
struct NamedReference
{
    const char* mColumn;
    const char* mTable;
};
constexpr NamedReference kNamedReferences[] = {{"sound_designer", "Sound_Designers"},
                                               {"type_v2", "Types_V2"}};

} // namespace

PresetBrowserModel::PresetRowKeys PresetBrowserModel::AddCatalogueRowsOf(const PresetDataId& preset)
{
    AddInstrument(static_cast<unsigned>(preset.mInstrumentId));
    AddInstrument(static_cast<unsigned>(preset.mInstrumentPart1));
    AddInstrument(static_cast<unsigned>(preset.mInstrumentPart2));
    PresetRowKeys keys;
    keys.mPack = AddPack(preset.mPack, preset.mIsFactory);
    keys.mDesigner = AddSoundDesigner(preset.mSoundDesigner);
    keys.mArtist = AddArtist(preset.mArtist);
    keys.mType = AddType(preset.mType);
    keys.mSubtype = AddSubtype(preset.mSubtype, preset.mType);
    keys.mVariation =
        GetOrAddVariation(preset.mVariationIdx, static_cast<unsigned>(preset.mInstrumentId), false);
    keys.mVariation1 = GetOrAddVariation(preset.mInstrumentPart1VariationIdx,
                                         static_cast<unsigned>(preset.mInstrumentPart1), false);
    keys.mVariation2 = GetOrAddVariation(preset.mInstrumentPart2VariationIdx,
                                         static_cast<unsigned>(preset.mInstrumentPart2), false);
    return keys;
}

std::int64_t PresetBrowserModel::AddOrUpdatePreset(const PresetDataId& preset, const std::string& path,
                                                   std::uint64_t saveTime)
{
    const PresetRowKeys keys = AddCatalogueRowsOf(preset);
    const std::string storedPath = GetCanonicalPathString(path, true);
    std::optional<std::int64_t> existing;
    bool hidden = false;
    mDatabase.Execute({"SELECT key_id, hide_in_browser FROM Preset_Id WHERE file_path=?", {storedPath}},
                      [&](int count, const char* const* values)
                      {
                          if (count == 2 && values[0] != nullptr)
                          {
                              existing = std::strtoll(values[0], nullptr, 10);
                              hidden = values[1] == nullptr || std::string(values[1]) != "0";
                          }
                      });
    std::int64_t key = 0;
    if (existing)
    {
        key = *existing;
        UpdatePresetRow(key, preset, storedPath, saveTime, keys, hidden);
        SetPresetMetadata(key, preset.mMetadata);
    }
    else
    {
        key = InsertPresetRow(preset, storedPath, saveTime, keys);
        SetPresetProductIds(key, preset.mProductIds);
        SetPresetMetadata(key, preset.mMetadata);
    }
    AddCharacteristics(preset.mCharacteristics);
    return key;
}

void PresetBrowserModel::UpdatePresetRow(std::int64_t key, const PresetDataId& preset,
                                         const std::string& storedPath, std::uint64_t saveTime,
                                         const PresetRowKeys& keys, bool hidden)
{
    // Zero keys leave their column as it is; the ids, part variations
    // and the hidden flag are always rewritten.
    std::string sql = "UPDATE Preset_Id SET time_last_save=?";
    std::vector<SqlValue> values{std::to_string(saveTime)};
    const auto setKey = [&](const char* column, std::int64_t value)
    {
        if (value != 0)
        {
            sql += std::string(", ") + column + "=?";
            values.emplace_back(value);
        }
    };
    const auto setText = [&](const char* column, const std::string& value)
    {
        if (!value.empty())
        {
            sql += std::string(", ") + column + "=?";
            values.emplace_back(value);
        }
    };
    setKey("sound_designer", keys.mDesigner);
    setKey("artist", keys.mArtist);
    sql += ", favorite=?, comment=?";
    values.emplace_back(std::int64_t{preset.mIsFavorite});
    values.emplace_back(preset.mComment);
    setKey("type_v2", keys.mType);
    setKey("subtype_v2", keys.mSubtype);
    setKey("pack", keys.mPack);
    setKey("instrument_variation_key_id", keys.mVariation);
    setText("name", preset.mName);
    setText("file_path", storedPath);
    sql += ", mode=?, instrument_key=?, instrument_key_part1=?, instrument_key_part2=?, "
           "instrument_variation_part1_key_id=?, instrument_variation_part2_key_id=?, hide_in_browser=?";
    values.insert(values.end(),
                  {std::int64_t{preset.mMode}, U(preset.mInstrumentId), U(preset.mInstrumentPart1),
                   U(preset.mInstrumentPart2), keys.mVariation1, keys.mVariation2, std::int64_t{hidden}});
    setText("instrument_version", preset.mInstrumentVersion);
    setText("instrument_version_part1", preset.mInstVersionPart1);
    setText("instrument_version_part2", preset.mInstVersionPart2);
    sql += " WHERE key_id = ?";
    values.emplace_back(key);
    mDatabase.Execute({sql, std::move(values)});
}

std::int64_t PresetBrowserModel::InsertPresetRow(const PresetDataId& preset, const std::string& storedPath,
                                                 std::uint64_t saveTime, const PresetRowKeys& keys)
{
    // A new row refers only to rows that exist: a preset without a
    // designer, type or subtype refers to the empty-named one (the
    // columns hold no NULL), one without an artist to none.
    const std::int64_t designer = keys.mDesigner != 0 ? keys.mDesigner : AddNamedRow("Sound_Designers", "");
    const std::int64_t type = keys.mType != 0 ? keys.mType : AddNamedRow("Types_V2", "");
    const std::int64_t subtype = keys.mSubtype != 0 ? keys.mSubtype : AddSubtypeRow(preset.mSubtype, type);
    mDatabase.Execute({"INSERT OR REPLACE INTO Preset_Id (name, type, type_v2, subtype_v2, instrument_key, "
                       "sound_designer, "
                       "artist, pack, instrument_variation_key_id, file_path, time_last_save, comment, mode, "
                       "instrument_key_part1, instrument_key_part2, instrument_variation_part1_key_id, "
                       "instrument_variation_part2_key_id, instrument_version, instrument_version_part1, "
                       "instrument_version_part2, favorite, hide_in_browser) VALUES "
                       "(?, 0, ?, ?, ?, ?, NULLIF(?, 0), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {preset.mName,
                        type,
                        subtype,
                        U(preset.mInstrumentId),
                        designer,
                        keys.mArtist,
                        keys.mPack,
                        keys.mVariation,
                        storedPath,
                        std::to_string(saveTime),
                        preset.mComment,
                        std::int64_t{preset.mMode},
                        U(preset.mInstrumentPart1),
                        U(preset.mInstrumentPart2),
                        keys.mVariation1,
                        keys.mVariation2,
                        preset.mInstrumentVersion,
                        preset.mInstVersionPart1,
                        preset.mInstVersionPart2,
                        std::int64_t{preset.mIsFavorite},
                        std::int64_t{preset.mPlaylistPreset != 0}}});
    return QueryKey({"SELECT key_id FROM Preset_Id WHERE file_path = ?", {storedPath}});
}

void PresetBrowserModel::MendPresetReferences()
{
    ScopedTransaction transaction(mDatabase);
    mDatabase.execute("UPDATE Preset_Id SET artist = NULL WHERE artist NOT IN (SELECT key_id FROM Artists)");
    for (const NamedReference& reference : kNamedReferences)
    {
        const std::string dangling = std::string(" WHERE ") + reference.mColumn +
                                     " NOT IN (SELECT key_id FROM " + reference.mTable + ")";
        if (mDatabase.QueryInt("SELECT COUNT(*) FROM Preset_Id" + dangling) == 0)
        {
            continue;
        }
        const std::int64_t none = AddNamedRow(reference.mTable, "");
        mDatabase.Execute(
            {"UPDATE Preset_Id SET " + std::string(reference.mColumn) + " = ?" + dangling, {none}});
    }
    // After the types: a subtype that does not exist becomes the empty-named
    // subtype of the row's type.
    const std::string danglingSubtype = " WHERE subtype_v2 NOT IN (SELECT key_id FROM Subtypes_V2)";
    mDatabase.execute("INSERT OR IGNORE INTO Subtypes_V2 (name, type_key) SELECT DISTINCT '', type_v2 FROM "
                      "Preset_Id" +
                      danglingSubtype);
    mDatabase.execute(
        "UPDATE Preset_Id SET subtype_v2 = (SELECT s.key_id FROM Subtypes_V2 s WHERE s.name = '' "
        "AND s.type_key = Preset_Id.type_v2)" +
        danglingSubtype);
    transaction.Commit();
}

void PresetBrowserModel::SetPresetProductIds(std::int64_t key, const std::vector<std::int32_t>& ids)
{
    mDatabase.Execute({"DELETE FROM Preset_ProductIds WHERE preset_key = ?", {key}});
    if (ids.empty())
    {
        return;
    }
    std::string sql = "INSERT OR IGNORE INTO Preset_ProductIds (preset_key, product_id) VALUES ";
    std::vector<SqlValue> values;
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        sql += i == 0 ? "(?, ?)" : ", (?, ?)";
        values.emplace_back(key);
        values.emplace_back(std::int64_t{ids[i]});
    }
    mDatabase.Execute({sql, std::move(values)});
}

void PresetBrowserModel::SetPresetMetadata(std::int64_t key,
                                           const std::map<std::string, std::string>& metadata)
{
    mDatabase.Execute({"DELETE FROM Preset_Metadata WHERE preset_key = ?", {key}});
    if (metadata.empty())
    {
        return;
    }
    std::string sql = "INSERT OR REPLACE INTO Preset_Metadata (preset_key, name, value) VALUES ";
    std::vector<SqlValue> values;
    bool first = true;
    for (const auto& [name, value] : metadata)
    {
        sql += first ? "(?, ?, ?)" : ", (?, ?, ?)";
        first = false;
        values.insert(values.end(), {key, name, value});
    }
    mDatabase.Execute({sql, std::move(values)});
}

void PresetBrowserModel::LinkPresetToCharacteristics(
    const std::map<std::string, std::vector<std::string>>& characteristics, std::int64_t key,
    CharacteristicKeys& keys)
{
    mDatabase.Execute({"DELETE FROM Preset_Characteristics WHERE preset_key = ?", {key}});
    for (const auto& [type, names] : characteristics)
    {
        if (names.empty())
        {
            continue;
        }
        std::string sql =
            "INSERT OR IGNORE INTO Preset_Characteristics (preset_key, characteristic_key) VALUES ";
        std::vector<SqlValue> values;
        for (const std::string& name : names)
        {
            const std::int64_t characteristic = keys[{name, type}];
            if (characteristic == 0)
            {
                PresetDatabaseLog::Log(LogLevel::Error, "Some characteristics are missing in the database");
                return;
            }
            sql += values.empty() ? "(?, ?)" : ", (?, ?)";
            values.emplace_back(key);
            values.emplace_back(characteristic);
        }
        mDatabase.Execute({sql, std::move(values)});
    }
}

void PresetBrowserModel::DeletePresetRows(std::int64_t key, bool ownTransaction)
{
    std::optional<ScopedTransaction> transaction;
    if (ownTransaction && !mDatabase.IsInTransaction())
    {
        transaction.emplace(mDatabase);
    }
    for (const char* sql :
         {"DELETE FROM Preset_Characteristics WHERE preset_key = ?",
          "DELETE FROM Preset_Metadata WHERE preset_key = ?",
          "DELETE FROM Preset_ProductIds WHERE preset_key = ?",
          "DELETE FROM Preset_Tags_V2 WHERE preset_key = ?", "DELETE FROM Preset_Id WHERE key_id = ?"})
    {
        mDatabase.Execute({sql, {key}});
    }
    if (transaction)
    {
        transaction->Commit();
    }
}

void PresetBrowserModel::SetFavorite(std::int64_t key, bool favorite)
{
    if (key == 0)
    {
        return;
    }
    mDatabase.Execute({"UPDATE Preset_Id SET favorite = ? WHERE key_id = ?", {std::int64_t{favorite}, key}});
}

void PresetBrowserModel::SetFavorites(const std::vector<std::int64_t>& keys, bool favorite)
{
    if (keys.empty())
    {
        return;
    }
    std::vector<SqlValue> values{std::int64_t{favorite}};
    values.insert(values.end(), keys.begin(), keys.end());
    mDatabase.Execute(
        {"UPDATE Preset_Id SET favorite = ? WHERE key_id IN ( " + SqlPlaceholders(keys.size()) + " )",
         values});
}

bool PresetBrowserModel::PresetExists(const PresetDataId& preset, bool testFactory)
{
    SqlStatement statement{"SELECT count(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE "
                           "pi.name = ? AND pi.instrument_key = ? AND pi.hide_in_browser = 0 AND p.name = ?",
                           {preset.mName, U(preset.mInstrumentId), preset.mPack}};
    if (testFactory)
    {
        statement.mText += " AND p.factory = ?";
        statement.mValues.emplace_back(std::int64_t{preset.mIsFactory});
    }
    return QueryKey(statement) != 0;
}

std::int64_t PresetBrowserModel::GetPresetKeyFromPath(const std::string& path)
{
    return QueryKey({"SELECT key_id FROM Preset_Id WHERE file_path = ?", {path}});
}

std::string PresetBrowserModel::GetPresetPath(const PresetDataId& preset, bool testFactory)
{
    if (preset.mPlaylistPreset != 0)
    {
        return {};
    }
    SqlStatement statement{
        "SELECT file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE "
        "pi.name = ? AND pi.instrument_key = ? AND p.name = ? AND pi.hide_in_browser = 0",
        {preset.mName, U(preset.mInstrumentId), preset.mPack}};
    if (testFactory)
    {
        statement.mText += " AND p.factory = ?";
        statement.mValues.emplace_back(std::int64_t{preset.mIsFactory});
    }
    return mDatabase.QueryText(statement);
}

void PresetBrowserModel::UpdatePresetFilePath(const std::string& oldPath, const std::string& newPath)
{
    mDatabase.Execute({"UPDATE Preset_Id SET file_path = ? WHERE file_path = ?", {newPath, oldPath}});
    FollowMovedCurrentPreset(oldPath, newPath);
}

void PresetBrowserModel::RenamePreset(const std::string& oldPath, const std::string& newName,
                                      const std::string& newPath)
{
    mDatabase.Execute(
        {"UPDATE Preset_Id SET name = ?, file_path = ? WHERE file_path = ?", {newName, newPath, oldPath}});
    FollowMovedCurrentPreset(oldPath, newPath);
}

void PresetBrowserModel::FollowMovedCurrentPreset(const std::string& oldPath, const std::string& newPath)
{
    // The current preset is known by its file: it follows the file as its row does.
    if (mCurrentPresetPath.empty() ||
        GetCanonicalPathString(mCurrentPresetPath, false) != GetCanonicalPathString(oldPath, false))
        return;
    mCurrentPresetPath = newPath;
    PresetData::TakeIdentityFromFileSystem(newPath, mCurrentPreset);
}

std::string PresetBrowserModel::GetRelativePresetPath(const std::string& path) const
{
    const std::string weak = GetCanonicalPathString(path, false);
    const std::string folder =
        GetCanonicalPathString(boost::filesystem::path(mDatabasePath).parent_path(), true);
    return weak.substr(std::min(weak.size(), folder.size()));
}

} // namespace Quenmar::JuceQuenmarLib
