#include "stlutils/Version.h"

#include "log/CLog.h"
#include "stlutils/NumberText.h"
#include "stlutils/utils.h"

#include <vector>

namespace Quenmar
{

Version ParseVersion(std::string_view text)
{
    Version version;
    if (text.empty())
    {
        CLog::GetInstance().Log("common", LogLevel::Notice, "Empty version");
        return version;
    }
    std::vector<std::string_view> parts;
    stlutils::SplitToViews(text, parts, ".");
    if (parts.size() > 3)
    {
        CLog::GetInstance().Log("common", LogLevel::Notice,
                                "Version provided with more than 3 numbers. Be careful, comparison is only "
                                "performed on the 3 first numbers");
    }
    std::int32_t* fields[3] = {&version.mMajor, &version.mMinor, &version.mPatch};
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i)
    {
        *fields[i] = ParseLeadingInt(parts[i]);
    }
    return version;
}

bool VersionLessOrEqual(const Version& a, const Version& b)
{
    if (a.mMajor != b.mMajor)
    {
        return a.mMajor < b.mMajor;
    }
    if (a.mMinor != b.mMinor)
    {
        return a.mMinor < b.mMinor;
    }
    return a.mPatch <= b.mPatch;
}

bool VersionLessOrEqual(const Version& a, std::string_view b)
{
    return VersionLessOrEqual(a, ParseVersion(b));
}

} // namespace Quenmar
