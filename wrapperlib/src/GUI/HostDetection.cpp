#include "wrapperlib/src/GUI/HostDetection.h"

#include <algorithm>
#include <array>

#include "stlutils/AsciiCase.h"
#include "stlutils/PathUtils.h"
#include "wrapperlib/src/Params/HostNames.h"

namespace Quenmar::WrapperLib
{

namespace
{

static_assert(kHostNameCount == HostType::kCount, "one name per host type");
enum class Target
{
    FileName,
    FullPath,
};

struct Rule
{
    Target mTarget;
    const char* mText;
    int mType;
};

// In the order they are tried: "Cubase4" before "Cubase", "SONAR 8" on the
// path before "SONAR" on the name. The last rows are the Linux hosts' own
// executable names that no earlier row finds.
constexpr Rule kRules[] = {
    {Target::FileName, "Live 6.", 1},
    {Target::FileName, "Live 7.", 2},
    {Target::FileName, "Live 8.", 3},
    {Target::FileName, "Live ", 4},
    {Target::FileName, "Audition", 5},
    {Target::FileName, "Adobe Premiere", 6},
    {Target::FileName, "ProTools", 13},
    {Target::FullPath, "SONAR 8", 11},
    {Target::FileName, "SONAR", 12},
    {Target::FileName, "Cakewalk", 12},
    {Target::FileName, "Logic", 7},
    {Target::FullPath, "Tracktion 3", 39},
    {Target::FileName, "Tracktion", 40},
    {Target::FileName, "reaper", 21},
    {Target::FileName, "Cubase4", 22},
    {Target::FileName, "Cubase5", 23},
    {Target::FileName, "Cubase6", 25},
    {Target::FileName, "Cubase7", 26},
    {Target::FileName, "Cubase", 27},
    {Target::FileName, "VSTBridgeApp", 24},
    {Target::FullPath, "Wavelab 5", 32},
    {Target::FullPath, "Wavelab 6", 33},
    {Target::FullPath, "Wavelab 7", 34},
    {Target::FullPath, "Wavelab 8", 35},
    {Target::FullPath, "Nuendo", 31},
    {Target::FileName, "Wavelab", 36},
    {Target::FileName, "TestHost", 37},
    {Target::FileName, "rm-host", 20},
    {Target::FileName, "FL", 15},
    {Target::FullPath, "Studio One", 38},
    {Target::FullPath, "Digital Performer", 14},
    {Target::FileName, "VST_Scanner", 42},
    {Target::FullPath, "Merging Technologies", 19},
    {Target::FileName, "Sam", 17},
    {Target::FileName, "Bitwig", 10},
    {Target::FileName, "Mixbus", 43},
    {Target::FileName, "Reason", 44},
    {Target::FileName, "Komplete Kontrol", 45},
    {Target::FileName, "Maschine", 46},
    {Target::FileName, "Waveform", 47},
    {Target::FileName, "Tarvex3", 9},
    // Linux executables: Ardour ("ardour8", "ardour-8.4") and the SDK's
    // editor host, the Linux test host.
    {Target::FileName, "ardour", 8},
    {Target::FileName, "editorhost", 37},
};

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

int DetectHostName(const std::string& executablePath)
{
    const std::string path = stlutils::ToLowerAscii(executablePath);
    const std::string name = stlutils::ToLowerAscii(FileNameOf(executablePath));
    for (const Rule& rule : kRules)
    {
        const std::string& subject = rule.mTarget == Target::FileName ? name : path;
        if (subject.find(stlutils::ToLowerAscii(rule.mText)) != std::string::npos)
            return rule.mType;
    }
    return HostType::kUnknown;
}

int DetectHostName()
{
    return DetectHostName(GetHostFullPath());
}

std::string GetHostTypeName(int type, const std::string& executablePath)
{
    if (type <= HostType::kUnknown || type >= HostType::kCount)
        return FileNameOf(executablePath);
    return kHostNames[static_cast<std::size_t>(type)];
}

std::string GetHostTypeName(int type)
{
    return GetHostTypeName(type, GetHostFullPath());
}

} // namespace Quenmar::WrapperLib
