#include "basictools/encoding/Encoding.h"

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

} // namespace Quenmar
