#pragma once

#include "math/mapping/RangedPotardMapping.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Version of a parameter description: major, minor, patch.
using ParamVersion = std::array<int, 3>;

/// What a preset view needs to show a stored value of one parameter of an
/// instrument: its title, how its normalized value reads, and the value names
/// older versions of the instrument gave it.
struct ParamDisplayDescription
{
    /// The value names of one version of the instrument's description.
    struct VersionedNames
    {
        ParamVersion mVersion{};
        std::vector<std::string> mNames;
    };

    std::string mTitle;
    bool mDiscrete = false;
    MappingTools::RangedPotardMapping mMapping;
    /// The names of the current description.
    std::vector<std::string> mValueNames;
    /// In ascending version order; the last entry is the current version.
    std::vector<VersionedNames> mVersionedNames;
};

/// The title and value text of a stored normalized value. A parameter saved by
/// an older version of the instrument reads with that version's value names
/// (the last entry not newer than `version`); a missing description gives the
/// name and the value as a float.
std::pair<std::string, std::string> MakeParamDisplayText(const ParamDisplayDescription* description,
                                                         const std::string& name, float normalized,
                                                         const ParamVersion& version);

} // namespace Quenmar::JuceQuenmarLib
