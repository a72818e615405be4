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

/// Brings a file to this layout: a new file is created, an older version is
/// emptied and created again (nothing is migrated), a file without tables is
/// created; a file at this version or newer is kept.
void EnsureLayout(Database& database);

} // namespace PresetDatabaseSchema

} // namespace Quenmar::JuceQuenmarLib
