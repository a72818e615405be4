#include "PresetBrowser/PresetBrowserModel.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/PresetDatabaseLog.h"
#include "PresetBrowser/PresetDatabaseSchema.h"
#include "PresetBrowser/PresetListSql.h"
#include "PresetBrowser/ScopedTransaction.h"
#include "PresetBrowser/SqlListBuilders.h"

#include "error/CException.h"
#include "stlutils/AsciiCase.h"
#include "stlutils/PathUtils.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::size_t kReservedResultRows = 10000;
constexpr int kMinResultColumns = 26;
constexpr int kMaxResultColumns = 29;
constexpr int kPresetInfoColumns = 18;
constexpr int kSortByType = 2;

std::string Text(const char* value)
{
    return value != nullptr ? value : "";
}

int Number(const char* value)
{
    return value != nullptr ? std::atoi(value) : 0;
}

bool Flag(const char* value)
{
    return value != nullptr && std::string(value) == "1";
}

/// The path, once a damaged file there has been moved aside: the open then
/// starts a new file, which the population fills from the preset files.
const std::string& WithDamagedFileSetAside(const std::string& path)
{
    PresetDatabaseSchema::SetAsideIfDamaged(path);
    return path;
}

} // namespace

std::uint64_t NowInSeconds()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

std::string GetCanonicalPathString(const boost::filesystem::path& path, bool full)
{
    std::string text;
    try
    {
        text =
            (full ? boost::filesystem::canonical(path) : boost::filesystem::weakly_canonical(path)).string();
    }
    catch (const boost::filesystem::filesystem_error&)
    {
        text = path.string();
    }
    UpperCaseDriveLetter(text);
    return text;
}

DescriptionProvider MakeProductDescriptionProvider(const IPresetManager* manager)
{
    if (manager == nullptr)
        return {};
    return [manager](int id, DescriptionValue& value)
    {
        std::map<std::string, std::string> table;
        if (!manager->GetProductDescription(id, table))
            return false;
        value = std::move(table);
        return true;
    };
}

std::optional<std::string> GetUrlFromDescription(const DescriptionProvider& provider, int id,
                                                 const std::string& key)
{
    DescriptionValue description;
    if (!provider || !provider(id, description))
    {
        return std::nullopt;
    }
    const auto* table = std::get_if<std::map<std::string, std::string>>(&description);
    if (table == nullptr)
    {
        return std::nullopt;
    }
    const auto found = table->find(key);
    if (found == table->end() || found->second.empty())
    {
        return std::nullopt;
    }
    const std::string& url = found->second;
    const std::size_t colon = url.find("://");
    const std::string scheme = stlutils::ToLowerAscii(url.substr(0, colon == std::string::npos ? 0 : colon));
    if (scheme != "http" && scheme != "https")
    {
        PresetDatabaseLog::Log(LogLevel::Error, "Link ", key, " is no web address and is not opened: ", url);
        return std::nullopt;
    }
    return url;
}

PresetBrowserModel::PresetBrowserModel(const std::string& databasePath,
                                       const std::vector<std::string>& instrumentNames)
    : mDatabase(WithDamagedFileSetAside(databasePath)), mDatabasePath(databasePath)
{
    boost::system::error_code error;
    boost::filesystem::path canonical = boost::filesystem::canonical(databasePath, error);
    if (error)
    {
        canonical = boost::filesystem::absolute(databasePath);
    }
    mPresetsFolder = canonical.parent_path();
    mShuffle.seed(std::random_device{}());
    PresetDatabaseSchema::EnsureLayout(mDatabase);
    AddInstruments(instrumentNames);
    mResultRows.reserve(kReservedResultRows);
}

PresetBrowserModel::PresetBrowserModel(const std::string& databasePath,
                                       const std::vector<std::string>& instrumentNames,
                                       DatabaseOpening opening)
    : mDatabase(opening == DatabaseOpening::kNow ? WithDamagedFileSetAside(databasePath) : databasePath,
                opening),
      mDatabasePath(databasePath)
{
    // The file may not exist yet: its folder gives the canonical form.
    const boost::filesystem::path folder = boost::filesystem::absolute(databasePath).parent_path();
    boost::system::error_code error;
    mPresetsFolder = boost::filesystem::canonical(folder, error);
    if (error)
    {
        mPresetsFolder = folder;
    }
    mShuffle.seed(std::random_device{}());
    mPendingInstruments = ResolveInstruments(instrumentNames);
    mInstrumentKeys = KeysOf(mPendingInstruments);
    mResultRows.reserve(kReservedResultRows);
    if (opening == DatabaseOpening::kNow)
    {
        SetUpFile();
    }
}

void PresetBrowserModel::SetUpFile()
{
    PresetDatabaseSchema::EnsureLayout(mDatabase);
    WriteInstrumentRows(mPendingInstruments);
}

void PresetBrowserModel::Open()
{
    if (mDatabase.IsReady())
    {
        return;
    }
    PresetDatabaseLog::Log(LogLevel::Notice, "openDatabase");
    // Checked here, off the host's threads, before any connection holds the
    // file that may have to be moved aside.
    WithDamagedFileSetAside(mDatabasePath);
    mDatabase.OpenWorkerConnection();
    // Another process may hold the file for a while: its layout is judged
    // only once it reads.
    if (!mDatabase.WaitUntilReadable())
    {
        return;
    }
    mDatabase.ConfigureFile();
    SetUpFile();
    mDatabase.MarkReady();
}

void PresetBrowserModel::AppendResultRow(int count, const char* const* values)
{
    if (count < kMinResultColumns || count > kMaxResultColumns)
    {
        return;
    }
    PresetResultRow row;
    PresetDataId& id = row.mId;
    id.mName = Text(values[1]);
    id.mPack = Text(values[3]);
    id.mSoundDesigner = Text(values[6]);
    id.mType = Text(values[2]);
    id.mSubtype = Text(values[8]);
    id.mArtist = count > 26 ? Text(values[26]) : "";
    id.mInstrumentId = Number(values[11]);
    id.mIsFavorite = Flag(values[12]);
    id.mIsFactory = Flag(values[13]);
    id.mMode = Number(values[14]);
    id.mVariationIdx = Number(values[17]);
    id.mInstrumentPart1 = Number(values[18]);
    id.mInstrumentPart2 = Number(values[19]);
    id.mInstrumentPart1VariationIdx = Number(values[20]);
    id.mInstrumentPart2VariationIdx = Number(values[21]);
    id.mInstrumentVersion = Text(values[22]);
    id.mInstVersionPart1 = Text(values[23]);
    id.mInstVersionPart2 = Text(values[24]);
    row.mKey = Number(values[4]);
    row.mFilePath = Text(values[5]);
    row.mFeatured = values[15] != nullptr;
    row.mCorvaneFactory = Flag(values[25]);
    mResultRows.push_back(std::move(row));
}

void FillPresetIdFromRow(PresetDataId& id, const char* const* values)
{
    const auto number = [](const char* value)
    { return value != nullptr ? static_cast<std::int64_t>(std::strtoll(value, nullptr, 10)) : 0; };
    id.mName = Text(values[1]);
    id.mInstrumentId = Number(values[2]);
    id.mInstrumentVersion = Text(values[3]);
    id.mSoundDesigner = Text(values[4]);
    id.mType = Text(values[5]);
    id.mPack = Text(values[6]);
    id.mIsFavorite = Flag(values[7]);
    id.mIsFactory = Flag(values[8]);
    id.mComment = Text(values[9]);
    id.mMode = static_cast<std::int32_t>(number(values[10]));
    id.mSaveTime = static_cast<std::uint64_t>(number(values[11]));
    id.mVariationIdx = static_cast<std::int32_t>(number(values[12]));
    id.mSubtype = Text(values[14]);
    id.mArtist = Text(values[15]);
    id.mInstrumentPart1 = Number(values[16]);
    id.mInstrumentPart2 = Number(values[17]);
    static_assert(kPresetInfoColumns == 18, "the preset information query has 18 columns");
}

RowCallback PresetIdRowCallback(std::vector<PresetDataId>& ids)
{
    return [&ids](int count, const char* const* values)
    {
        if (count >= kPresetInfoColumns)
        {
            ids.emplace_back();
            FillPresetIdFromRow(ids.back(), values);
        }
    };
}

void PresetBrowserModel::ShuffleResults()
{
    std::shuffle(mResultRows.begin(), mResultRows.end(), mShuffle);
}

void PresetBrowserModel::ClearResults()
{
    mResultRows.clear();
    mPendingRow = -1;
}

void PresetBrowserModel::SetCurrentPreset(const PresetDataId& id, const std::string& path, int row)
{
    if (path.empty())
    {
        ResetCurrentPreset();
        return;
    }
    if (id.mInstrumentId == 0)
    {
        return;
    }
    mCurrentPreset = id;
    mCurrentPresetPath = path;
    mCurrentRow = row;
    mPendingRow = -1;
}

void PresetBrowserModel::ResetCurrentPreset()
{
    mCurrentPreset = PresetDataId();
    mCurrentPresetPath.clear();
    mCurrentRow = -1;
}

int PresetBrowserModel::ApplyPendingRow()
{
    const int pending = mPendingRow;
    mPendingRow = -1;
    if (pending == -1)
    {
        return mCurrentRow;
    }
    if (pending < 0 || static_cast<std::size_t>(pending) >= mResultRows.size())
    {
        return -1;
    }
    const PresetResultRow& row = mResultRows[static_cast<std::size_t>(pending)];
    SetCurrentPreset(row.mId, row.mFilePath, pending);
    return pending;
}

std::vector<std::string> PresetBrowserModel::GetFilePathsAt(const std::vector<int>& rows) const
{
    std::vector<std::string> paths;
    for (int row : rows)
    {
        if (row >= 0 && static_cast<std::size_t>(row) < mResultRows.size())
        {
            paths.push_back(mResultRows[static_cast<std::size_t>(row)].mFilePath);
        }
    }
    return paths;
}

int PresetBrowserModel::FindCurrentPresetRow(const PresetDataId& id, int hint) const
{
    const auto matches = [&id](const PresetResultRow& row)
    { return row.mId.mPack == id.mPack && row.mId.mName == id.mName; };
    if (hint >= 0 && static_cast<std::size_t>(hint) < mResultRows.size() &&
        matches(mResultRows[static_cast<std::size_t>(hint)]))
    {
        return hint;
    }
    for (std::size_t i = 0; i < mResultRows.size(); ++i)
    {
        if (matches(mResultRows[i]))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void PresetBrowserModel::SelectRowFrom(int row)
{
    if (row < 0)
    {
        return;
    }
    for (auto i = static_cast<std::size_t>(row); i < mResultRows.size(); ++i)
    {
        if (!mResultRows[i].mFilePath.empty())
        {
            SetCurrentPreset(mResultRows[i].mId, mResultRows[i].mFilePath, static_cast<int>(i));
            return;
        }
    }
}

void PresetBrowserModel::SelectRowBackFrom(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= mResultRows.size())
    {
        return;
    }
    for (int i = row; i >= 0; --i)
    {
        const PresetResultRow& found = mResultRows[static_cast<std::size_t>(i)];
        if (!found.mFilePath.empty())
        {
            SetCurrentPreset(found.mId, found.mFilePath, i);
            return;
        }
    }
}

std::string PresetBrowserModel::GetTypeDisplayText(const PresetDataId& id) const
{
    std::string text = id.mSubtype.empty() ? id.mType : id.mSubtype;
    if (InstrumentTables::GetDefault().IsEffect(kProductInstrumentId))
    {
        return text;
    }
    if (id.mSubtype == "Other")
    {
        text = "Other " + id.mType;
    }
    if (mPrimarySort == kSortByType)
    {
        text = id.mType + " > " + id.mSubtype;
    }
    return text;
}

std::vector<PresetBrowserModel::InstrumentRow>
PresetBrowserModel::ResolveInstruments(const std::vector<std::string>& names)
{
    std::vector<InstrumentRow> rows;
    const InstrumentTables& tables = InstrumentTables::GetDefault();
    for (const std::string& name : names)
    {
        std::int32_t row = GetInstrumentIdFromDisplayName(name);
        if (row == 0)
        {
            row = GetInstrumentIdFromName(name);
        }
        if (row == 0)
        {
            PresetDatabaseLog::Log(LogLevel::Notice, "No valid instrument id found for instrument: ", name);
            continue;
        }
        const auto id = static_cast<unsigned>(row);
        const std::int32_t major = tables.GetVersionNumber(id);
        if (major == 0)
        {
            throw CException("ERROR: Instrument major version will never be 0",
                             "PresetBrowser/PresetBrowserModel", __LINE__);
        }
        rows.push_back({row,
                        {std::int64_t{row}, name, GetInstrumentAlias(id), std::to_string(major),
                         std::int64_t{tables.GetCategory(id)}}});
    }
    return rows;
}

void PresetBrowserModel::WriteInstrumentRows(const std::vector<InstrumentRow>& rows)
{
    for (const InstrumentRow& row : rows)
    {
        // Every instance adds its instrument as it starts, and the row is nearly
        // always there already: a row as it would be written is left alone, which
        // spares the database a write and its flush to disk.
        const int same = mDatabase.QueryInt({"SELECT COUNT(*) FROM Instruments WHERE key_id = ? AND name = ? "
                                             "AND display_name = ? AND version = ? AND category_id IS ?",
                                             row.mValues});
        if (same == 0)
            mDatabase.Execute({"INSERT OR REPLACE INTO Instruments (key_id, name, display_name, version, "
                               "category_id) VALUES (?, ?, ?, ?, ?)",
                               row.mValues});
    }
}

std::vector<std::string> PresetBrowserModel::KeysOf(const std::vector<InstrumentRow>& rows)
{
    std::vector<std::string> keys;
    for (const InstrumentRow& row : rows)
    {
        keys.push_back(std::to_string(row.mKey));
    }
    return keys;
}

void PresetBrowserModel::AddInstruments(const std::vector<std::string>& names)
{
    mInstrumentKeys.clear();
    if (names.empty())
    {
        return;
    }
    PresetDatabaseLog::Log(LogLevel::Notice, "Adding Instruments : ");
    const std::vector<InstrumentRow> rows = ResolveInstruments(names);
    WriteInstrumentRows(rows);
    mInstrumentKeys = KeysOf(rows);
    PresetDatabaseLog::Log(LogLevel::Notice, "-> success");
}

void PresetBrowserModel::DeleteOrphanRows(const std::string& table, const std::string& referringColumn,
                                          const std::string& referringTable,
                                          const std::string& extraCondition, const std::string& keyColumn)
{
    // A NULL among the referring values (a preset without an artist) would
    // make every NOT IN unknown, and nothing would be deleted.
    const std::string referring = QuoteSqlIdentifier(referringColumn);
    std::string sql = "DELETE FROM " + QuoteSqlIdentifier(table) + " WHERE " +
                      QuoteSqlIdentifier(keyColumn.empty() ? "key_id" : keyColumn) +
                      " NOT IN (SELECT DISTINCT " + referring + " FROM " +
                      QuoteSqlIdentifier(referringTable) + " WHERE " + referring + " IS NOT NULL)";
    if (!extraCondition.empty())
    {
        sql += " AND " + extraCondition;
    }
    mDatabase.execute(sql);
}

void PresetBrowserModel::CleanUnusedEntries(bool ownTransaction)
{
    struct Sweep
    {
        const char* mTable;
        const char* mKeyColumn;
        const char* mReferringColumn;
        const char* mReferringTable;
        const char* mExtra;
    };
    // Order matters: characteristics go before their links are swept, and
    // their types after them (see the tests).
    static const Sweep kSweeps[] = {
        {"Packs", "key_id", "pack", "Preset_Id", "factory = 0"},
        {"Types", "key_id", "type", "Preset_Id", ""},
        {"Types_V2", "key_id", "type_v2", "Preset_Id", ""},
        {"Subtypes_V2", "key_id", "subtype_v2", "Preset_Id", ""},
        {"Sound_Designers", "key_id", "sound_designer", "Preset_Id", ""},
        {"Artists", "key_id", "artist", "Preset_Id", ""},
        {"Characteristics", "key_id", "characteristic_key", "Preset_Characteristics", ""},
        {"Characteristics_Types", "key_id", "type_key", "Characteristics", ""},
        {"Preset_Tags_V2", "tag_key", "key_id", "Tags_V2", ""},
        {"Preset_Metadata", "preset_key", "key_id", "Preset_Id", ""},
        {"Preset_Characteristics", "preset_key", "key_id", "Preset_Id", ""},
        {"Preset_ProductIds", "preset_key", "key_id", "Preset_Id", ""},
        {"Variations", "instrument_id", "key_id", "Instruments", ""},
    };
    std::optional<ScopedTransaction> transaction;
    if (ownTransaction && !mDatabase.IsInTransaction())
    {
        transaction.emplace(mDatabase);
    }
    for (const Sweep& sweep : kSweeps)
    {
        DeleteOrphanRows(sweep.mTable, sweep.mReferringColumn, sweep.mReferringTable, sweep.mExtra,
                         sweep.mKeyColumn);
    }
    if (transaction)
    {
        transaction->Commit();
    }
}

std::int64_t PresetBrowserModel::QueryKey(const SqlStatement& statement)
{
    const std::optional<long long> key = ParseProductId(mDatabase.QueryText(statement));
    return key ? static_cast<std::int64_t>(*key) : 0;
}

} // namespace Quenmar::JuceQuenmarLib
