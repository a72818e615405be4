#include "DeclarativeCore/IParameterController.h"

#include <algorithm>

#include "math/mapping/IPotardMapping.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

std::string IParameterController::GetDataValueAsString() const
{
    const auto [bytes, length] = GetDataValue();
    if (bytes == nullptr)
        return {};
    const auto* end = std::find(bytes, bytes + length, std::uint8_t{0});
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(end - bytes));
}

int IParameterController::GetDiscreteIndex() const
{
    return MappingTools::NormalizedToIndex(GetValue(), GetNbValues());
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
