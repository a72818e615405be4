#include "wrapperlib/src/Params/Base64.h"

#include <array>
#include <cctype>

namespace Quenmar::WrapperLib::Base64
{

namespace
{
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

std::string Encode(const uint8_t* bytes, size_t length)
{
    std::string text;
    text.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < length; i += 3)
    {
        const uint32_t triple = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        text += kAlphabet[(triple >> 18) & 63];
        text += kAlphabet[(triple >> 12) & 63];
        text += kAlphabet[(triple >> 6) & 63];
        text += kAlphabet[triple & 63];
    }
    if (i < length)
    {
        uint32_t triple = uint32_t(bytes[i]) << 16;
        if (i + 1 < length)
            triple |= uint32_t(bytes[i + 1]) << 8;
        text += kAlphabet[(triple >> 18) & 63];
        text += kAlphabet[(triple >> 12) & 63];
        text += i + 1 < length ? kAlphabet[(triple >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

bool Decode(std::string_view text, std::vector<uint8_t>& out)
{
    out.clear();
    std::array<int, 4> quad{};
    size_t count = 0;
    size_t padding = 0;
    for (char c : text)
    {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (c == '=')
        {
            // Padding only fills the last group, after at least two characters.
            if (count < 2)
                return false;
            quad[count++] = 0;
            ++padding;
        }
        else
        {
            const int value = ValueOf(c);
            if (value < 0 || padding != 0)
                return false;
            quad[count++] = value;
        }
        if (count == 4)
        {
            const uint32_t triple = (uint32_t(quad[0]) << 18) | (uint32_t(quad[1]) << 12) |
                                    (uint32_t(quad[2]) << 6) | uint32_t(quad[3]);
            out.push_back(static_cast<uint8_t>(triple >> 16));
            if (padding < 2)
                out.push_back(static_cast<uint8_t>(triple >> 8));
            if (padding < 1)
                out.push_back(static_cast<uint8_t>(triple));
            count = 0;
            if (padding != 0)
                padding = 3; // nothing may follow a padded group
        }
    }
    return count == 0;
}

} // namespace Quenmar::WrapperLib::Base64
