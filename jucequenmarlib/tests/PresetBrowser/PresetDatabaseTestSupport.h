#pragma once

#include "PresetBrowser/Database.h"
#include "PresetBrowser/PresetDatabaseLog.h"

#include "basictools/tests/ObservedLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <string>
#include <vector>

namespace PresetDatabaseTest
{

using namespace Quenmar::JuceQuenmarLib;

/// Collects every message of the preset database while it lives.
using LogCapture = Quenmar::Testing::ObservedLogCapture<PresetDatabaseLog::Channel>;

/// A database file in a fresh temporary folder, removed afterwards.
class TempDatabase
{
public:
    std::string Path() const { return (mFolder.Path() / "db.db3").string(); }
    std::string Folder() const { return mFolder.String(); }

private:
    Quenmar::Testing::TempFolder mFolder;
};

/// Every row of a query, each row's columns joined by "|" (NULL as "<null>").
inline std::vector<std::string> Rows(Database& database, const std::string& sql)
{
    std::vector<std::string> rows;
    database.execute(sql,
                     [&rows](int count, const char* const* values)
                     {
                         std::string row;
                         for (int i = 0; i < count; ++i)
                         {
                             row += (i != 0 ? "|" : "") +
                                    std::string(values[i] != nullptr ? values[i] : "<null>");
                         }
                         rows.push_back(row);
                     });
    return rows;
}

/// Every row that refers to a row that does not exist, as SQLite's check
/// of the declared foreign keys lists them (table|row|parent|key number).
inline std::vector<std::string> ForeignKeyViolations(Database& database)
{
    return Rows(database, "PRAGMA foreign_key_check");
}

} // namespace PresetDatabaseTest
