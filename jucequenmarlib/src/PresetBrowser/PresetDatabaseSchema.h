#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Quenmar::JuceQuenmarLib
{

class Database;

/// The layout of the preset database file: its tables, indexes and version.
namespace PresetDatabaseSchema
{

/// SQLite's user version of a file with this layout.
inline constexpr int kVersion = 50;
inline constexpr std::size_t kTableCount = 37;
inline constexpr std::size_t kIndexCount = 7;
/// Appended to the file name of a damaged file kept beside its new one.
inline constexpr std::string_view kDamagedSuffix = ".damaged";

struct TableStatement
{
    std::string_view mLabel; ///< shown in the "Creating table " log line
    std::string_view mSql;
};

const std::array<TableStatement, kTableCount>& GetTableStatements();
const std::array<std::string_view, kIndexCount>& GetIndexStatements();

/// Creates every table and index and writes the version, in one transaction.
/// Returns whether it committed.
bool CreateTables(Database& database);

/// Moves the file at `path` aside (path + kDamagedSuffix, replacing an older
/// copy) when it is damaged, so that the next open builds a new one from the
/// preset files: a file that fails SQLite's check, or one at this version
/// without every table of this layout. A file that cannot be checked now
/// (another process holds it) is left alone. Returns whether it was moved.
bool SetAsideIfDamaged(const std::string& path);

/// Brings a file to this layout: a new file is created, an older version is
/// emptied and created again (nothing is migrated), a file without tables is
/// created; a file at this version or newer is kept.
void EnsureLayout(Database& database);

} // namespace PresetDatabaseSchema

} // namespace Quenmar::JuceQuenmarLib
