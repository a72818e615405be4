#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace Quenmar::JuceQuenmarLib
{

/// Writes the token stream of a text archive at library version 10 into a
/// string: tokens separated by one blank, strings as their byte length, one
/// blank and the raw bytes, the class prefix (tracking level 0 and the class
/// version) before the first value of each class type, and a final line feed
/// on Close. Nothing is tracked, so no object identifiers are ever written.
///
/// Any thread; one writer belongs to one caller.
class TextArchiveWriter
{
public:
    /// Starts the text with the header ("22 serialization::archive 10").
    TextArchiveWriter();

    /// Writes "0 <version>" the first time a value of `type` is written in
    /// this archive, nothing afterwards. `type` names the C++ type of the
    /// value (any text unique per type).
    void WriteClassPrefix(std::string_view type, unsigned version);

    void WriteBool(bool value);
    void WriteUInt8(std::uint8_t value);
    void WriteInt32(std::int32_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteUInt64(std::uint64_t value);
    /// Eight significant digits, as the C conversion %.8g in the C locale.
    void WriteFloat(float value);
    void WriteString(std::string_view value);

    /// Count and item version that open a collection.
    void WriteCollectionHead(std::uint64_t count, unsigned itemVersion);

    /// Appends the final line feed; the text is complete afterwards.
    void Close();

    const std::string& GetText() const { return mText; }

private:
    void BeginToken();

    std::string mText;
    std::set<std::string, std::less<>> mIntroducedTypes;
    bool mClosed = false;
};

} // namespace Quenmar::JuceQuenmarLib
