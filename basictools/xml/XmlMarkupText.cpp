#include "xml/XmlMarkupText.h"

namespace Quenmar::xml_tools
{

namespace
{

/// Markup that holds no element: its opening and where it ends.
struct NonElementMarkup
{
    std::string_view mOpen;
    std::string_view mClose;
};
// "<!" last: the longer openings that begin with it come first.
constexpr NonElementMarkup kNonElementMarkup[] = {
    {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};

} // namespace

std::optional<std::size_t> SkipNonElementMarkup(std::string_view text, std::size_t position)
{
    for (const NonElementMarkup& markup : kNonElementMarkup)
    {
        if (text.compare(position, markup.mOpen.size(), markup.mOpen) != 0)
            continue;
        const std::size_t close = text.find(markup.mClose, position + markup.mOpen.size());
        return close == std::string_view::npos ? std::string_view::npos : close + markup.mClose.size();
    }
    return std::nullopt;
}

std::size_t TagEnd(std::string_view text, std::size_t position)
{
    char quote = 0;
    for (std::size_t i = position; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return i;
    }
    return std::string_view::npos;
}

} // namespace Quenmar::xml_tools
