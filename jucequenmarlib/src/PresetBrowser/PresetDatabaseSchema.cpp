#include "PresetBrowser/PresetDatabaseSchema.h"

#include "PresetBrowser/Database.h"
#include "PresetBrowser/PresetDatabaseLog.h"
#include "PresetBrowser/ScopedTransaction.h"

#include <mutex>

namespace Quenmar::JuceQuenmarLib::PresetDatabaseSchema
{

namespace
{

// clang-format off
constexpr std::array<TableStatement, kTableCount> kTables = {{
    {"Status", "CREATE TABLE IF NOT EXISTS `Status` (`name` TEXT NOT NULL, `value` TEXT NOT NULL, `timestamp` TEXT NOT NULL, PRIMARY KEY(`name`))"},
    {"Booleans", "CREATE TABLE IF NOT EXISTS `Booleans` (`value` INTEGER NOT NULL, PRIMARY KEY(`value`)); INSERT OR IGNORE INTO Booleans VALUES (0),(1);"},
    {"Characteristics_Types", "CREATE TABLE IF NOT EXISTS `Characteristics_Types` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`))"},
    {"Characteristics", "CREATE TABLE IF NOT EXISTS `Characteristics` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, `type_key` INTEGER, FOREIGN KEY(`type_key`) REFERENCES `Characteristics_Types`(`key_id`), PRIMARY KEY(`key_id`))"},
    {"Instruments", "CREATE TABLE IF NOT EXISTS `Instruments` (`key_id` INTEGER, `name` TEXT NOT NULL, `display_name` TEXT NOT NULL DEFAULT '', `version` TEXT NOT NULL, `category_id` INTEGER, PRIMARY KEY(`key_id`))"},
    {"Types", "CREATE TABLE IF NOT EXISTS `Types` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`))"},
    {"Types_V2", "CREATE TABLE IF NOT EXISTS `Types_V2` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`))"},
    {"Subtypes_V2", "CREATE TABLE IF NOT EXISTS `Subtypes_V2` (`key_id` INTEGER NOT NULL, `name` TEXT NOT NULL DEFAULT '', `type_key` INTEGER NOT NULL, PRIMARY KEY(`key_id`), FOREIGN KEY(`type_key`) REFERENCES `Types_V2`(`key_id`), CONSTRAINT `uc_Subtypes` UNIQUE (`name`, `type_key`))"},
    {"Packs", "CREATE TABLE IF NOT EXISTS `Packs` (`key_id` INTEGER, `name` TEXT NOT NULL, `factory` INTEGER DEFAULT 0, PRIMARY KEY(`key_id`), CONSTRAINT `uc_Pack` UNIQUE (`name`, `factory`))"},
    {"Sound_Designers", "CREATE TABLE IF NOT EXISTS `Sound_Designers` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`))"},
    {"Artists", "CREATE TABLE IF NOT EXISTS `Artists` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`))"},
    {"Preset_Id", "CREATE TABLE IF NOT EXISTS `Preset_Id` (`key_id` INTEGER, `name` TEXT NOT NULL, `type` INTEGER NOT NULL DEFAULT 0, `type_v2` INTEGER NOT NULL DEFAULT 0, `subtype_v2` INTEGER NOT NULL DEFAULT 0, `instrument_key` INTEGER NOT NULL, `sound_designer` INTEGER NOT NULL, `rating` REAL NOT NULL DEFAULT 0.0, `pack` INTEGER NOT NULL, `comment` TEXT NOT NULL DEFAULT '', `file_path` TEXT UNIQUE NOT NULL, `time_last_save` TEXT NOT NULL, `time_last_open` TEXT NOT NULL DEFAULT 0, `favorite` INTEGER DEFAULT 0, `instrument_variation_key_id` INTEGER DEFAULT 1, `featured_idx` INTEGER DEFAULT 10000, `mode` INTEGER DEFAULT 0, `instrument_key_part1` INTEGER DEFAULT 0, `instrument_key_part2` INTEGER DEFAULT 0, `instrument_variation_part1_key_id` INTEGER DEFAULT 1, `instrument_variation_part2_key_id` INTEGER DEFAULT 1, `instrument_version` TEXT NOT NULL DEFAULT '', `instrument_version_part1` TEXT NOT NULL DEFAULT '', `instrument_version_part2` TEXT NOT NULL DEFAULT '', `hide_in_browser` INTEGER DEFAULT 0, `instrument_renamed` INTEGER DEFAULT 0, `corvane_factory` INTEGER DEFAULT 0, `sample_duration` INTEGER DEFAULT 0, `artist` INTEGER DEFAULT 0, PRIMARY KEY(`key_id`), FOREIGN KEY(`instrument_key`) REFERENCES `Instruments`(`key_id`), FOREIGN KEY(`pack`) REFERENCES `Packs`(`key_id`), FOREIGN KEY(`type_v2`) REFERENCES `Types_V2`(`key_id`), FOREIGN KEY(`subtype_v2`) REFERENCES `Subtypes_V2`(`key_id`), FOREIGN KEY(`sound_designer`) REFERENCES `Sound_Designers`(`key_id`), FOREIGN KEY(`artist`) REFERENCES `Artists`(`key_id`))"},
    {"Preset_Characteristics", "CREATE TABLE IF NOT EXISTS `Preset_Characteristics` (`key_id` INTEGER NOT NULL, `preset_key` INTEGER, `characteristic_key` INTEGER, PRIMARY KEY(`key_id`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), FOREIGN KEY(`characteristic_key`) REFERENCES `Characteristics`(`key_id`), CONSTRAINT `uc_Preset_Char` UNIQUE (`preset_key`, `characteristic_key`))"},
    {"Variations", "CREATE TABLE IF NOT EXISTS `Variations` (`key_id` INTEGER, `name` TEXT NOT NULL DEFAULT '', `display_name` TEXT NOT NULL DEFAULT '', `variation_idx` INTEGER DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, PRIMARY KEY(`key_id`), FOREIGN KEY(`instrument_id`) REFERENCES `Instruments`(`key_id`), CONSTRAINT `uc_Variation` UNIQUE (`variation_idx`, `name`, `instrument_id`))"},
    {"Playlists", "CREATE TABLE IF NOT EXISTS `Playlists` (`key_id` INTEGER, `name` TEXT NOT NULL DEFAULT '', `idx` INTEGER DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, `factory` INTEGER DEFAULT 0, `notes` TEXT NOT NULL DEFAULT '', PRIMARY KEY(`key_id`))"},
    {"Preset_Playlists", "CREATE TABLE IF NOT EXISTS `Preset_Playlists` (`key_id` INTEGER NOT NULL, `preset_key` INTEGER DEFAULT -1, `playlist_key` INTEGER, `idx` INTEGER DEFAULT 0, PRIMARY KEY(`key_id`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), FOREIGN KEY(`playlist_key`) REFERENCES `Playlists`(`key_id`))"},
    {"Preset_ProductIds", "CREATE TABLE IF NOT EXISTS `Preset_ProductIds` (`key_id` INTEGER NOT NULL, `preset_key` INTEGER NOT NULL, `product_id` INTEGER NOT NULL, PRIMARY KEY(`key_id`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), CONSTRAINT `uc_Preset_ProductId` UNIQUE (`preset_key`, `product_id`))"},
    {"Purchasable_Packs", "CREATE TABLE `Purchasable_Packs` (`product_id` INTEGER NOT NULL, `instrument_id` INTEGER DEFAULT 0, `name` TEXT NOT NULL, `buy_url` TEXT NOT NULL DEFAULT '', `baseline` TEXT NOT NULL, `description` TEXT NOT NULL, `issued_on` TEXT NOT NULL DEFAULT 'not-a-date-time', `price` TEXT, `is_free` INTEGER DEFAULT 0, `preset_count` INTEGER DEFAULT 0, `icons_folder` TEXT NOT NULL DEFAULT '', `parents` TEXT NOT NULL DEFAULT '', `title_color` TEXT NOT NULL DEFAULT '', `bg_color` TEXT NOT NULL DEFAULT '', `base_price` TEXT DEFAULT '', `is_currently_free` INTEGER DEFAULT 0, `offer_label` TEXT NOT NULL DEFAULT '', `discount` TEXT NOT NULL DEFAULT '', `owned` INTEGER NOT NULL DEFAULT 0, `in_cart` INTEGER NOT NULL DEFAULT 0, `is_new` INTEGER NOT NULL DEFAULT 1, `sound_designer` TEXT NOT NULL DEFAULT '', `hash` INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(`product_id`, `instrument_id`), FOREIGN KEY(`instrument_id`) REFERENCES `Instruments`(`key_id`))"},
    {"Purchasable_Packs_Preview", "CREATE TABLE `Purchasable_Packs_Preview` (`key_id` INTEGER NOT NULL, `product_id` INTEGER NOT NULL, `instrument_id` INTEGER DEFAULT 0, `name` TEXT NOT NULL, PRIMARY KEY(`key_id`), FOREIGN KEY(`product_id`, `instrument_id`) REFERENCES `Purchasable_Packs`(`product_id`, `instrument_id`), CONSTRAINT `uc_Pack_Preview` UNIQUE (`product_id`, `instrument_id`, `name`))"},
    // A store pack's key is its product and its instrument together; the lists of a product's
    // presets, genres and songs name the product alone, so they declare no key into the packs.
    {"Purchasable_Packs_Presets", "CREATE TABLE 'Purchasable_Packs_Presets' (`key_id` INTEGER NOT NULL, `product_id` INTEGER NOT NULL, `name` TEXT NOT NULL, PRIMARY KEY(`key_id`), CONSTRAINT `uc_Pack_Presets` UNIQUE (`product_id`, `name`))"},
    {"Genres", "CREATE TABLE `Genres` (`key_id` INTEGER NOT NULL, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`))"},
    {"SubGenres", "CREATE TABLE `SubGenres` (`key_id` INTEGER NOT NULL, `genre_id` INTEGER NOT NULL, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`), FOREIGN KEY(`genre_id`) REFERENCES `Genres`(`key_id`))"},
    {"Purchasable_Packs_SubGenres", "CREATE TABLE 'Purchasable_Packs_SubGenres' (`product_id` INTEGER NOT NULL, `subgenre_id` INTEGER NOT NULL, PRIMARY KEY(`product_id`, `subgenre_id`), FOREIGN KEY(`subgenre_id`) REFERENCES `SubGenres`(`key_id`))"},
    {"Demo_Songs", "CREATE TABLE 'Demo_Songs' (`key_id` INTEGER NOT NULL, `title` TEXT NOT NULL, `file` TEXT NOT NULL DEFAULT '', `description` TEXT NOT NULL DEFAULT '', `url` TEXT UNIQUE NOT NULL DEFAULT '', PRIMARY KEY(`key_id`))"},
    {"Purchasable_Packs_DemoSongs", "CREATE TABLE 'Purchasable_Packs_DemoSongs' (`product_id` INTEGER NOT NULL, `song_id` INTEGER NOT NULL, PRIMARY KEY(`product_id`, `song_id`), FOREIGN KEY(`song_id`) REFERENCES `Demo_Songs`(`key_id`))"},
    {"Preset_Metadata", "CREATE TABLE IF NOT EXISTS `Preset_Metadata` (`key_id` INTEGER NOT NULL, `preset_key` INTEGER NOT NULL, `name` TEXT NOT NULL, `value` TEXT NOT NULL, PRIMARY KEY(`key_id`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), CONSTRAINT `uc_Metadata` UNIQUE (`preset_key`, `name`))"},
    {"Tags", "CREATE TABLE IF NOT EXISTS `Tags` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`))"},
    {"Preset_Tags", "CREATE TABLE `Preset_Tags` (`key_id` INTEGER NOT NULL, `preset_key` INTEGER, `tag_key` INTEGER, PRIMARY KEY(`key_id`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), FOREIGN KEY(`tag_key`) REFERENCES `Tags`(`key_id`), CONSTRAINT `uc_Preset_tags` UNIQUE (`preset_key`, `tag_key`))"},
    {"Tags_V2", "CREATE TABLE IF NOT EXISTS `Tags_V2` (`key_id` INTEGER NOT NULL, `idx` INTEGER NOT NULL DEFAULT 0, `name` TEXT UNIQUE NOT NULL DEFAULT '', `display_name` TEXT UNIQUE NOT NULL DEFAULT '', `show_in_menu` INTEGER NOT NULL DEFAULT 1, `color` TEXT NOT NULL DEFAULT 'FFFFFF', PRIMARY KEY(`key_id`))"},
    {"Preset_Tags_V2", "CREATE TABLE IF NOT EXISTS `Preset_Tags_V2` (`preset_key` INTEGER NOT NULL, `tag_key` INTEGER NOT NULL, `date_added` TEXT NOT NULL, PRIMARY KEY(`preset_key`, `tag_key`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), FOREIGN KEY(`tag_key`) REFERENCES `Tags_V2`(`key_id`))"},
    {"Playlists_V2", "CREATE TABLE IF NOT EXISTS `Playlists_V2` (`key_id` INTEGER, `name` TEXT NOT NULL DEFAULT '', `instrument_key` INTEGER NOT NULL, `idx` INTEGER DEFAULT 0, `last_change` TEXT NOT NULL, PRIMARY KEY(`key_id`), UNIQUE (`name`, `instrument_key`), FOREIGN KEY(`instrument_key`) REFERENCES `Instruments`(`key_id`))"},
    {"Playlist_Presets", "CREATE TABLE IF NOT EXISTS `Playlist_Presets` (`preset_key` INTEGER NOT NULL, `playlist_key` INTEGER NOT NULL, `song_key` INTEGER NOT NULL, `idx` INTEGER DEFAULT 0, `uuid` TEXT NOT NULL, PRIMARY KEY(`preset_key`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), FOREIGN KEY(`playlist_key`) REFERENCES `Playlists_V2`(`key_id`), FOREIGN KEY(`song_key`) REFERENCES `Playlist_Songs`(`key_id`))"},
    {"Songs", "CREATE TABLE IF NOT EXISTS `Playlist_Songs` (`key_id` INTEGER, `playlist_key` INTEGER NOT NULL, `name` TEXT NOT NULL, `idx` INTEGER DEFAULT 0, PRIMARY KEY(`key_id`), UNIQUE (`playlist_key`, `name`), FOREIGN KEY(`playlist_key`) REFERENCES `Playlists_V2`(`key_id`))"},
    {"Featured", "CREATE TABLE IF NOT EXISTS `Featured` (`key_id` INTEGER NOT NULL, `featured_idx` INTEGER NOT NULL, `instrument_key` INTEGER NOT NULL, `preset_key` INTEGER NOT NULL, PRIMARY KEY(`key_id`), FOREIGN KEY(`instrument_key`) REFERENCES `Instruments`(`key_id`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), CONSTRAINT `uc_Featured` UNIQUE (`preset_key`, `instrument_key`, `featured_idx`))"},
    {"Descriptions", "CREATE TABLE IF NOT EXISTS `Descriptions` (`key_id` INTEGER NOT NULL, `table_display_name` TEXT NOT NULL, `name` TEXT NOT NULL, `description` TEXT, PRIMARY KEY(`key_id`), CONSTRAINT `uc_Descriptions` UNIQUE (`table_display_name`, `name`))"},
    {"Preset_Recommendation_Coords", "CREATE TABLE IF NOT EXISTS `Preset_Recommendation_Coords` (`key_id` INTEGER, `note_value` INTEGER NOT NULL, `coordinates` BLOB NOT NULL, `file_path` TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`))"},
    {"Preset_Recommendation_Names", "CREATE TABLE IF NOT EXISTS `Preset_Recommendation_Names` (`key_id` INTEGER, `file_path` TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`))"},
}};
// clang-format on

constexpr std::array<std::string_view, kIndexCount> kIndexes = {
    "CREATE INDEX presetkey_productid ON Preset_ProductIds(preset_key, product_id)",
    "CREATE INDEX pid_instkey ON Preset_Id(instrument_key)",
    "CREATE INDEX pack_name ON Packs(name)",
    "CREATE INDEX charac_name ON Characteristics(name)",
    "CREATE INDEX pid_instkey1 ON Preset_Id(instrument_key_part1)",
    "CREATE INDEX pid_instkey2 ON Preset_Id(instrument_key_part2)",
    "CREATE INDEX charac_type_name ON Characteristics_Types(name)",
};

/// The table a creation statement makes: the quoted name after "TABLE " and
/// an optional "IF NOT EXISTS ".
std::string_view CreatedTable(std::string_view sql)
{
    constexpr std::string_view kTable = "TABLE ";
    constexpr std::string_view kIfNotExists = "IF NOT EXISTS ";
    std::string_view rest = sql.substr(sql.find(kTable) + kTable.size());
    if (rest.substr(0, kIfNotExists.size()) == kIfNotExists)
    {
        rest.remove_prefix(kIfNotExists.size());
    }
    const std::size_t end = rest.find(rest.front(), 1);
    return rest.substr(1, end - 1);
}

/// Why a sound file at this version is still unusable: the first table of
/// the layout it lacks (empty when it has them all, or has no table at all,
/// which EnsureLayout creates).
std::string MissingTable(const DatabaseFileCheck& check)
{
    if (check.mVersion != kVersion || check.mTables.empty())
    {
        return {};
    }
    for (const TableStatement& table : kTables)
    {
        const std::string name(CreatedTable(table.mSql));
        if (check.mTables.count(name) == 0)
        {
            return name;
        }
    }
    return {};
}

/// What is wrong with the file; empty when it is to be kept.
std::string FindDamage(const std::string& path)
{
    const DatabaseFileCheck check = Database::CheckFile(path);
    switch (check.mVerdict)
    {
    case DatabaseFileCheck::Verdict::Damaged:
        return check.mProblem;
    case DatabaseFileCheck::Verdict::Unchecked:
        PresetDatabaseLog::Log(LogLevel::Notice, "Preset database not checked now (", check.mProblem,
                               "): ", path);
        return {};
    case DatabaseFileCheck::Verdict::Sound:
        break;
    }
    const std::string missing = MissingTable(check);
    return missing.empty() ? missing : "table " + missing + " is missing";
}

} // namespace

bool SetAsideIfDamaged(const std::string& path)
{
    // Instances of one process open on threads of their own: the second one
    // checks only after the first has moved its file, so it never moves the
    // new file that the first has begun to fill.
    static std::mutex repairMutex;
    const std::lock_guard<std::mutex> lock(repairMutex);
    const std::string damage = FindDamage(path);
    if (damage.empty())
    {
        return false;
    }
    const std::string aside = path + std::string(kDamagedSuffix);
    std::string error;
    if (!Database::MoveFileAside(path, std::string(kDamagedSuffix), error))
    {
        PresetDatabaseLog::Log(LogLevel::Error, "Preset database is damaged (", damage,
                               ") and could not be moved aside (", error, "): ", path);
        return false;
    }
    PresetDatabaseLog::Log(LogLevel::Error, "Preset database is damaged (", damage, "): kept as ", aside,
                           " and built again from the preset files");
    return true;
}

const std::array<TableStatement, kTableCount>& GetTableStatements()
{
    return kTables;
}

const std::array<std::string_view, kIndexCount>& GetIndexStatements()
{
    return kIndexes;
}

bool CreateTables(Database& database)
{
    ScopedTransaction transaction(database);
    for (const TableStatement& table : kTables)
    {
        PresetDatabaseLog::Log(LogLevel::Notice, "Creating table ", table.mLabel, " : ");
        const int result = database.execute(std::string(table.mSql));
        PresetDatabaseLog::Log(LogLevel::Notice, result == 0 ? "-> success" : "-> fail");
    }
    for (std::string_view index : kIndexes)
    {
        database.execute(std::string(index));
    }
    database.execute("PRAGMA user_version = " + std::to_string(kVersion));
    const bool committed = transaction.Commit();
    if (!committed)
    {
        PresetDatabaseLog::Log(LogLevel::Error, "Tables not created correctly :(");
    }
    return committed;
}

void EnsureLayout(Database& database)
{
    const char* countTables = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'";
    const int version = database.QueryInt("PRAGMA user_version");
    if (version < kVersion)
    {
        // Creation is all or nothing, so a file without a version but with
        // tables of its own (a layout we do not know) is emptied first like
        // an older one; otherwise its tables would make the creation fail.
        const bool fresh = version == 0 && database.QueryInt(countTables) == 0;
        if (fresh || database.EmptyDatabase())
        {
            CreateTables(database);
        }
    }
    if (database.QueryInt(countTables) == 0)
    {
        CreateTables(database);
    }
}

} // namespace Quenmar::JuceQuenmarLib::PresetDatabaseSchema
