#include "math/mapping/PotardMappingVariant.h"

namespace Quenmar::MappingTools
{

const IPotardMapping& PotardMappingVariant::Get() const&
{
    if (const IPotardMappingCustom* const* custom = std::get_if<const IPotardMappingCustom*>(&mStorage))
    {
        return **custom;
    }
    return std::visit(
        [](const auto& held) -> const IPotardMapping&
        {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(held)>>)
            {
                return *held;
            }
            else
            {
                return held;
            }
        },
        mStorage);
}

const IPotardMappingCustom* PotardMappingVariant::GetCustom() const
{
    const IPotardMappingCustom* const* custom = std::get_if<const IPotardMappingCustom*>(&mStorage);
    return custom ? *custom : nullptr;
}

} // namespace Quenmar::MappingTools
