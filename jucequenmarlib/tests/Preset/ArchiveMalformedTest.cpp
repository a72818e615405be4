// Archives from users' files and hosts' projects may be damaged or hostile:
// each kind of damage gives its clear error, never a crash or a huge
// allocation.

#include "PresetTestSupport.h"

#include "Preset/PresetArchive.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Quenmar::JuceQuenmarLib;
using PresetTest::Archive;

namespace
{
enum class Expect
{
    InvalidSignature,
    UnsupportedVersion,
    InputStreamError,
    InvalidArgument,
    OutOfRange,
};

/// Reads the text and reports which error it gave, with its message.
std::pair<Expect, std::string> ReadError(const std::string& text)
{
    PresetData preset;
    std::istringstream stream(text);
    try
    {
        ReadPresetArchive(preset, stream);
    }
    catch (const ArchiveError& error)
    {
        switch (error.GetCode())
        {
        case ArchiveError::Code::InvalidSignature:
            return {Expect::InvalidSignature, error.what()};
        case ArchiveError::Code::UnsupportedVersion:
            return {Expect::UnsupportedVersion, error.what()};
        default:
            return {Expect::InputStreamError, error.what()};
        }
    }
    catch (const std::invalid_argument& error)
    {
        return {Expect::InvalidArgument, error.what()};
    }
    catch (const std::out_of_range& error)
    {
        return {Expect::OutOfRange, error.what()};
    }
    throw std::logic_error("the archive was accepted");
}

// A version-7 identity up to its metadata map, for the metadata cases.
std::vector<std::string> HeadTo(std::vector<std::string> tail)
{
    std::vector<std::string> tokens = {"22 serialization::archive",
                                       "10",
                                       "0",
                                       "7",
                                       "0",
                                       "7",
                                       "1 N",
                                       "1 P",
                                       "5",
                                       "0 ",
                                       "7 Unknown",
                                       "0",
                                       "0",
                                       "0",
                                       "0",
                                       "0",
                                       "0",
                                       "0 ",
                                       "0",
                                       "0 ",
                                       "0",
                                       "0",
                                       "0",
                                       "0",
                                       "-1",
                                       "0",
                                       "0",
                                       "0",
                                       "0",
                                       "0 "};
    tokens.insert(tokens.end(), tail.begin(), tail.end());
    return tokens;
}

std::string Tokens(const std::vector<std::string>& tokens)
{
    std::string text;
    for (const std::string& token : tokens)
    {
        text += (text.empty() ? "" : " ") + token;
    }
    return text + "\n";
}
} // namespace

TEST(PresetArchiveMalformed, EachDamageGivesItsError)
{
    struct Case
    {
        const char* mName;
        std::string mText;
        Expect mExpect;
        const char* mMessageStart;
    };
    const Case cases[] = {
        {"empty", "", Expect::InvalidSignature, "invalid signature"},
        {"no archive", "PK\x03\x04 zip bytes", Expect::InvalidSignature, "invalid signature"},
        {"wrong signature", "22 serialization::archivX 10 0 7", Expect::InvalidSignature,
         "invalid signature"},
        {"signature cut", "22 serialization::arc", Expect::InvalidSignature, "invalid signature"},
        {"huge signature length", "99999999999999999999 x", Expect::InvalidSignature, "invalid signature"},
        {"library version 11", "22 serialization::archive 11 0 7", Expect::UnsupportedVersion,
         "unsupported version"},
        {"library version 18", "22 serialization::archive 18 0 7", Expect::UnsupportedVersion,
         "unsupported version"},
        {"library version missing", "22 serialization::archive", Expect::InputStreamError,
         "input stream error"},
        {"library version text", "22 serialization::archive ten", Expect::InputStreamError,
         "input stream error"},
        {"class version text", "22 serialization::archive 10 0 seven", Expect::InputStreamError,
         "input stream error"},
        {"tracked object", "22 serialization::archive 10 1 7", Expect::InputStreamError,
         "input stream error"},
        {"negative class version", "22 serialization::archive 10 0 -7", Expect::InputStreamError,
         "input stream error"},
        {"huge string length",
         Tokens({"22 serialization::archive", "10", "0", "7", "0", "7", "18446744073709551615"}),
         Expect::InputStreamError, "input stream error"},
        {"string length beyond the end",
         Tokens({"22 serialization::archive", "10", "0", "7", "0", "7", "40 short"}),
         Expect::InputStreamError, "input stream error"},
        {"negative string length", Tokens({"22 serialization::archive", "10", "0", "7", "0", "7", "-1 x"}),
         Expect::InputStreamError, "input stream error"},
        {"string length overflowing 64 bits",
         Tokens({"22 serialization::archive", "10", "0", "7", "0", "7", "184467440737095516150 x"}),
         Expect::InputStreamError, "input stream error"},
        {"huge collection count", Tokens(HeadTo({"0", "0", "4000000000", "0"})), Expect::InputStreamError,
         "input stream error"},
        {"negative collection count", Tokens(HeadTo({"0", "0", "-1", "0"})), Expect::InputStreamError,
         "input stream error"},
        {"count beyond the remaining bytes", Tokens(HeadTo({"0", "0", "500", "0", "0", "0", "1 a", "1 b"})),
         Expect::InputStreamError, "input stream error"},
        {"instrument above 32 bits",
         Tokens({"22 serialization::archive", "10", "0", "7", "0", "7", "1 N", "1 P", "4294967296"}),
         Expect::InputStreamError, "input stream error"},
        {"bool of 2",
         Tokens({"22 serialization::archive", "10", "0", "7", "0", "7", "1 N", "1 P", "5", "0 ", "7 Unknown",
                 "0", "0", "0", "0", "2"}),
         Expect::InputStreamError, "input stream error"},
        {"byte of 256",
         Tokens(HeadTo({})).replace(Tokens(HeadTo({})).find(" 0 0 0 0 -1"), 11, " 256 0 0 0 -1"),
         Expect::InputStreamError, "input stream error"},
        {"float text", Tokens(HeadTo({"0", "0", "0", "0", "0", "0", "0", "7", "0",   "0",
                                      "0", "0", "0", "0", "1", "0", "0", "0", "1 p", "half"})),
         Expect::InputStreamError, "input stream error"},
        {"float nan", Tokens(HeadTo({"0", "0", "0", "0", "0", "0", "0", "7", "0",   "0",
                                     "0", "0", "0", "0", "1", "0", "0", "0", "1 p", "nan"})),
         Expect::InputStreamError, "input stream error"},
        {"float out of range", Tokens(HeadTo({"0", "0", "0", "0", "0", "0", "0", "7", "0",   "0",
                                              "0", "0", "0", "0", "1", "0", "0", "0", "1 p", "1e39"})),
         Expect::InputStreamError, "input stream error"},
        {"truncated after the identity", Tokens(HeadTo({"0", "0", "0", "0", "0", "0"})),
         Expect::InputStreamError, "input stream error"},
        {"metadata integer without digits",
         Tokens(HeadTo({"0", "0", "1", "0", "0", "0", "15 HardwareVersion", "2 x1"})),
         Expect::InvalidArgument, "invalid stoi argument"},
        {"metadata integer too big",
         Tokens(HeadTo({"0", "0", "1", "0", "0", "0", "15 InstrumentPart1", "10 4294967293"})),
         Expect::OutOfRange, "stoi argument out of range"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const auto [kind, message] = ReadError(c.mText);
        EXPECT_EQ(static_cast<int>(kind), static_cast<int>(c.mExpect)) << message;
        EXPECT_EQ(message.rfind(c.mMessageStart, 0), 0u) << message;
    }
}

TEST(PresetArchiveMalformed, ErrorsNameWhereTheDamageIs)
{
    const auto [kind, message] =
        ReadError(Tokens({"22 serialization::archive", "10", "0", "7", "0", "7", "40 short"}));
    EXPECT_EQ(message, "input stream error: string length 40 exceeds the 6 bytes left (at byte 37)");
}

TEST(PresetArchiveMalformed, EveryTruncationIsRefused)
{
    PresetData full = PresetTest::MakeFullPreset();
    const std::string text = WritePresetArchiveText(full);
    // Without the final line feed the archive is still complete; every
    // shorter prefix must be refused.
    for (std::size_t length = 0; length + 1 < text.size(); ++length)
    {
        PresetData preset;
        std::istringstream stream(text.substr(0, length));
        bool refused = false;
        try
        {
            ReadPresetArchive(preset, stream);
        }
        catch (const std::exception&)
        {
            refused = true;
        }
        // A cut inside the last value's digits still reads a number; only
        // the tail of the archive can do that.
        if (!refused)
        {
            EXPECT_GE(length, text.size() - 3) << "accepted a prefix of " << length << " bytes";
        }
    }
}

TEST(PresetArchiveMalformed, UnreadableStreamIsAnInputError)
{
    PresetData preset;
    std::istringstream stream("22 serialization::archive 10");
    stream.setstate(std::ios::failbit);
    EXPECT_THROW(ReadPresetArchive(preset, stream), ArchiveError);
}
