#pragma once

#include <cstdint>
#include <string_view>

namespace Quenmar
{

/// A three-number version (major.minor.patch), 0 where absent.
struct Version
{
    std::int32_t mMajor = 0;
    std::int32_t mMinor = 0;
    std::int32_t mPatch = 0;

    bool operator==(const Version& other) const
    {
        return mMajor == other.mMajor && mMinor == other.mMinor && mPatch == other.mPatch;
    }
};

/// Splits on '.' (empty parts vanish) and reads the first three parts as atoi
/// does ("3b" is 3). An empty text and more than three parts log a notice in
/// category "common".
Version ParseVersion(std::string_view text);

/// True when a is lower than or equal to b (first difference decides).
bool VersionLessOrEqual(const Version& a, const Version& b);
bool VersionLessOrEqual(const Version& a, std::string_view b);

} // namespace Quenmar
