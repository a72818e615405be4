#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Quenmar::JuceQuenmarLib
{

/// Reads the token stream of a text archive (library versions 0 to 10) from
/// a text held in memory. The text comes from users' files and hosts'
/// projects, so every token is checked: numbers must fit their type, counts
/// and string lengths may not exceed the bytes that remain, and nothing is
/// allocated before its size has been checked against the input. Every
/// failure throws ArchiveError with the byte offset where it was found.
///
/// Any thread; one reader belongs to one caller. The text must outlive it.
class TextArchiveReader
{
public:
    /// Reads and checks the header: "invalid signature" when the text does
    /// not begin with the signature string, "unsupported version" when its
    /// library version is above 10.
    explicit TextArchiveReader(std::string_view text);

    unsigned GetLibraryVersion() const { return mLibraryVersion; }

    /// The class version of a value of `type`: read from the class prefix
    /// the first time the type occurs, remembered for every later value.
    /// Only untracked values (tracking level 0) are accepted.
    unsigned ReadClassVersion(std::string_view type);

    bool ReadBool();
    std::uint8_t ReadUInt8();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::uint64_t ReadUInt64();
    float ReadFloat();
    std::string ReadString();

    /// Reads a collection's count (refused when the remaining bytes cannot
    /// hold that many elements) and, from library version 4 on, its item
    /// version, which is ignored.
    std::uint64_t ReadCollectionHead();

    /// Bytes consumed so far, counted from the start of the text.
    std::size_t GetPosition() const { return mPosition; }
    std::size_t GetRemaining() const { return mText.size() - mPosition; }

private:
    /// Skips the white space before a token, so that errors name the
    /// token's first byte.
    void SkipBlanks();
    std::string_view ReadToken(const char* what);
    /// A base-10 integer token of type T; `what` names the token when there is
    /// none, `refusal` follows the quoted token when it does not fit T.
    template <class T> T ReadInteger(const char* what, const char* refusal);
    [[noreturn]] void Fail(const std::string& detail) const;
    [[noreturn]] void FailAt(std::size_t position, const std::string& detail) const;

    std::string_view mText;
    std::size_t mPosition = 0;
    unsigned mLibraryVersion = 0;
    std::map<std::string, unsigned, std::less<>> mClassVersions;
};

} // namespace Quenmar::JuceQuenmarLib
