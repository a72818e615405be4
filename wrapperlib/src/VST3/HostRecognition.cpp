#include "wrapperlib/src/VST3/HostRecognition.h"

namespace Quenmar::WrapperLib
{

namespace
{
struct HostEntry
{
    const char* mPattern;
    int mKind;
    const char* mDisplayName;
};

// In the order they are tried: the first pattern found in the name wins.
const HostEntry kHosts[] = {
    {"Live ", 1, "Ableton Live"},
    {"Logic", 2, "Logic Pro"},
    {"Cubase", 4, "Cubase"},
    {"Nuendo", 4, "Nuendo"},
    {"VSTBridgeApp", 4, "Cubase"},
    {"SONAR", 5, "SONAR"},
    {"Cakewalk", 5, "Cakewalk"},
    {"Studio One", 6, "Studio One"},
    {"ProTools", 7, "Pro Tools"},
    {"Pro Tools", 7, "Pro Tools"},
    {"reaper", 10, "REAPER"},
    {"REAPER", 10, "REAPER"},
    {"Digital Performer", 11, "Digital Performer"},
    {"FL", 3, "FL Studio"},
};

const HostEntry* Find(const std::string& name)
{
    for (const HostEntry& entry : kHosts)
        if (name.find(entry.mPattern) != std::string::npos)
            return &entry;
    return nullptr;
}
} // namespace

int DetectHostKind(const std::string& executableFileName)
{
    const HostEntry* entry = Find(executableFileName);
    return entry != nullptr ? entry->mKind : 0;
}

std::string GetHostDisplayName(const std::string& executableFileName)
{
    const HostEntry* entry = Find(executableFileName);
    return entry != nullptr ? entry->mDisplayName : executableFileName;
}

} // namespace Quenmar::WrapperLib
