// Look-ups of preset information, single preset rows, bank-name lists and
// the checks made before a preset is saved, renamed or moved.
#include "PresetBrowser/PresetBrowserControllerInfo.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"
#include "PresetBrowser/PresetBrowserPlaces.h"
#include "PresetBrowser/PresetNameOnDisk.h"
#include "PresetBrowser/ScopedTransaction.h"
#include "PresetBrowser/SmartFilledController.h"

#include <boost/filesystem/operations.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const std::string kMultipleSelection = "Multiple Selection";
const std::string kFactoryOverUserMessage =
    "You are trying to save a modified USER preset under a FACTORY preset "
    "with the SAME PRESET and BANK name.\nOperation not permitted.";
const std::string kMultipleCollisionMessage =
    "You are trying to move a multiple selection, but one of the preset is already existing.\nOperation not "
    "permitted.";

/// Whether presets may go to a bank of that name they are not in yet; else why not.
bool IsAllowedNewBank(const std::string& bank, bool designer, std::string& message)
{
    const NameValidity validity = ValidateName(bank);
    if (validity != eNameValid)
    {
        message = GetNameValidityMessage("bank", validity);
        return false;
    }
    if (!designer && bank == "Factory")
    {
        message = "This bank name is not allowed.";
        return false;
    }
    return true;
}

RowCallback FirstColumns(std::vector<std::string>& out)
{
    return [&out](int count, const char* const* values)
    {
        if (count >= 1 && values[0] != nullptr)
            out.emplace_back(values[0]);
    };
}

RowCallback LastSingleText(std::string& out)
{
    return [&out](int count, const char* const* values)
    {
        if (count == 1)
            out = values[0] != nullptr ? values[0] : "";
    };
}
} // namespace

// ---- Information look-ups ---------------------------------------------------------------------------

bool PresetBrowserInfo::PresetExists(const PresetDataId& id, bool testFactory)
{
    return mModel.PresetExists(id, testFactory);
}

std::string PresetBrowserInfo::GetPresetPath(const PresetDataId& id, bool testFactory)
{
    return mModel.GetPresetPath(id, testFactory);
}

bool PresetBrowserInfo::PresetNameExists(const std::string& name)
{
    std::string path;
    mModel.GetDatabase().Execute({"SELECT file_path FROM Preset_Id WHERE name=?", {name}},
                                 LastSingleText(path));
    return !path.empty();
}

bool PresetBrowserInfo::PackExists(const std::string& name)
{
    std::string found;
    mModel.GetDatabase().Execute({"SELECT name FROM Packs WHERE name=?", {name}}, LastSingleText(found));
    return !found.empty();
}

PresetDataId PresetBrowserInfo::GetPresetInfoByKey(std::int64_t key)
{
    return GetPresetInfo({"pi.key_id=?", {key}});
}

PresetDataId PresetBrowserInfo::GetPresetInfoByPath(const std::string& path)
{
    return GetPresetInfo({"pi.file_path=?", {GetCanonicalPathString(path, true)}});
}

PresetDataId PresetBrowserInfo::GetPresetInfo(const SqlStatement& condition)
{
    PresetDataId id;
    std::string key;
    SqlStatement query{
        std::string(
            // A user's own preset may have no type, subtype or sound designer yet:
            // it is still the preset of its file.
            "SELECT pi.key_id, pi.name AS presetName, i.key_id AS instruID, i.version AS instruVers, "
            "COALESCE(sd.name, '') AS sdName, COALESCE(t.name, '') AS typeName, p.name AS pkName, "
            "pi.favorite AS pFav, p.factory as pkFactory, pi.comment, pi.mode, pi.time_last_save, "
            "pi.instrument_variation_key_id,pi.hide_in_browser, COALESCE(st.name, '') AS subtypeName, "
            "COALESCE(a.name, '') AS artistName,pi.instrument_key_part1, pi.instrument_key_part2 FROM "
            "Preset_Id pi INNER JOIN Instruments i ON i.key_id = pi.instrument_key LEFT JOIN Types_V2 "
            "t ON t.key_id = pi.type_v2 LEFT JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 LEFT "
            "JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer INNER JOIN Packs p ON p.key_id = "
            "pi.pack LEFT JOIN Artists a ON a.key_id = pi.artist "),
        {}};
    if (!condition.mText.empty())
    {
        query.mText += " WHERE ";
        AppendSql(query, condition);
    }
    mModel.GetDatabase().Execute(query,
                                 [&](int count, const char* const* values)
                                 {
                                     if (count < 18)
                                         return;
                                     FillPresetIdFromRow(id, values);
                                     key = values[0] != nullptr ? values[0] : "";
                                 });
    id.mVariationIdx = mModel.GetDatabase().QueryInt(SqlStatement{
        "SELECT variation_idx FROM Variations WHERE key_id = ?", {std::int64_t{id.mVariationIdx}}});
    id.mMetadata.clear();
    if (key.empty())
        return id;
    const std::int64_t rowKey = std::strtoll(key.c_str(), nullptr, 10);
    mModel.GetDatabase().Execute(
        {"SELECT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON ct.key_id = "
         "c.type_key  WHERE c.key_id IN (SELECT Characteristic_key FROM Preset_Characteristics WHERE "
         "preset_key = ?)",
         {rowKey}},
        [&id](int count, const char* const* values)
        {
            if (count >= 2 && values[0] != nullptr && values[1] != nullptr)
                id.mCharacteristics[values[1]].emplace_back(values[0]);
        });
    mModel.GetDatabase().Execute({"SELECT name,value FROM Preset_Metadata WHERE preset_key = ?", {rowKey}},
                                 [&id](int count, const char* const* values)
                                 {
                                     if (count == 2 && values[0] != nullptr && values[1] != nullptr)
                                         id.mMetadata.emplace(values[0], values[1]);
                                 });
    return id;
}

std::string PresetBrowserInfo::GetPresetFilePathByKey(const std::string& key)
{
    std::string path;
    mModel.GetDatabase().Execute({"SELECT file_path FROM Preset_Id WHERE key_id = ?",
                                  {static_cast<std::int64_t>(std::strtoll(key.c_str(), nullptr, 10))}},
                                 LastSingleText(path));
    return path;
}

PresetInfoFields PresetBrowserInfo::GetPresetInfoFields(const std::vector<std::string>& keys)
{
    PresetInfoFields fields;
    std::vector<SqlValue> values;
    for (const std::string& key : keys)
        values.emplace_back(static_cast<std::int64_t>(std::strtoll(key.c_str(), nullptr, 10)));
    if (values.empty())
        return fields;
    const SqlStatement query{"SELECT pi.key_id AS pID, pi.comment, pi.name AS pName, pack AS pack_id, "
                             "i.key_id AS iName, COALESCE(sd.name, '') AS "
                             "sdName, COALESCE(a.name, '') AS artist, pi.type_v2 AS type_id, "
                             "COALESCE(t.name, '') AS typeName, p.name AS pkName, "
                             "pi.favorite AS pFav, pi.file_path AS pPath, pi.subtype_v2 AS subtype_id, "
                             "COALESCE(st.name, '') AS subtype_name, p.factory "
                             "FROM Preset_Id pi LEFT JOIN Types_V2 t ON t.key_id = pi.type_v2 LEFT JOIN "
                             "Subtypes_V2 st ON st.key_id = "
                             "pi.subtype_v2 INNER JOIN Instruments i ON i.key_id = pi.instrument_key LEFT "
                             "JOIN Sound_Designers sd ON "
                             "sd.key_id = pi.sound_designer LEFT JOIN Artists a ON a.key_id = pi.artist "
                             "INNER JOIN Packs p ON p.key_id = "
                             "pi.pack WHERE pi.key_id IN (" +
                                 SqlPlaceholders(values.size()) + ")",
                             values};
    // Field index of each column from the second on (see PresetInfoFields).
    std::string* targets[] = {&fields.mComment,       &fields.mName,          &fields.mPackId,
                              &fields.mInstrumentKey, &fields.mSoundDesigner, &fields.mArtist,
                              &fields.mTypeId,        &fields.mTypeName,      &fields.mPackName,
                              &fields.mFavorite,      &fields.mFilePath,      &fields.mSubtypeId,
                              &fields.mSubtypeName};
    const int indices[] = {12, 0, 5, 9, 7, 8, 1, 2, 6, 10, 11, 3, 4};
    mModel.GetDatabase().Execute(query,
                                 [&](int count, const char* const* row)
                                 {
                                     if (count < 15)
                                         return;
                                     fields.mKeys.emplace_back(row[0] != nullptr ? row[0] : "");
                                     for (int c = 0; c < 13; ++c)
                                     {
                                         const std::uint32_t bit = 1u << indices[c];
                                         std::string& field = *targets[c];
                                         const std::string value = row[c + 1] != nullptr ? row[c + 1] : "";
                                         if ((fields.mDifferingFields & bit) != 0)
                                             continue;
                                         if (value == field)
                                             continue;
                                         if (field.empty())
                                             field = value;
                                         else
                                         {
                                             field.clear();
                                             fields.mDifferingFields |= bit;
                                         }
                                     }
                                     if (row[14] != nullptr && std::string(row[14]) == "1")
                                         fields.mFactory = true;
                                 });
    return fields;
}

// ---- Single rows and name lists --------------------------------------------------------------------

void PresetBrowserInfo::AddPresetToDatabase(const PresetDataId& id, const std::string& path,
                                            std::uint64_t time, bool useTransaction)
{
    {
        // The worker marks the file ready before it takes this lock to file
        // the waiting rows: a row is either queued before that or added here.
        const std::lock_guard<std::mutex> lock(mPendingRowsMutex);
        if (!mModel.GetDatabase().IsReady())
        {
            mPendingRows.push_back({id, path, time});
            return;
        }
    }
    AddRow(id, path, time, useTransaction);
}

void PresetBrowserInfo::AddPendingRows()
{
    std::vector<PendingRow> rows;
    {
        const std::lock_guard<std::mutex> lock(mPendingRowsMutex);
        rows.swap(mPendingRows);
    }
    for (const PendingRow& row : rows)
        AddRow(row.mId, row.mPath, row.mTime, false);
    if (!rows.empty())
        mHooks.RequestListRefresh();
}

void PresetBrowserInfo::AddRow(const PresetDataId& id, const std::string& path, std::uint64_t time,
                               bool useTransaction)
{
    WritePresetRow(id, path, time, useTransaction);
}

std::int64_t PresetBrowserInfo::AddPresetRowWithCaches(const PresetDataId& id, const std::string& path,
                                                       NameKeyCaches& caches, std::uint64_t time,
                                                       bool useTransaction, int hidden)
{
    (void)caches;
    PresetDataId stored = id;
    stored.mPlaylistPreset = hidden != 0 ? std::max(stored.mPlaylistPreset, 1) : stored.mPlaylistPreset;
    return WritePresetRow(stored, path, time, useTransaction);
}

std::int64_t PresetBrowserInfo::WritePresetRow(const PresetDataId& id, const std::string& path,
                                               std::uint64_t time, bool useTransaction)
{
    std::optional<ScopedTransaction> transaction;
    if (useTransaction && mHooks.OwnTransaction())
        transaction.emplace(mModel.GetDatabase());
    if (time == 0)
    {
        boost::system::error_code error;
        const std::time_t written = boost::filesystem::last_write_time(path, error);
        time = error ? NowInSeconds() : static_cast<std::uint64_t>(written);
    }
    const std::int64_t key = mModel.AddOrUpdatePreset(id, path, time);
    CharacteristicKeys keys;
    mModel.LoadCharacteristicKeys(keys);
    mModel.LinkPresetToCharacteristics(id.mCharacteristics, key, keys);
    if (transaction)
        transaction->Commit();
    return key;
}

std::vector<std::string> PresetBrowserInfo::GetBankNames(int factoryChoice, int mode, int instrumentKey)
{
    SqlStatement where;
    if (mode != 2)
        AppendWhereOrAnd(where, {" pi.mode = ?", {std::int64_t{mode}}});
    AppendWhereOrAnd(where, {" (pi.hide_in_browser = 0) ", {}});
    if (instrumentKey != static_cast<int>(PresetBrowserPlaces::kAllInstruments))
        AppendWhereOrAnd(where, {" pi.instrument_key = ?", {std::int64_t{instrumentKey}}});
    if (factoryChoice == 0 || factoryChoice == 1)
        AppendWhereOrAnd(where, {std::string("t.factory = ") + (factoryChoice == 0 ? "1" : "0"), {}});
    SqlStatement query{"SELECT DISTINCT(t.name) FROM Packs t  INNER JOIN Preset_Id pi ON pi.pack = t.key_id ",
                       {}};
    AppendSql(query, where);
    query.mText += " ORDER BY LOWER(t.name) ASC";
    std::vector<std::string> names;
    mModel.GetDatabase().Execute(query, FirstColumns(names));
    return names;
}

std::vector<std::string> PresetBrowserInfo::GetBankNamesByKey(int factoryChoice)
{
    std::string condition;
    if (factoryChoice == 0)
        condition = " p.factory = 1 AND ";
    else if (factoryChoice == 1)
        condition = " p.factory = 0";
    if (factoryChoice != 1)
        condition += " (pi.instrument_key IS NULL OR NOT(pi.instrument_key = 26 AND pi.mode = 0))";
    if (InstrumentTables::GetDefault().IsEffect(PresetBrowserPlaces::kOwnInstrumentId))
    {
        condition += (condition.empty() ? "" : " AND ") + std::string(" pi.instrument_key IN (") +
                     JoinTexts(",", InstrumentTables::GetDefault().GetEffectIds()) + ")";
        if (const std::optional<int>& variation = mHooks.GetVariationKey())
            condition += " AND pi.instrument_variation_key_id = " + std::to_string(*variation);
    }
    std::string query =
        "SELECT DISTINCT(p.name) FROM Packs p LEFT OUTER JOIN Preset_Id pi ON pi.pack = p.key_id ";
    if (!condition.empty())
        query += " WHERE " + condition;
    query += " ORDER BY p.key_id";
    std::vector<std::string> names;
    mModel.GetDatabase().execute(query, FirstColumns(names));
    return names;
}

// ---- Checks before saving ------------------------------------------------------------------------------

bool PresetBrowserInfo::ValidatePresetSaveTarget(const PresetInfoFields& target,
                                                 const PresetInfoFields& source, std::string& message)
{
    const bool designer = mHooks.IsSoundDesignerMode();
    PresetDataId candidate;
    candidate.mName = target.mName;
    candidate.mPack = target.mPackName;
    candidate.mInstrumentId = source.mInstrumentKey.empty() ? 0 : std::stoi(source.mInstrumentKey);
    candidate.mIsFactory = designer;
    const int selection = mHooks.GetSelectionCount();
    const auto inDatabase = [this](const PresetDataId& id) { return mHooks.PresetExists(id, true); };
    const auto onDisk = [this](const PresetDataId& id)
    { return mHooks.GetPresetManager() != nullptr && mHooks.GetPresetManager()->PresetFileExists(id); };
    const PresetDataId current = mHooks.GetCurrentPresetId();

    if (selection <= 1)
    {
        if (candidate.mPack != source.mPackName && !IsAllowedNewBank(candidate.mPack, designer, message))
            return false;
        const NameValidity nameValidity = ValidateName(candidate.mName);
        if (candidate.mName != source.mName && nameValidity != eNameValid)
        {
            message = GetNameValidityMessage("preset", nameValidity);
            return false;
        }
        if (onDisk(candidate) && !inDatabase(candidate) && candidate.mPack != current.mPack)
        {
            message = kCaseOverwriteMessage;
            return false;
        }
        if (designer && !source.mFactory && inDatabase(candidate))
        {
            message = kFactoryOverUserMessage;
            return false;
        }
        if (inDatabase(candidate) && (candidate.mName != current.mName || candidate.mPack != current.mPack))
        {
            message = kCaseOverwriteMessage;
            return false;
        }
        return true;
    }
    if (candidate.mPack == kMultipleSelection || candidate.mPack == source.mPackName)
        return true;
    // Presets moved together, or a bank renamed while several presets are
    // selected, still go to a bank whose name can be a folder.
    if (!IsAllowedNewBank(candidate.mPack, designer, message))
        return false;
    for (const std::string& key : source.mKeys)
    {
        PresetDataId moved = GetPresetInfoByPath(GetPresetFilePathByKey(key));
        moved.mPack = candidate.mPack;
        if (designer)
            moved.mIsFactory = true;
        if (inDatabase(moved) || onDisk(moved))
        {
            message = kMultipleCollisionMessage;
            return false;
        }
    }
    return true;
}

PresetDataId PresetBrowserInfo::CheckSaveAllowed(SaveRequest& request)
{
    if (mHooks.GetPresetManager() == nullptr)
    {
        request.mMustSaveAs = true;
        return {};
    }
    const PresetData& current = mHooks.GetPresetManager()->GetCurrentPreset();
    mHooks.GetPresetManager()->AddUsageEventWithContent(
        "Preset", request.mPartIndex != 0 ? "Save As Part" : "Save As", current.mId.ToJson(), 1);
    PresetDataId chosen = current.mId;
    if (current.mId.mInstrumentId == kMultiHostInstrumentId && current.mId.mMode != 0)
    {
        const int part = request.mPartIndex;
        if (part >= 1 && static_cast<std::size_t>(part) <= current.mChildren.size())
            chosen = current.mChildren[static_cast<std::size_t>(part - 1)];
    }
    else if (current.mId.mInstrumentId == kMultiHostInstrumentId)
    {
        request.mPartIndex = 1;
        if (!current.mChildren.empty())
            chosen = current.mChildren.front();
    }
    else
    {
        request.mPartIndex = 0;
    }
    if (chosen.mIsFactory && !mHooks.IsSoundDesignerMode() && chosen.mPlaylistPreset == 0)
    {
        PresetLog::Log("preset", LogLevel::Notice, "can t save factory preset, use save as instead");
        request.mMustSaveAs = true;
    }
    if (chosen.mName.empty() || chosen.mPack.empty())
    {
        PresetLog::Log("preset", LogLevel::Notice,
                       "can t save preset with no name or bank or type, use save as instead p b t ",
                       chosen.ToDebugString());
        request.mMustSaveAs = true;
    }
    return chosen;
}

// ---- Remote console look-ups ----------------------------------------------------------------------

std::string PresetBrowserInfo::GetInstrumentGuard(int instrumentKey, bool& refused) const
{
    const auto& shown = mModel.GetInstrumentKeys();
    std::vector<std::string> keys;
    for (const std::string& key : shown)
        keys.push_back(std::to_string(std::strtoll(key.c_str(), nullptr, 10)));
    refused = instrumentKey != 0 &&
              std::find(keys.begin(), keys.end(), std::to_string(instrumentKey)) == keys.end();
    if (instrumentKey != 0)
        return " AND pi.instrument_key=" + std::to_string(instrumentKey);
    return " AND pi.instrument_key IN (" + JoinTexts(", ", keys) + ")";
}

void PresetBrowserInfo::FindPresetFiles(std::vector<FoundPresetFile>& out, const std::string& name,
                                        const std::string& bank, int instrumentKey)
{
    out.clear();
    bool refused = false;
    const std::string guard = GetInstrumentGuard(instrumentKey, refused);
    if (refused)
        return;
    SqlStatement query{
        "SELECT pi.file_path, pi.instrument_key FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = "
        "pi.pack WHERE pi.name=?",
        {name}};
    if (!bank.empty())
        AppendSql(query, {" AND p.name=? ", {bank}});
    query.mText += guard;
    mModel.GetDatabase().Execute(
        query,
        [&out](int count, const char* const* values)
        {
            if (count >= 2 && values[0] != nullptr)
                out.push_back({values[0], values[1] != nullptr ? std::atoi(values[1]) : 0});
        });
}

void PresetBrowserInfo::FindPresets(std::vector<FoundPreset>& out, const std::string& bank, int kind,
                                    int instrumentKey, bool includeHidden)
{
    constexpr int kFactoryOnly = 0;
    constexpr int kUserOnly = 1;
    out.clear();
    SqlStatement query{
        "SELECT pi.name, p.name, pi.file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = "
        "pi.pack WHERE 1",
        {}};
    if (!bank.empty())
        AppendSql(query, {" AND p.name=? ", {bank}});
    if (kind == kFactoryOnly)
        query.mText += " AND p.factory=1";
    else if (kind == kUserOnly)
        query.mText += " AND p.factory=0";
    if (!includeHidden)
        query.mText += " AND pi.hide_in_browser=0";
    if (instrumentKey != 0)
        query.mText += " AND pi.instrument_key=" + std::to_string(instrumentKey);
    else
    {
        bool refused = false;
        query.mText += GetInstrumentGuard(0, refused);
    }
    query.mText += " ORDER BY pi.name, p.name";
    mModel.GetDatabase().Execute(query,
                                 [&out](int count, const char* const* values)
                                 {
                                     if (count >= 3 && values[0] != nullptr && values[1] != nullptr &&
                                         values[2] != nullptr)
                                         out.push_back({values[0], values[1], values[2]});
                                 });
}

void PresetBrowserInfo::FindNamesLike(std::vector<std::string>& out, const char* select,
                                      const std::string& prefix, const char* narrowing,
                                      const std::string& other, const char* orderBy, int instrumentKey)
{
    out.clear();
    bool refused = false;
    const std::string guard = GetInstrumentGuard(instrumentKey, refused);
    if (refused)
        return;
    SqlStatement query{select, {prefix + "%"}};
    if (!other.empty())
        AppendSql(query, {narrowing, {other}});
    query.mText += guard + orderBy;
    mModel.GetDatabase().Execute(query, FirstColumns(out));
}

void PresetBrowserInfo::FindPresetNamesLike(std::vector<std::string>& out, const std::string& prefix,
                                            const std::string& bank, int instrumentKey)
{
    FindNamesLike(out,
                  "SELECT DISTINCT pi.name FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE "
                  "pi.name LIKE ?",
                  prefix, " AND p.name=? ", bank, " ORDER BY pi.name", instrumentKey);
}

void PresetBrowserInfo::FindBankNamesLike(std::vector<std::string>& out, const std::string& prefix,
                                          const std::string& preset, int instrumentKey)
{
    FindNamesLike(out,
                  "SELECT DISTINCT p.name FROM Packs p INNER JOIN Preset_Id pi ON pi.pack = p.key_id WHERE "
                  "p.name LIKE ?",
                  prefix, " AND pi.name=? ", preset, " ORDER BY p.name", instrumentKey);
}

void PresetBrowserInfo::FindInstrumentNamesLike(std::vector<std::string>& out, const std::string& prefix,
                                                const std::string& preset, const std::string& bank)
{
    out.clear();
    bool refused = false;
    const std::string guard = GetInstrumentGuard(0, refused);
    SqlStatement query{"SELECT DISTINCT i.name FROM Instruments i INNER JOIN Preset_Id pi ON i.key_id = "
                       "pi.instrument_key INNER JOIN Packs p ON p.key_id = pi.pack WHERE i.name LIKE ?",
                       {prefix + "%"}};
    if (!preset.empty())
        AppendSql(query, {" AND pi.name=? ", {preset}});
    if (!bank.empty())
        AppendSql(query, {" AND p.name=? ", {bank}});
    query.mText += " AND i.key_id IN (" + guard.substr(guard.find('(') + 1) + " ORDER BY i.name";
    mModel.GetDatabase().Execute(query, FirstColumns(out));
}

} // namespace Quenmar::JuceQuenmarLib
