#pragma once

#include "PresetBrowser/TagRecords.h"
#include "UserPresets/JsonFile.h"

#include <boost/filesystem/path.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class PresetBrowserController;
class PresetBrowserModel;

namespace JsonData
{

/// The tag file's JSON object (keys in byte order, as the writer sorts them).
nlohmann::json ToJson(const Tag& tag);
/// Reads a tag file's object; throws std::exception on a missing key or a
/// value of the wrong type, so that a damaged file is refused as a whole.
Tag TagFromJson(const nlohmann::json& document);
inline void FromJson(const nlohmann::json& document, Tag& tag)
{
    tag = TagFromJson(document);
}

} // namespace JsonData

/// One tag's JSON file (database folder/"Shared"/"Tags"/name".json") and its
/// mirror rows in Tags_V2 and Preset_Tags_V2. Short-lived: made for one
/// operation (it re-reads the file and re-registers the tag), edited, synced,
/// written and dropped.
///
/// A file that exists but does not read is kept beside as "<file>.unreadable"
/// and then left as it is: neither it nor its mirror rows are written over.
/// The file is replaced whole (a temporary file renamed over it), and only
/// when its text changes.
///
/// Threads: the thread that owns the controller's model (the message thread,
/// or the filler with its own connection).
class TagFile : public JsonFile<JsonData::Tag>
{
public:
    /// Reads the file and registers the tag (Init). Throws CException for a
    /// name that is no default tag.
    TagFile(const std::string& name, PresetBrowserController& controller);
    ~TagFile() override;
    /// The folder of the tag files: database folder/"Shared"/"Tags".
    static boost::filesystem::path FolderIn(const boost::filesystem::path& databaseFolder);
    TagFile(const TagFile&) = default;
    TagFile& operator=(const TagFile&) = delete;

    /// Writes the file, after a successful SyncDatabase when asked; nothing
    /// for a file that did not read.
    /// False when nothing was written.
    bool Save(bool syncDatabase) override;
    /// Rewrites the tag's Preset_Tags_V2 rows from the record in one
    /// transaction; false (nothing changed) when the insert fails or the file
    /// did not read.
    bool SyncDatabase() override;
    /// Deletes the rows of the entries whose preset file is gone, keeping the
    /// entries (a preset missing at one start is tagged again when it comes
    /// back); every entry's relative path -> preset key (0 when not in the
    /// database, as for a missing preset).
    std::map<std::string, std::int64_t> CheckPresets();

    /// Paths are full preset paths.
    void AddPreset(const std::string& path);
    void RemovePreset(const std::string& path);
    void ReplacePreset(const std::string& oldPath, const std::string& newPath);
    void SetDisplayName(const std::string& displayName);
    /// The record's flag and the tag's row; the file is written by Save.
    void SetShowInMenu(bool showInMenu);

    const std::string& GetName() const { return mName; }
    std::int64_t GetKey() const { return mKey; }
    /// True when the file exists but did not read.
    bool IsUnreadable() const { return mUnreadable; }

private:
    void Init();
    /// Keeps a copy of the unreadable file beside it.
    void KeepUnreadableCopy() const;

    PresetBrowserController& mController;
    PresetBrowserModel& mModel;
    std::int64_t mKey{0};
    bool mUnreadable{false};
};

} // namespace Quenmar::JuceQuenmarLib
