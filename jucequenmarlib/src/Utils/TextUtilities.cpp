#include "Utils/TextUtilities.h"

namespace Quenmar::JuceQuenmarLib
{

std::string JoinWildcards(const std::string& separator, const std::vector<std::string>& extensions)
{
    std::string joined;
    for (std::size_t i = 0; i < extensions.size(); ++i)
    {
        if (i > 0)
            joined += separator;
        joined += "*" + extensions[i];
    }
    return joined;
}

std::string TrimWhitespace(const std::string& text, const std::locale& locale)
{
    const auto blank = [&locale](char c) { return std::isspace(c, locale) || std::isblank(c, locale); };
    std::size_t end = text.size();
    while (end > 0 && blank(text[end - 1]))
        --end;
    std::size_t begin = 0;
    while (begin < end && blank(text[begin]))
        ++begin;
    return text.substr(begin, end - begin);
}

} // namespace Quenmar::JuceQuenmarLib
