#include "Preset/Archive/TextArchiveWriter.h"

#include "Preset/Archive/TextArchiveFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The decimal digits of an integer, with its sign.
template <typename Integer> void AppendInteger(std::string& text, Integer value)
{
    // digits10 falls one short of the widest value; one more for the sign.
    char buffer[std::numeric_limits<Integer>::digits10 + 2];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text.append(buffer, result.ptr);
}
} // namespace

TextArchiveWriter::TextArchiveWriter()
{
    WriteString(TextArchiveFormat::kSignature);
    WriteUInt32(TextArchiveFormat::kLibraryVersion);
}

void TextArchiveWriter::BeginToken()
{
    if (!mText.empty())
    {
        mText += ' ';
    }
}

void TextArchiveWriter::WriteClassPrefix(std::string_view type, unsigned version)
{
    if (mIntroducedTypes.find(type) != mIntroducedTypes.end())
    {
        return;
    }
    mIntroducedTypes.emplace(type);
    WriteUInt32(0); // tracking level: nothing is tracked
    WriteUInt32(version);
}

void TextArchiveWriter::WriteBool(bool value)
{
    BeginToken();
    mText += value ? '1' : '0';
}

void TextArchiveWriter::WriteUInt8(std::uint8_t value)
{
    WriteUInt32(value);
}

void TextArchiveWriter::WriteInt32(std::int32_t value)
{
    BeginToken();
    AppendInteger(mText, value);
}

void TextArchiveWriter::WriteUInt32(std::uint32_t value)
{
    WriteUInt64(value);
}

void TextArchiveWriter::WriteUInt64(std::uint64_t value)
{
    BeginToken();
    AppendInteger(mText, value);
}

void TextArchiveWriter::WriteFloat(float value)
{
    BeginToken();
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 8);
    mText.append(buffer, result.ptr);
}

void TextArchiveWriter::WriteString(std::string_view value)
{
    WriteUInt64(value.size());
    mText += ' ';
    mText.append(value.data(), value.size());
}

void TextArchiveWriter::WriteCollectionHead(std::uint64_t count, unsigned itemVersion)
{
    WriteUInt64(count);
    WriteUInt32(itemVersion);
}

void TextArchiveWriter::Close()
{
    if (!mClosed)
    {
        mText += '\n';
        mClosed = true;
    }
}

} // namespace Quenmar::JuceQuenmarLib
