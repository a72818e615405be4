#include "encoding/Encoding.h"

#include <utf8.h>

#include <iterator>
#include <stdexcept>

namespace Quenmar
{

std::u16string Utf8ToWide(std::string_view text)
{
    std::u16string result;
    try
    {
        utf8::utf8to16(text.begin(), text.end(), std::back_inserter(result));
    }
    catch (const utf8::exception&)
    {
        throw std::range_error("bad conversion");
    }
    return result;
}

std::string WideToUtf8(std::u16string_view text)
{
    std::string result;
    try
    {
        utf8::utf16to8(text.begin(), text.end(), std::back_inserter(result));
    }
    catch (const utf8::exception&)
    {
        throw std::range_error("bad conversion");
    }
    return result;
}

std::string WideToUtf8(const char16_t* text)
{
    return WideToUtf8(text ? std::u16string_view(text) : std::u16string_view());
}

bool IsValidUtf8(std::string_view text)
{
    return utf8::is_valid(text.begin(), text.end());
}

std::string RepairUtf8(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(result));
    return result;
}

bool RepairUtf8InPlace(std::string& text)
{
    if (IsValidUtf8(text))
        return false;
    text = RepairUtf8(text);
    return true;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    constexpr unsigned char kContinuationMask = 0xC0;
    constexpr unsigned char kContinuation = 0x80;
    std::size_t end = maxBytes;
    // A continuation byte at the cut belongs to a sequence that began before it.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & kContinuationMask) == kContinuation)
        --end;
    return text.substr(0, end);
}

} // namespace Quenmar
