#include "SoundStore/StoreDatabaseSync.h"

#include "PresetBrowser/ScopedTransaction.h"
#include "PresetBrowser/SmartFilledController.h"
#include "SoundStore/StoreLog.h"

#include <charconv>
#include <unordered_map>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
constexpr int kSqliteOk = 0;

std::int64_t ReadInt64(const char* text)
{
    std::int64_t value = 0;
    if (text != nullptr)
    {
        const std::string s(text);
        std::from_chars(s.data(), s.data() + s.size(), value);
    }
    return value;
}

std::string JoinIds(const std::vector<std::int32_t>& ids, const std::string& separator)
{
    std::string text;
    for (const std::int32_t id : ids)
        text += (text.empty() ? "" : separator) + std::to_string(id);
    return text;
}

std::int64_t StoredHash(const PurchasablePack& pack)
{
    return pack.mHashSet ? static_cast<std::int64_t>(pack.mContentHash) : 0;
}

/// The columns of a pack row, in the order the statements list them.
std::vector<SqlValue> PackRowValues(const PurchasablePack& pack, std::int32_t instrumentId)
{
    return {std::int64_t{pack.mProductId},
            std::int64_t{instrumentId},
            pack.mName,
            pack.mBaseline,
            pack.mDescription,
            StoreDateText(pack.mIssuedOn),
            pack.mPrice,
            pack.mBasePrice,
            std::int64_t{pack.mIsFree ? 1 : 0},
            std::int64_t{pack.mIsCurrentlyFree ? 1 : 0},
            std::int64_t{pack.mPresetCount},
            pack.mIconsFolder,
            ParentsText(pack.mParents),
            pack.mDiscount,
            std::int64_t{pack.mOwned ? 1 : 0},
            pack.mSoundDesigner};
}

/// Runs a statement; remembers a failure.
class Writer
{
public:
    explicit Writer(Database& database) : mDatabase(database) {}
    void Run(const SqlStatement& statement)
    {
        if (mDatabase.Execute(statement) != kSqliteOk)
            mFailed = true;
    }
    bool Failed() const { return mFailed; }

private:
    Database& mDatabase;
    bool mFailed = false;
};

void WritePackRows(Writer& writer, const std::vector<const PurchasablePack*>& updates,
                   const std::vector<const PurchasablePack*>& additions, std::int32_t instrumentId)
{
    // The hash stays 0 until the dependent rows are stored (see the header).
    for (const PurchasablePack* pack : updates)
    {
        SqlStatement statement{
            "UPDATE `Purchasable_Packs` SET product_id=?,instrument_id=?,name=?,baseline=?,"
            "description=?,issued_on=?,price=?,base_price=?,is_free=?,is_currently_free=?,"
            "preset_count=?,icons_folder=?,parents=?,discount=?,owned=?,sound_designer=?,"
            "hash=0 WHERE product_id=? AND instrument_id=?",
            PackRowValues(*pack, instrumentId)};
        statement.mValues.push_back(std::int64_t{pack->mProductId});
        statement.mValues.push_back(std::int64_t{instrumentId});
        writer.Run(statement);
    }
    for (const PurchasablePack* pack : additions)
    {
        writer.Run(
            {"INSERT OR IGNORE INTO Purchasable_Packs (product_id,instrument_id,name,baseline,description,"
             "issued_on,price,base_price,is_free,is_currently_free,preset_count,icons_folder,parents,"
             "discount,owned,sound_designer,buy_url,hash) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'',0)",
             PackRowValues(*pack, instrumentId)});
    }
}

void WriteSubgenreRows(Database& database, Writer& writer, const PurchasablePack& pack)
{
    if (pack.mGenres.empty())
    {
        StoreLog::Log(StoreLog::kDatabase, LogLevel::Warning, "No genre found for the preset pack ",
                      pack.mName, " (product ID: ", pack.mProductId, ")");
        return;
    }
    for (const auto& [genre, subgenres] : pack.mGenres)
    {
        if (subgenres.empty())
        {
            StoreLog::Log(StoreLog::kDatabase, LogLevel::Warning, "No subgenre found for the genre ", genre,
                          " from the preset pack ", pack.mName, " (product ID : ", pack.mProductId, ")");
            continue;
        }
        const std::string genreKey = GetOrInsertKey(database, "Genres", "name", genre, {{"name", genre}});
        if (genreKey.empty())
            continue;
        for (const std::string& subgenre : subgenres)
        {
            // By name only: a sub-genre already filed under another genre is reused.
            const std::string key = GetOrInsertKey(database, "SubGenres", "name", subgenre,
                                                   {{"name", subgenre}, {"genre_id", genreKey}});
            if (!key.empty())
                writer.Run({"INSERT OR IGNORE INTO Purchasable_Packs_SubGenres (product_id, subgenre_id) "
                            "VALUES (?, ?)",
                            {std::int64_t{pack.mProductId}, ReadInt64(key.c_str())}});
        }
    }
}

void WriteDemoSongRows(Database& database, Writer& writer, const PurchasablePack& pack)
{
    if (pack.mDemoSongs.empty())
    {
        StoreLog::Log(StoreLog::kDatabase, LogLevel::Warning, "No demo song found for the preset pack ",
                      pack.mName, " (product ID: ", pack.mProductId, ")");
        return;
    }
    for (const DemoSong& song : pack.mDemoSongs)
    {
        const std::string key = GetOrInsertKey(database, "Demo_Songs", "url", song.mUrl,
                                               {{"title", song.mTitle},
                                                {"file", song.mFile},
                                                {"description", song.mDescription},
                                                {"url", song.mUrl}});
        if (!key.empty())
            writer.Run(
                {"INSERT OR IGNORE INTO Purchasable_Packs_DemoSongs (product_id, song_id) VALUES (?, ?)",
                 {std::int64_t{pack.mProductId}, ReadInt64(key.c_str())}});
    }
}

void WriteDependentRows(Database& database, Writer& writer,
                        const std::vector<const PurchasablePack*>& changed,
                        const std::vector<std::int32_t>& updatedIds, std::int32_t instrumentId)
{
    std::vector<std::int32_t> ids;
    for (const PurchasablePack* pack : changed)
        ids.push_back(pack->mProductId);
    const std::string idList = JoinIds(ids, ",");
    writer.Run(
        {"DELETE FROM `Purchasable_Packs_Preview` WHERE product_id IN(" + idList + ") AND instrument_id=?",
         {std::int64_t{instrumentId}}});
    writer.Run({"DELETE FROM `Purchasable_Packs_Presets` WHERE product_id IN(" + idList + ")", {}});
    if (!updatedIds.empty())
        writer.Run({"DELETE FROM `Purchasable_Packs_SubGenres` WHERE product_id IN (" +
                        JoinIds(updatedIds, ", ") + ")",
                    {}});
    for (const PurchasablePack* pack : changed)
    {
        for (const std::string& name : pack->mPreviewable)
            writer.Run(
                {"INSERT INTO Purchasable_Packs_Preview (product_id, instrument_id, name) VALUES (?, ?, ?)",
                 {std::int64_t{pack->mProductId}, std::int64_t{instrumentId}, name}});
        for (const std::string& name : pack->mAllPresets)
            writer.Run({"INSERT INTO Purchasable_Packs_Presets (product_id, name) VALUES (?, ?)",
                        {std::int64_t{pack->mProductId}, name}});
        WriteSubgenreRows(database, writer, *pack);
        // Demo-song links are only ever added: an updated pack keeps its old ones.
        WriteDemoSongRows(database, writer, *pack);
    }
}
} // namespace

std::string GetOrInsertKey(Database& database, const std::string& table, const std::string& column,
                           const std::string& value,
                           const std::vector<std::pair<std::string, std::string>>& row)
{
    const SqlStatement select{"SELECT key_id FROM " + QuoteSqlIdentifier(table) + " WHERE " +
                                  QuoteSqlIdentifier(column) + " = ?",
                              {value}};
    std::string key = database.QueryText(select);
    if (key.empty() && !row.empty())
    {
        std::vector<std::string> names;
        SqlStatement insert;
        for (const auto& [name, text] : row)
        {
            names.push_back(QuoteSqlIdentifier(name));
            insert.mValues.push_back(text);
        }
        insert.mText = "INSERT OR IGNORE INTO " + QuoteSqlIdentifier(table) + " (" + JoinTexts(", ", names) +
                       ") VALUES (" + SqlPlaceholders(row.size()) + ")";
        database.Execute(insert);
        key = database.QueryText(select);
    }
    return key;
}

StoreSyncResult SyncPurchasablePacks(Database& database, std::int32_t instrumentId,
                                     const std::vector<PurchasablePack>& packs)
{
    StoreSyncResult result;
    ScopedTransaction transaction(database);
    std::unordered_map<std::int32_t, std::int64_t> stored;
    database.Execute({"SELECT product_id, hash FROM `Purchasable_Packs` WHERE instrument_id=?",
                      {std::int64_t{instrumentId}}},
                     [&stored](int count, const char* const* values)
                     {
                         if (count >= 2)
                             stored[static_cast<std::int32_t>(ReadInt64(values[0]))] = ReadInt64(values[1]);
                     });

    std::vector<const PurchasablePack*> updates;
    std::vector<const PurchasablePack*> additions;
    std::unordered_map<std::int32_t, bool> listed;
    for (const PurchasablePack& pack : packs)
    {
        listed[pack.mProductId] = true;
        if (!pack.mHashSet)
            StoreLog::Log(StoreLog::kStore, LogLevel::Warning, "Hash not computed for Preset Pack ",
                          pack.mName);
        const auto found = stored.find(pack.mProductId);
        if (found == stored.end())
            additions.push_back(&pack);
        else if (!pack.mHashSet || found->second != StoredHash(pack))
            updates.push_back(&pack);
    }
    for (const auto& [id, hash] : stored)
        if (listed.count(id) == 0)
            result.mDeleted.push_back(id);

    Writer writer(database);
    if (!result.mDeleted.empty())
    {
        StoreLog::Log(StoreLog::kStore, LogLevel::Notice, "Delete packs ", JoinIds(result.mDeleted, " "));
        writer.Run({"DELETE FROM `Purchasable_Packs` WHERE instrument_id = ? AND product_id IN (" +
                        JoinIds(result.mDeleted, ",") + ")",
                    {std::int64_t{instrumentId}}});
    }
    for (const PurchasablePack* pack : updates)
        result.mUpdated.push_back(pack->mProductId);
    for (const PurchasablePack* pack : additions)
        result.mAdded.push_back(pack->mProductId);
    if (!updates.empty())
        StoreLog::Log(StoreLog::kStore, LogLevel::Notice, "Update packs ", JoinIds(result.mUpdated, " "));
    if (!additions.empty())
        StoreLog::Log(StoreLog::kStore, LogLevel::Notice, "Add packs ", JoinIds(result.mAdded, " "));
    WritePackRows(writer, updates, additions, instrumentId);
    transaction.CommitAndBegin();

    std::vector<const PurchasablePack*> changed = updates;
    changed.insert(changed.end(), additions.begin(), additions.end());
    if (changed.empty())
    {
        transaction.Commit();
        return result;
    }
    Writer dependent(database);
    WriteDependentRows(database, dependent, changed, result.mUpdated, instrumentId);
    for (const PurchasablePack* pack : changed)
        if (!dependent.Failed())
            dependent.Run({"UPDATE `Purchasable_Packs` SET hash=? WHERE product_id=? AND instrument_id=?",
                           {StoredHash(*pack), std::int64_t{pack->mProductId}, std::int64_t{instrumentId}}});
    result.mDependentRowsStored = transaction.Commit() && !dependent.Failed();
    if (!result.mDependentRowsStored)
        StoreLog::Log(StoreLog::kStore, LogLevel::Error, "Store rows of packs ",
                      JoinIds(result.mUpdated, " "), " ", JoinIds(result.mAdded, " "),
                      " not stored; they are written again next time");
    return result;
}

} // namespace Quenmar::JuceQuenmarLib
