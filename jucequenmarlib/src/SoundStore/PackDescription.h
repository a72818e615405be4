#pragma once

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The description file that travels with a pack (named after its product
/// id, PackDescriptionFileName): a JSON object with "version" (text,
/// required) and "is_preview" (boolean, absent = false). Once installed, the
/// copy in the preset folder also lists under "files" what the installation
/// wrote, so that a later installation of the same pack may replace those
/// files and nothing else.
struct PresetPackDescription
{
    std::string mVersion;
    bool mIsPreview = false;
    std::vector<std::string> mFiles;

    /// Reads the file; false (logged, record unchanged) when it is missing,
    /// unreadable, not JSON or lacks a text "version".
    bool Read(const std::string& path);
    /// Writes the record as one compact line, keys in alphabetical order; false on failure.
    bool Write(const std::string& path) const;
};

} // namespace Quenmar::JuceQuenmarLib
