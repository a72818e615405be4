#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace JsonData
{

/// One preset marked with a tag.
struct TagPreset
{
    std::string mName;           ///< the preset file's name
    std::string mPath;           ///< relative to the database folder, beginning with "/"
    std::uint64_t mDateAdded{0}; ///< whole seconds since 1970-01-01 UTC
    bool operator==(const TagPreset& other) const
    {
        return mName == other.mName && mPath == other.mPath && mDateAdded == other.mDateAdded;
    }
};

/// The content of one tag file.
struct Tag
{
    std::int32_t mVersion{0};
    std::int32_t mIdx{0};
    std::string mName;
    std::string mDisplayName;
    std::string mColor;
    bool mShowInMenu{false};
    std::vector<TagPreset> mPresets;
    bool operator==(const Tag& other) const
    {
        return mVersion == other.mVersion && mIdx == other.mIdx && mName == other.mName &&
               mDisplayName == other.mDisplayName && mColor == other.mColor &&
               mShowInMenu == other.mShowInMenu && mPresets == other.mPresets;
    }
};

} // namespace JsonData

} // namespace Quenmar::JuceQuenmarLib
