#include "PresetBrowser/SqlListBuilders.h"

#include <cerrno>
#include <cstdlib>

namespace Quenmar::JuceQuenmarLib
{

std::optional<long long> ParseProductId(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos)
    {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

std::string SqlPlaceholders(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

} // namespace Quenmar::JuceQuenmarLib
