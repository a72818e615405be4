#include "Preset/Archive/TextArchiveReader.h"

#include "Preset/Archive/ArchiveError.h"
#include "Preset/Archive/TextArchiveFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
bool IsBlank(char c)
{
    // The white space that stream extraction skips in the C locale.
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string Quote(std::string_view token)
{
    constexpr std::size_t kShown = 24;
    std::string text = "\"";
    text.append(token.substr(0, kShown));
    if (token.size() > kShown)
    {
        text += "...";
    }
    text += '"';
    return text;
}

template <class T> bool ParseInteger(std::string_view token, T& value)
{
    const char* first = token.data();
    const char* last = token.data() + token.size();
    const auto result = std::from_chars(first, last, value, 10);
    return result.ec == std::errc() && result.ptr == last;
}
} // namespace

TextArchiveReader::TextArchiveReader(std::string_view text) : mText(text)
{
    // The signature is a string token; anything that does not read as that
    // exact string is no archive of this kind.
    std::uint64_t length = 0;
    {
        std::size_t start = mPosition;
        while (start < mText.size() && IsBlank(mText[start]))
        {
            ++start;
        }
        std::size_t end = start;
        while (end < mText.size() && !IsBlank(mText[end]))
        {
            ++end;
        }
        const std::string_view token = mText.substr(start, end - start);
        if (token.empty() || !ParseInteger(token, length) || length != TextArchiveFormat::kSignature.size() ||
            end >= mText.size() || mText.size() - end - 1 < length ||
            mText.substr(end + 1, length) != TextArchiveFormat::kSignature)
        {
            throw ArchiveError(ArchiveError::Code::InvalidSignature,
                               "the text does not begin with the archive signature");
        }
        mPosition = end + 1 + length;
    }
    SkipBlanks();
    const std::size_t versionPosition = mPosition;
    const std::string_view token = ReadToken("library version");
    std::uint32_t version = 0;
    if (!ParseInteger(token, version))
    {
        FailAt(versionPosition, "library version " + Quote(token) + " is not a number");
    }
    if (version > TextArchiveFormat::kLibraryVersion)
    {
        throw ArchiveError(ArchiveError::Code::UnsupportedVersion,
                           "archive library version " + std::to_string(version) + " is newer than " +
                               std::to_string(TextArchiveFormat::kLibraryVersion));
    }
    mLibraryVersion = version;
}

void TextArchiveReader::Fail(const std::string& detail) const
{
    FailAt(mPosition, detail);
}

void TextArchiveReader::FailAt(std::size_t position, const std::string& detail) const
{
    throw ArchiveError(ArchiveError::Code::InputStreamError,
                       detail + " (at byte " + std::to_string(position) + ")");
}

void TextArchiveReader::SkipBlanks()
{
    while (mPosition < mText.size() && IsBlank(mText[mPosition]))
    {
        ++mPosition;
    }
}

std::string_view TextArchiveReader::ReadToken(const char* what)
{
    SkipBlanks();
    const std::size_t start = mPosition;
    while (mPosition < mText.size() && !IsBlank(mText[mPosition]))
    {
        ++mPosition;
    }
    if (start == mPosition)
    {
        Fail(std::string("the archive ends where ") + what + " was expected");
    }
    return mText.substr(start, mPosition - start);
}

unsigned TextArchiveReader::ReadClassVersion(std::string_view type)
{
    const auto known = mClassVersions.find(type);
    if (known != mClassVersions.end())
    {
        return known->second;
    }
    SkipBlanks();
    const std::size_t trackingPosition = mPosition;
    const std::uint32_t tracking = ReadUInt32();
    if (tracking != 0)
    {
        FailAt(trackingPosition,
               "tracked objects are not supported (tracking level " + std::to_string(tracking) + ")");
    }
    const unsigned version = ReadUInt32();
    mClassVersions.emplace(std::string(type), version);
    return version;
}

bool TextArchiveReader::ReadBool()
{
    SkipBlanks();
    const std::size_t position = mPosition;
    const std::string_view token = ReadToken("a bool");
    if (token == "0")
    {
        return false;
    }
    if (token == "1")
    {
        return true;
    }
    FailAt(position, "a bool must be 0 or 1, not " + Quote(token));
}

std::uint8_t TextArchiveReader::ReadUInt8()
{
    SkipBlanks();
    const std::size_t position = mPosition;
    const std::uint32_t value = ReadUInt32();
    if (value > std::numeric_limits<std::uint8_t>::max())
    {
        FailAt(position, "byte value " + std::to_string(value) + " is above 255");
    }
    return static_cast<std::uint8_t>(value);
}

template <class T> T TextArchiveReader::ReadInteger(const char* what, const char* refusal)
{
    SkipBlanks();
    const std::size_t position = mPosition;
    const std::string_view token = ReadToken(what);
    T value = 0;
    if (!ParseInteger(token, value))
    {
        FailAt(position, Quote(token) + refusal);
    }
    return value;
}

std::int32_t TextArchiveReader::ReadInt32()
{
    return ReadInteger<std::int32_t>("an integer", " is not a signed 32-bit integer");
}

std::uint32_t TextArchiveReader::ReadUInt32()
{
    return ReadInteger<std::uint32_t>("an unsigned integer", " is not an unsigned 32-bit integer");
}

std::uint64_t TextArchiveReader::ReadUInt64()
{
    return ReadInteger<std::uint64_t>("an unsigned integer", " is not an unsigned 64-bit integer");
}

float TextArchiveReader::ReadFloat()
{
    SkipBlanks();
    const std::size_t position = mPosition;
    const std::string_view token = ReadToken("a number");
    float value = 0.0f;
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (first != last && *first == '+')
    {
        ++first; // stream extraction accepts a leading plus sign
    }
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
    {
        FailAt(position, Quote(token) + " is not a finite 32-bit float");
    }
    return value;
}

std::string TextArchiveReader::ReadString()
{
    SkipBlanks();
    const std::size_t position = mPosition;
    const std::uint64_t length = ReadUInt64();
    if (mPosition < mText.size())
    {
        ++mPosition; // the one separator between the length and the bytes
    }
    else if (length > 0)
    {
        FailAt(position, "string of " + std::to_string(length) + " bytes cut off at the end of the archive");
    }
    if (length > GetRemaining())
    {
        FailAt(position, "string length " + std::to_string(length) + " exceeds the " +
                             std::to_string(GetRemaining()) + " bytes left");
    }
    std::string value(mText.substr(mPosition, static_cast<std::size_t>(length)));
    mPosition += static_cast<std::size_t>(length);
    return value;
}

std::uint64_t TextArchiveReader::ReadCollectionHead()
{
    SkipBlanks();
    const std::size_t position = mPosition;
    const std::uint64_t count = ReadUInt64();
    // Every element takes at least one byte of text, so a count above the
    // remaining bytes can only come from a damaged archive.
    if (count > GetRemaining())
    {
        FailAt(position, "collection count " + std::to_string(count) + " exceeds the " +
                             std::to_string(GetRemaining()) + " bytes left");
    }
    if (mLibraryVersion > TextArchiveFormat::kLastVersionWithoutItemVersion)
    {
        (void)ReadUInt32();
    }
    return count;
}

} // namespace Quenmar::JuceQuenmarLib
