#pragma once

#include <map>
#include <string>

#include "Utils/SSharedConstants.h"

namespace Quenmar::JuceQuenmarLib
{

/// The value of the string constant key. Absent: CException "String constant
/// is missing : <key>".
std::string GetConstStringAlias(const BasicShared& registry, const std::string& key);

namespace DeclarativeUI
{

/// The per-copy values that an array expansion gives to string constants
/// declared beforehand: key -> value text (constants substituted on apply).
class AliasMap
{
public:
    std::map<std::string, std::string>& GetAliases() { return mAliases; }
    const std::map<std::string, std::string>& GetAliases() const { return mAliases; }

    /// Overwrites each aliased constant, in ascending key order, with its
    /// value after substitution (braced or bare). A key that is not a string
    /// constant raises "Constant <key> has not been defined in string
    /// constants"; aliases applied before it stay applied.
    void ApplyAliasMap(StringConstants& constants, bool braced) const;

private:
    std::map<std::string, std::string> mAliases;
};

} // namespace DeclarativeUI

} // namespace Quenmar::JuceQuenmarLib
