#include "debug/TutoEditor/ScreenSpans.h"

#include "xml/XmlMarkupText.h"

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace
{

constexpr std::string_view kScreen = "screen";
constexpr std::string_view kNameEnd = " \t\r\n/>";

bool StartsAt(std::string_view text, std::size_t position, std::string_view what)
{
    return text.compare(position, what.size(), what) == 0;
}

std::string_view NameAt(std::string_view text, std::size_t position)
{
    const std::size_t end = text.find_first_of(kNameEnd, position);
    return text.substr(position, (end == std::string_view::npos ? text.size() : end) - position);
}

} // namespace

std::vector<ScreenSpan> FindScreenSpans(std::string_view text)
{
    std::vector<ScreenSpan> spans;
    std::size_t open = std::string_view::npos; // the "<" of the screen being read
    int nested = 0;                            // screens inside it (none in a sound file)
    for (std::size_t position = text.find('<'); position != std::string_view::npos;
         position = text.find('<', position))
    {
        if (const std::optional<std::size_t> skipped = xml_tools::SkipNonElementMarkup(text, position))
        {
            if (*skipped == std::string_view::npos)
                break;
            position = *skipped;
            continue;
        }
        const std::size_t end = xml_tools::TagEnd(text, position);
        if (end == std::string_view::npos)
            break;
        const bool closing = StartsAt(text, position, "</");
        const bool isScreen = NameAt(text, position + (closing ? 2 : 1)) == kScreen;
        const bool empty = !closing && text[end - 1] == '/';
        const std::size_t tag = position;
        position = end + 1;
        if (!isScreen)
            continue;
        if (closing)
        {
            if (open != std::string_view::npos && nested-- == 0)
            {
                spans.push_back({open, position});
                open = std::string_view::npos;
                nested = 0;
            }
        }
        else if (open != std::string_view::npos)
            nested += empty ? 0 : 1;
        else if (empty)
            spans.push_back({tag, position});
        else
            open = tag;
    }
    return spans;
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
