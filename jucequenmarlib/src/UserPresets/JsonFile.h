#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The field readers of the tag and playlist files. Each throws
/// std::exception on a missing key or a value of the wrong kind, so that a
/// damaged file is refused as a whole.
namespace JsonFields
{

/// The member `key` of `object`; throws when `object` is no object or lacks it.
const nlohmann::json& Member(const nlohmann::json& object, const char* key);
std::string ReadText(const nlohmann::json& object, const char* key);
/// Any number, a fraction cut toward zero, or a boolean (true reads as 1):
/// files written by hand or by other tools hold numbers of either form.
std::int32_t ReadInteger(const nlohmann::json& object, const char* key);
/// A count of seconds: any non-negative number (a fraction cut), no boolean.
std::uint64_t ReadCount(const nlohmann::json& object, const char* key);
bool ReadBoolean(const nlohmann::json& object, const char* key);
/// An array member.
const nlohmann::json& ReadList(const nlohmann::json& object, const char* key);

} // namespace JsonFields

/// What reading a JSON file found.
enum class JsonReadResult
{
    Missing,
    Read,
    Unreadable,
};

namespace JsonFileDetail
{
/// The path made absolute and weakly canonical, in "/" form.
std::string CanonicalPath(const std::string& path);
/// The file name without its last extension.
std::string Stem(const std::string& path);
/// The whole file's text, parsed; throws std::exception when it cannot be read or parsed.
nlohmann::json ParseFile(const std::string& path);
bool Exists(const std::string& path);
/// Writes `text` to `path` (folders made), replacing the file whole and
/// only when its text changes; logs and returns false on failure.
bool WriteText(const std::string& path, const std::string& text);
void LogInvalidFile(const std::string& path);
void LogInvalidData(const std::string& path, const std::string& reason);
} // namespace JsonFileDetail

/// A JSON file bound to one record of type T: the file's path and stem, the
/// document as last read and the record. A record type provides, in its own
/// namespace, `nlohmann::json ToJson(const T&)` and `void FromJson(const
/// nlohmann::json&, T&)` (throwing on a damaged document).
///
/// The derived classes add the database mirror (Save, SyncDatabase).
template <typename T> class JsonFile
{
public:
    virtual ~JsonFile() = default;
    JsonFile(const JsonFile&) = default;
    JsonFile& operator=(const JsonFile&) = default;

    /// Writes the record, after the mirror rows when `syncDatabase`; false when nothing was written.
    virtual bool Save(bool syncDatabase) = 0;
    /// Brings the database mirror in step with the record; false when it could not.
    virtual bool SyncDatabase() = 0;

    /// Reads `path` into `document` and `record`. A missing file changes
    /// nothing and logs nothing; a file that does not read is logged and
    /// leaves `record` as it was (`document` holds the parsed value when only
    /// the conversion failed).
    static JsonReadResult ParseJsonFile(const std::string& path, nlohmann::json& document, T& record)
    {
        if (!JsonFileDetail::Exists(path))
            return JsonReadResult::Missing;
        try
        {
            document = JsonFileDetail::ParseFile(path);
            T read{};
            FromJson(document, read);
            record = std::move(read);
            return JsonReadResult::Read;
        }
        catch (const std::exception&)
        {
            JsonFileDetail::LogInvalidFile(path);
        }
        return JsonReadResult::Unreadable;
    }

    /// Writes `record` to `path` as compact text with sorted keys. The text
    /// is made before the file is touched, so a record that cannot be written
    /// leaves the old file as it was. False (logged) on failure.
    static bool SerializeJsonFile(const std::string& path, const T& record)
    {
        std::string text;
        try
        {
            text = ToJson(record).dump();
        }
        catch (const std::exception& failure)
        {
            JsonFileDetail::LogInvalidData(path, failure.what());
            return false;
        }
        return JsonFileDetail::WriteText(path, text);
    }

    const std::string& GetPath() const { return mPath; }
    const T& GetData() const { return mData; }
    const nlohmann::json& GetDocument() const { return mJson; }

protected:
    JsonFile() = default;
    /// Binds the file at `path` and reads it.
    explicit JsonFile(const std::string& path) { BindAndRead(path); }

    /// Binds the file at `path` (made absolute and weakly canonical) and reads it.
    JsonReadResult BindAndRead(const std::string& path)
    {
        mPath = JsonFileDetail::CanonicalPath(path);
        mName = JsonFileDetail::Stem(mPath);
        mReadResult = ParseJsonFile(mPath, mJson, mData);
        return mReadResult;
    }

    /// The file's stem.
    std::string mName;
    std::string mPath;
    /// Null when the file was missing or did not parse.
    nlohmann::json mJson;
    T mData{};
    JsonReadResult mReadResult = JsonReadResult::Missing;
};

} // namespace Quenmar::JuceQuenmarLib
