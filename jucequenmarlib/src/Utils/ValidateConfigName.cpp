#include "Utils/ValidateConfigName.h"

#include <string_view>
#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::string_view kAllowedCharacters = ::Quenmar::kAllowedNameCharacters;

} // namespace

bool ValidateConfigName(const std::string& name, int maxLength, std::string& message)
{
    // Compared as a signed 64-bit size, so that a negative maximum refuses
    // every name instead of wrapping round.
    if (static_cast<long long>(name.size()) > static_cast<long long>(maxLength))
    {
        message = "The name's length cannot exceed " + std::to_string(maxLength) + " characters";
        return false;
    }
    if (name.empty())
    {
        message = "Please enter a name for this config";
        return false;
    }
    if (name.find_first_not_of(kAllowedCharacters) != std::string::npos)
    {
        message = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
        return false;
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
