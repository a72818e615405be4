#include "wrapperlib/src/Params/ParamId.h"

#include <cctype>
#include <cstdint>

namespace Quenmar::WrapperLib
{

namespace
{
const std::string kSlotPrefix = "_Slot";
}

std::pair<std::string, std::string> GetSlotNamePrefixes(uint32_t slot)
{
    if (slot == 0)
        return {std::string(), std::string()};
    const std::string number = std::to_string(slot);
    return {kSlotPrefix + number + "_", "Part " + number};
}

std::pair<uint32_t, std::string> ParseSlotParamName(const std::string& name)
{
    if (name.compare(0, kSlotPrefix.size(), kSlotPrefix) != 0)
        return {0, name};

    size_t pos = kSlotPrefix.size();
    while (pos < name.size() && std::isspace(static_cast<unsigned char>(name[pos])))
        ++pos;
    const size_t digitsStart = pos;
    uint64_t number = 0;
    while (pos < name.size() && name[pos] >= '0' && name[pos] <= '9')
    {
        number = number * 10 + static_cast<uint64_t>(name[pos] - '0');
        if (number > UINT32_MAX)
            return {0, name};
        ++pos;
    }
    if (pos == digitsStart || pos >= name.size() || name[pos] != '_')
        return {0, name};
    return {static_cast<uint32_t>(number), name.substr(pos + 1)};
}

} // namespace Quenmar::WrapperLib
