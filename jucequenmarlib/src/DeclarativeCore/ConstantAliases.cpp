#include "DeclarativeCore/ConstantAliases.h"

#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

std::string GetConstStringAlias(const BasicShared& registry, const std::string& key)
{
    const StringConstants& constants = registry.GetStringConstants();
    const auto found = constants.find(key);
    if (found == constants.end())
        QUENMAR_THROW("String constant is missing : " + key);
    return found->second;
}

namespace DeclarativeUI
{

void AliasMap::ApplyAliasMap(StringConstants& constants, bool braced) const
{
    for (const auto& [key, value] : mAliases)
    {
        const auto constant = constants.find(key);
        if (constant == constants.end())
            QUENMAR_THROW("Constant " + key + " has not been defined in string constants");
        constant->second = braced ? stlutils::ReplaceBracedConstants(value, constants)
                                  : stlutils::ReplaceConstants(value, constants);
    }
}

} // namespace DeclarativeUI

} // namespace Quenmar::JuceQuenmarLib
