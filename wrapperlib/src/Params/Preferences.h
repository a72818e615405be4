#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The values of one processor slot that outlive presets and host projects:
/// parameters saved in the preference file, their data blocks, and the
/// editor's settings by name. Stored as a small XML file in a per-user working
/// folder. Message thread only.
class Preferences
{
public:
    static constexpr const char* kFileSuffix = "/tmp/plugin.pref.xml";

    Preferences() = default;
    Preferences(const Preferences&) = default;
    Preferences& operator=(const Preferences&) = default;
    virtual ~Preferences() = default;

    /// The file becomes the folder of path followed by "/tmp/plugin.pref.xml".
    /// A path without a folder uses the user's working folder, never the
    /// shared "/tmp".
    void SetFolder(const std::string& path);
    void SetFilePath(const std::string& path) { mFilePath = path; }
    const std::string& GetFilePath() const { return mFilePath; }

    /// Replaces the content with the file's; false when the file is missing
    /// or cannot be read (the content then holds what was read before the
    /// fault, and the file is copied aside by the next Save). A path that is
    /// not a regular file is refused (logged), never waited on and never
    /// replaced. A value that is not a finite number within float's range is
    /// left out (logged), so its default stays.
    bool Load();
    /// Writes the content through a temporary file and a rename, creating the
    /// folder when it is missing. A file the last Load could not read is first
    /// copied to "<file>.unreadable" (see KeepUnreadableCopy); when no copy
    /// can be made it is left as it is; a path that is not a regular file is
    /// never replaced. False on failure, logged with the path
    /// and the reason; the old file stays whole.
    bool Save();

    /// Sets the first entry of that name, or appends one. A value that is not
    /// a finite number is refused (logged).
    void SetParamValue(const std::string& name, float value);
    void SetParamData(const std::string& name, const uint8_t* bytes, size_t length);

    using ParamValues = std::vector<std::pair<std::string, float>>;
    using ParamData = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
    const ParamValues& GetParamValues() const { return mParamValues; }
    const ParamData& GetParamData() const { return mParamData; }
    std::map<std::string, float>& GetGuiValues() { return mGuiValues; }
    const std::map<std::string, float>& GetGuiValues() const { return mGuiValues; }
    std::map<std::string, std::string>& GetGuiStrings() { return mGuiStrings; }
    const std::map<std::string, std::string>& GetGuiStrings() const { return mGuiStrings; }

private:
    /// Whether the file can be read, logging why not: a missing file (a
    /// notice), something that is not a regular file (a FIFO would block the
    /// read forever) or a file that cannot be opened (an error; that one is
    /// kept aside before a Save replaces it).
    bool CanRead();
    /// Copies the file aside when the last Load could not read it; false
    /// (logged) when that copy cannot be made.
    bool KeepCopyIfUnreadable();

    ParamValues mParamValues;
    ParamData mParamData;
    std::map<std::string, float> mGuiValues;
    std::map<std::string, std::string> mGuiStrings;
    std::string mFilePath;
    /// The file exists but the last Load could not read it.
    bool mUnreadable = false;
};

} // namespace Quenmar::WrapperLib
