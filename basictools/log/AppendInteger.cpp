#include "log/AppendInteger.h"

#include <array>

namespace Quenmar
{

namespace
{

struct SmallNumberTexts
{
    std::array<char, 4> mText[256];
    std::uint8_t mLength[256];

    SmallNumberTexts() : mText{}, mLength{}
    {
        for (int n = 0; n < 256; ++n)
        {
            const std::string digits = std::to_string(n);
            for (std::size_t i = 0; i < digits.size(); ++i)
            {
                mText[n][i] = digits[i];
            }
            mLength[n] = static_cast<std::uint8_t>(digits.size());
        }
    }
};

const SmallNumberTexts& Table()
{
    static const SmallNumberTexts table;
    return table;
}

} // namespace

std::string& AppendInteger(std::string& text, std::int32_t value)
{
    // The magnitude of the smallest value (2147483648) needs 64 bits.
    std::int64_t magnitude = value;
    if (magnitude < 0)
    {
        text += '-';
        magnitude = -magnitude;
    }
    if (magnitude <= 255)
    {
        const SmallNumberTexts& table = Table();
        text.append(table.mText[magnitude].data(), table.mLength[magnitude]);
        return text;
    }
    char digits[16];
    int count = 0;
    while (magnitude > 0)
    {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    while (count > 0)
    {
        text += digits[--count];
    }
    return text;
}

} // namespace Quenmar
