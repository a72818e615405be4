#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib
{

/// A knob of the maker's small keyboard and the parameter it controls.
struct KnobAssignment
{
    int32_t mParamId = -1;
    std::string mName;
};

/// The visible parameters of slot 0 grouped for hosts and keyboards: sections
/// ("Master" first), groups ("Main" first) and entries (parameter index,
/// short name).
struct ParameterSections
{
    struct Group
    {
        std::string mName;
        std::vector<std::pair<uint32_t, std::string>> mEntries;
    };
    struct Section
    {
        std::string mName;
        std::vector<Group> mGroups;
    };

    std::vector<Section> mSections;
};

/// Shortens text by a leading prefix: the rest, trimmed of blanks, replaces
/// it unless the rest is empty or starts with a decimal digit.
void StripNamePrefix(std::string& text, const std::string& prefix);

} // namespace Quenmar::WrapperLib
