#include "PresetBrowser/TagFile.h"

#include "Preset/PresetConstants.h"
#include "Preset/PresetLog.h"
#include "PresetBrowser/DefaultTags.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/ScopedTransaction.h"

#include "encoding/Encoding.h"
#include "error/CException.h"
#include "stlutils/UnreadableCopy.h"
#include "xml/xml_tools.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const char* const kColor = "color";
const char* const kDisplayName = "display_name";
const char* const kIdx = "idx";
const char* const kName = "name";
const char* const kPresets = "presets";
const char* const kShowInMenu = "show_in_menu";
const char* const kVersion = "version";
const char* const kDateAdded = "date_added";
const char* const kPath = "path";
constexpr std::int32_t kTagFileVersion = 1;

using JsonFields::ReadBoolean;
using JsonFields::ReadCount;
using JsonFields::ReadInteger;
using JsonFields::ReadList;
using JsonFields::ReadText;

const JsonData::Tag* FindDefaultTag(const std::string& name)
{
    for (const JsonData::Tag& tag : kDefaultTags)
    {
        if (tag.mName == name)
        {
            return &tag;
        }
    }
    return nullptr;
}

std::string GenericText(const boost::filesystem::path& path)
{
    return path.generic_string();
}

} // namespace

namespace JsonData
{

nlohmann::json ToJson(const Tag& tag)
{
    nlohmann::json presets = nlohmann::json::array();
    for (const TagPreset& preset : tag.mPresets)
    {
        presets.push_back({{kDateAdded, preset.mDateAdded}, {kName, preset.mName}, {kPath, preset.mPath}});
    }
    return {{kColor, tag.mColor},    {kDisplayName, tag.mDisplayName}, {kIdx, tag.mIdx},
            {kName, tag.mName},      {kPresets, std::move(presets)},   {kShowInMenu, tag.mShowInMenu},
            {kVersion, tag.mVersion}};
}

Tag TagFromJson(const nlohmann::json& document)
{
    if (!document.is_object())
    {
        throw std::invalid_argument("a tag file holds one object");
    }
    Tag tag;
    tag.mColor = ReadText(document, kColor);
    tag.mDisplayName = ReadText(document, kDisplayName);
    tag.mIdx = ReadInteger(document, kIdx);
    tag.mName = ReadText(document, kName);
    tag.mShowInMenu = ReadBoolean(document, kShowInMenu);
    tag.mVersion = ReadInteger(document, kVersion);
    for (const nlohmann::json& entry : ReadList(document, kPresets))
    {
        if (!entry.is_object())
        {
            throw std::invalid_argument("a tagged preset is no object");
        }
        tag.mPresets.push_back(
            {ReadText(entry, kName), ReadText(entry, kPath), ReadCount(entry, kDateAdded)});
    }
    return tag;
}

} // namespace JsonData

TagFile::TagFile(const std::string& name, PresetBrowserController& controller)
    : mController(controller), mModel(controller.GetModel())
{
    const boost::filesystem::path file = FolderIn(mModel.GetPresetsFolder()) / (name + ".json");
    mUnreadable = BindAndRead(file.string()) == JsonReadResult::Unreadable;
    // The table is searched by the name asked for, whatever the path's stem.
    mName = name;
    if (mUnreadable)
    {
        KeepUnreadableCopy();
    }
    Init();
}

TagFile::~TagFile() = default;

boost::filesystem::path TagFile::FolderIn(const boost::filesystem::path& databaseFolder)
{
    return databaseFolder / PresetConstants::kSharedFolder / PresetConstants::kTagsFolder;
}

void TagFile::KeepUnreadableCopy() const
{
    std::error_code error;
    const std::string copy = ::Quenmar::KeepUnreadableCopy(mPath, error);
    if (copy.empty())
    {
        PresetLog::Log("preset", LogLevel::Error, "Could not keep a copy of the unreadable tag file ", mPath,
                       ": ", error.message());
        return;
    }
    PresetLog::Log("preset", LogLevel::Warning, "The tag file ", mPath,
                   " could not be read: it is kept as it is, and a copy in ", copy);
}

void TagFile::Init()
{
    const JsonData::Tag* row = FindDefaultTag(mName);
    if (row == nullptr)
    {
        PresetLog::Log("init", LogLevel::Error, " [TagFile::Init] Failed to init tag ", mName);
        QUENMAR_THROW("Tag " + mName + " not defined.");
    }
    if (mUnreadable || mJson.is_null())
    {
        mData = *row;
    }
    // A file that names another tag or no label keeps its presets: the
    // file's own name and the table's label stand in.
    mData.mName = mName;
    if (mData.mDisplayName.empty())
    {
        mData.mDisplayName = row->mDisplayName;
    }
    // The fixed colour always wins over the file.
    mData.mVersion = kTagFileVersion;
    mData.mColor = row->mColor;
    mKey = mModel.GetTagKey(mData.mName);
    if (mKey != 0 && mUnreadable)
    {
        // The row keeps what the last file that read gave it.
        return;
    }
    if (mKey != 0)
    {
        mModel.UpdateTag(mKey, mData.mName, mData.mDisplayName, mData.mIdx, mData.mShowInMenu, mData.mColor);
    }
    else
    {
        mModel.InsertTag(mData.mName, mData.mDisplayName, mData.mIdx, mData.mShowInMenu, mData.mColor);
        mKey = mModel.GetTagKey(mData.mName);
    }
}

bool TagFile::Save(bool syncDatabase)
{
    if (mUnreadable)
    {
        PresetLog::Log("preset", LogLevel::Error, "Not saving over the unreadable tag file ", mPath);
        return false;
    }
    return (!syncDatabase || SyncDatabase()) && SerializeJsonFile(mPath, mData);
}

std::map<std::string, std::int64_t> TagFile::CheckPresets()
{
    std::map<std::string, std::int64_t> keys;
    const std::string folder = GenericText(mModel.GetPresetsFolder());
    for (const JsonData::TagPreset& entry : mData.mPresets)
    {
        const std::string full = folder + entry.mPath;
        std::int64_t key = mModel.GetPresetKeyFromPath(full);
        boost::system::error_code error;
        // A file that cannot be looked at (a folder without rights) is not known to be gone.
        if (boost::filesystem::status(full, error).type() == boost::filesystem::file_not_found)
        {
            PresetLog::Log("GUI", LogLevel::Error,
                           "[TagFile::CheckPresets] Couldn't find preset key or file : ", entry.mPath);
            if (key != 0)
            {
                mController.DeletePreset(key, full);
            }
            key = 0;
        }
        keys[entry.mPath] = key;
    }
    return keys;
}

bool TagFile::SyncDatabase()
{
    if (mUnreadable)
    {
        // Its rows stay as the last file that read left them.
        return false;
    }
    const std::map<std::string, std::int64_t> keys = CheckPresets();
    if (mKey == 0)
    {
        // The tag has no row (its label clashes with another tag's): rows
        // written now would name no tag, so nothing is mirrored or saved.
        PresetLog::Log("preset", LogLevel::Error, "Tag ", mName,
                       " has no database row; its presets are not mirrored");
        return false;
    }
    Database& database = mModel.GetDatabase();
    std::optional<ScopedTransaction> transaction;
    if (!database.IsInTransaction())
    {
        transaction.emplace(database);
    }
    database.Execute({"DELETE FROM Preset_Tags_V2 WHERE tag_key = ?", {mKey}});
    std::string rows;
    std::vector<SqlValue> values;
    std::set<std::int64_t> mirrored;
    for (const JsonData::TagPreset& entry : mData.mPresets)
    {
        const auto found = keys.find(entry.mPath);
        if (found == keys.end() || found->second == 0)
        {
            // Not in the database (yet): the file keeps it, the mirror does not.
            continue;
        }
        if (!mirrored.insert(found->second).second)
        {
            // A file written elsewhere may list a preset twice; a second row
            // would fail the whole insert and leave the tag uneditable.
            continue;
        }
        rows += values.empty() ? "(?, ?, ?)" : ", (?, ?, ?)";
        values.insert(values.end(), {found->second, mKey, std::to_string(entry.mDateAdded)});
    }
    bool success = true;
    if (!values.empty())
    {
        success =
            database.Execute({"INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES " + rows,
                              std::move(values)}) == 0;
    }
    if (transaction)
    {
        success = success && transaction->Commit();
    }
    return success;
}

void TagFile::AddPreset(const std::string& path)
{
    if (!IsValidUtf8(path))
    {
        // The file holds UTF-8 only: such an entry would stop every later
        // write of the tag, and its edits would be lost at the next start.
        PresetLog::Log("preset", LogLevel::Error, "Tag ", mName,
                       " not given to a preset whose path is not UTF-8: ", RepairUtf8(path));
        return;
    }
    const std::string relative = mModel.GetRelativePresetPath(path);
    const auto same = [&relative](const JsonData::TagPreset& entry) { return entry.mPath == relative; };
    if (std::any_of(mData.mPresets.begin(), mData.mPresets.end(), same))
    {
        return;
    }
    const bool wasEmpty = mData.mPresets.empty();
    mData.mPresets.push_back({boost::filesystem::path(path).filename().string(), relative, NowInSeconds()});
    if (wasEmpty && !mData.mShowInMenu && !mUnreadable)
    {
        // Tagging the first preset brings a hidden tag into the menus; a file
        // that did not read keeps no preset, so its tag stays hidden.
        mModel.SetTagShowInMenu(mKey, true);
        mData.mShowInMenu = true;
    }
}

void TagFile::RemovePreset(const std::string& path)
{
    const std::string relative = mModel.GetRelativePresetPath(path);
    mData.mPresets.erase(std::remove_if(mData.mPresets.begin(), mData.mPresets.end(),
                                        [&relative](const JsonData::TagPreset& entry)
                                        { return entry.mPath == relative; }),
                         mData.mPresets.end());
}

void TagFile::ReplacePreset(const std::string& oldPath, const std::string& newPath)
{
    const std::string oldRelative = mModel.GetRelativePresetPath(oldPath);
    const std::string newRelative = mModel.GetRelativePresetPath(newPath);
    if (oldRelative == newRelative)
    {
        return;
    }
    const auto isNew = [&newRelative](const JsonData::TagPreset& entry)
    { return entry.mPath == newRelative; };
    if (std::any_of(mData.mPresets.begin(), mData.mPresets.end(), isNew))
    {
        RemovePreset(oldPath);
        return;
    }
    for (JsonData::TagPreset& entry : mData.mPresets)
    {
        if (entry.mPath == oldRelative)
        {
            entry.mPath = newRelative;
        }
    }
}

void TagFile::SetDisplayName(const std::string& displayName)
{
    mModel.GetDatabase().Execute(
        {"UPDATE Tags_V2 SET display_name = ? WHERE key_id = ?", {displayName, mKey}});
    mData.mDisplayName = displayName;
}

void TagFile::SetShowInMenu(bool showInMenu)
{
    mModel.SetTagShowInMenu(mKey, showInMenu);
    mData.mShowInMenu = showInMenu;
}

} // namespace Quenmar::JuceQuenmarLib
