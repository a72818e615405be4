#include "stlutils/utils.h"
#include "stlutils/NumberText.h"

#include <locale>
#include <random>
#include <sstream>

namespace Quenmar
{
namespace stlutils
{

void Split(std::string_view text, std::vector<std::string>& out, std::string_view delimiter,
           bool wholeDelimiter)
{
    if (!wholeDelimiter)
    {
        std::vector<std::string_view> views;
        SplitToViews(text, views, delimiter);
        for (std::string_view view : views)
        {
            out.emplace_back(view);
        }
        return;
    }
    if (delimiter.empty())
    {
        out.emplace_back(text);
        return;
    }
    std::size_t start = 0;
    if (text.substr(0, delimiter.size()) == delimiter)
    {
        start = delimiter.size();
    }
    for (;;)
    {
        const std::size_t next = text.find(delimiter, start);
        if (next == std::string_view::npos)
        {
            out.emplace_back(text.substr(start));
            return;
        }
        out.emplace_back(text.substr(start, next - start));
        start = next + delimiter.size();
    }
}

std::vector<std::string> Split(std::string_view text, std::string_view delimiters)
{
    std::vector<std::string> pieces;
    Split(text, pieces, delimiters);
    return pieces;
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    return Split(text, std::string_view(&separator, 1));
}

void SplitToViews(std::string_view text, std::vector<std::string_view>& out, std::string_view delimiters)
{
    if (delimiters.empty())
    {
        if (!text.empty())
        {
            out.push_back(text);
        }
        return;
    }
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != std::string_view::npos)
    {
        const std::size_t end = text.find_first_of(delimiters, start);
        if (end == std::string_view::npos)
        {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
    }
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    ReplaceAllInPlace(text, from, to);
    return text;
}

bool ReplaceAllInPlace(std::string& text, std::string_view from, std::string_view to)
{
    if (from.empty())
    {
        return false;
    }
    bool replaced = false;
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos)
    {
        text.replace(position, from.size(), to);
        position += to.size();
        replaced = true;
    }
    return replaced;
}

} // namespace stlutils

std::string ReplaceNumericConstants(std::string text, const ExpressionHashConstants& constants,
                                    const std::vector<std::string>& excluded)
{
    for (const auto& [name, value] : constants)
    {
        bool isExcluded = false;
        for (const std::string& skip : excluded)
        {
            if (skip == name)
            {
                isExcluded = true;
                break;
            }
        }
        if (isExcluded)
        {
            continue;
        }
        stlutils::ReplaceAllInPlace(text, name, FormatGeneral(value));
    }
    return text;
}

std::string RandomizeHexPlaceholders(std::string text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::mt19937 engine(device());
    for (char& c : text)
    {
        if (c == '%')
        {
            c = kDigits[engine() & 0xFu];
        }
    }
    return text;
}

std::string HexToBytes(std::string_view text)
{
    std::string bytes;
    if (text.size() % 2 != 0)
    {
        return bytes;
    }
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        std::istringstream pair{std::string(text.substr(i, 2))};
        pair.imbue(std::locale::classic());
        unsigned int value = 0;
        if (!(pair >> std::hex >> value))
        {
            value = 0;
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

bool IsFloatString(const std::string& text)
{
    if (text.empty())
    {
        return false;
    }
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    float value = 0.0f;
    stream >> std::noskipws >> value;
    return !stream.fail() && stream.eof();
}

} // namespace Quenmar
