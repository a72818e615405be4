// Featured presets and filter-entry descriptions, read from the installed
// XML files at each population.

#include "PresetBrowser/PresetBrowserModel.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/PresetDatabaseLog.h"
#include "PresetBrowser/ScopedTransaction.h"

#include "xml/XMLReader.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <exception>
#include <memory>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

// The entries and their paths and names carry the description files'
// standard names.
const std::string kItem = xml_tools::GetAttributeNameForId(0);
const std::string kPath = xml_tools::GetAttributeNameForId(1);
const std::string kName = xml_tools::GetAttributeNameForId(3);

std::string Slashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

} // namespace

bool PresetBrowserModel::LoadFeaturedPresets(unsigned instrumentId)
{
    const std::string path =
        Slashes((mPresetsFolder / GetInstrumentName(instrumentId, true) / "presets.featured.xml").string());
    std::unique_ptr<XMLReader> reader;
    try
    {
        reader = std::make_unique<XMLReader>(path);
    }
    catch (const std::exception& error)
    {
        PresetDatabaseLog::Log(LogLevel::Error, "Cannot read ", path, ": ", error.what());
        return false;
    }
    if (!reader->IsLoaded())
    {
        return false;
    }
    struct Entry
    {
        std::string mPath;
        bool mIgnoreMissing;
    };
    // Attributes are read before anything is written, so a malformed item
    // leaves the instrument's rows as they were.
    std::vector<Entry> entries;
    const std::string folder = Slashes(mPresetsFolder.string());
    for (const xml_tools::Node* item = reader->GetRoot()->first_node(kItem.c_str()); item != nullptr;
         item = item->next_sibling(kItem.c_str()))
    {
        const xml_tools::Attribute* ignore = item->first_attribute("ignore-not-existing");
        const bool ignoreMissing = ignore != nullptr && xml_tools::AttributeToBool(ignore, item->name());
        entries.insert(entries.begin(),
                       {folder + xml_tools::GetRequiredAttribute(item, kPath), ignoreMissing});
    }
    ScopedTransaction transaction(mDatabase);
    mDatabase.Execute({"DELETE FROM Featured WHERE instrument_key = ?", {std::int64_t{instrumentId}}});
    std::int64_t position = 1;
    for (const Entry& entry : entries)
    {
        const std::int64_t key = GetPresetKeyFromPath(entry.mPath);
        if (key != 0)
        {
            mDatabase.Execute(
                {"INSERT INTO Featured (instrument_key, preset_key, featured_idx) VALUES (?, ?, ?)",
                 {std::int64_t{instrumentId}, key, position}});
        }
        else if (!entry.mIgnoreMissing)
        {
            PresetDatabaseLog::Log(LogLevel::Error, "Preset ", entry.mPath,
                                   " from presets.featured.xml not found in db.");
        }
        ++position;
    }
    return transaction.Commit();
}

bool PresetBrowserModel::LoadDescriptions(const boost::filesystem::path& file)
{
    boost::system::error_code error;
    if (!boost::filesystem::exists(file, error))
    {
        return false;
    }
    std::unique_ptr<XMLReader> reader;
    try
    {
        reader = std::make_unique<XMLReader>(file.string());
    }
    catch (const std::exception& parseError)
    {
        PresetDatabaseLog::Log(LogLevel::Error, "Cannot read ", file.string(), ": ", parseError.what());
        return false;
    }
    if (!reader->IsLoaded())
    {
        return false;
    }
    ScopedTransaction transaction(mDatabase);
    std::string inserts;
    std::vector<SqlValue> values;
    for (const xml_tools::Node* item = reader->GetRoot()->first_node(kItem.c_str()); item != nullptr;
         item = item->next_sibling(kItem.c_str()))
    {
        const std::string table = xml_tools::GetRequiredAttribute(item, "table_display_name");
        const std::string name = xml_tools::GetRequiredAttribute(item, kName);
        const std::string description = xml_tools::GetRequiredAttribute(item, "description");
        if (QueryKey({"SELECT key_id FROM Descriptions WHERE table_display_name = ? AND name = ?",
                      {table, name}}) != 0)
        {
            mDatabase.Execute(
                {"UPDATE Descriptions SET description = ? WHERE table_display_name = ? AND name = ?",
                 {description, table, name}});
        }
        else
        {
            inserts += values.empty() ? "(?, ?, ?)" : ", (?, ?, ?)";
            values.insert(values.end(), {table, name, description});
        }
    }
    if (!values.empty())
    {
        mDatabase.Execute(
            {"INSERT OR IGNORE INTO Descriptions (table_display_name, name, description) VALUES " + inserts,
             values});
    }
    return transaction.Commit();
}

} // namespace Quenmar::JuceQuenmarLib
