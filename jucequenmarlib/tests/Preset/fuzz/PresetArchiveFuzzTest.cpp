// Feeds thousands of damaged archives to the preset reader: each must either
// read or be refused with an exception, never crash, and never make the
// reader allocate much more than the archive's own size. The program has a
// test of its own because it counts allocations (CountingAllocator.h) to
// watch the largest single request. It runs in the sanitizer build too.

#include "../PresetTestSupport.h"

#include "basictools/tests/CountingAllocator.h"
#include "Preset/PresetArchive.h"

#include <gtest/gtest.h>

#include <random>

using namespace Quenmar::JuceQuenmarLib;
using PresetTest::Archive;
using Quenmar::Testing::LargestAllocationWatch;

namespace
{
/// Archives to start from: what this program writes, and hand-made archives
/// of the older class versions and of an old library version.
std::vector<std::string> SeedArchives()
{
    std::vector<std::string> seeds;
    PresetData defaultPreset;
    seeds.push_back(WritePresetArchiveText(defaultPreset));
    PresetData full = PresetTest::MakeFullPreset();
    seeds.push_back(WritePresetArchiveText(full));
    seeds.push_back(Archive({
        "22 serialization::archive",
        "10",
        "0",
        "0",
        "1",
        "2",
        "3",
        "1",
        "1",
        "0",
        "0",
        "4 Lead",
        "3 Bob",
        "4 Bass",
        "1",
        "0",
        "0",
        "1",
        "0",
        "5 Child",
        "0 ",
        "7 Unknown",
        "0",
        "0",
        "0",
        "1",
        "0",
        "0",
        "0",
        "4 Gain",
        "0.5",
        "0",
        "0",
        "2",
        "0",
        "0",
        "0",
        "3 Cut",
        "4 0.25",
        "4 Name",
        "5 hello",
    }));
    seeds.push_back(Archive({
        "22 serialization::archive",
        "10",
        "0",
        "6",
        "0",
        "6",
        "4 Lead",
        "5 Packs",
        "5",
        "3 Bob",
        "4 Bass",
        "0",
        "0",
        "1",
        "0",
        "4 warm",
        "0",
        "1",
        "7 comment",
        "1500000000",
        "5 1.0.0",
        "7",
        "8",
        "9",
        "1",
        "3",
        "0",
        "0",
        "1",
        "0",
        "11",
        "5 extra",
        "1500",
        "0",
        "7",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
        "1",
        "0",
        "0",
        "0",
        "4 Gain",
        "0.75",
        "0",
        "0",
        "1",
        "0",
        "0",
        "0",
        "4 Note",
        "2 hi",
    }));
    seeds.push_back(Archive({
        "22 serialization::archive",
        "10",
        "0",
        "9",
        "0",
        "9",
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
        "1",
        "-1",
        "0",
        "0",
        "0",
        "0",
        "0 ",
        "0",
        "0",
        "2",
        "0",
        "0",
        "0",
        "15 Characteristics",
        "12 Genre,A|B;C",
        "15 InstrumentPart1",
        "2 12",
        "1",
        "0",
        "3 old",
        "4",
        "0",
        "0",
        "0",
        "9",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
    }));
    seeds.push_back(Archive({
        "22 serialization::archive",
        "3",
        "0",
        "1",
        "0",
        "1",
        "4 Lead",
        "5 Packs",
        "5",
        "3 Bob",
        "4 Bass",
        "0",
        "0",
        "1",
        "4 warm",
        "0",
        "0",
        "0 ",
        "0",
        "0 ",
        "0",
        "0",
        "0",
        "0",
        "0",
        "1",
        "0",
        "0",
        "4 Gain",
        "0.5",
        "0",
        "0",
        "0",
    }));
    return seeds;
}

/// Tokens that hit the reader's limits when put in place of a number or a
/// length.
const char* const kHostileTokens[] = {
    "18446744073709551615",
    "18446744073709551616",
    "4294967295",
    "4294967296",
    "2147483648",
    "-2147483649",
    "-1",
    "0",
    "9",
    "10",
    "11",
    "99999999999999999999",
    "1e39",
    "nan",
    "-inf",
    "",
    "+",
    "0x10",
};

class Mutator
{
public:
    explicit Mutator(unsigned seed) : mRandom(seed) {}

    std::string Mutate(std::string text)
    {
        const int steps = 1 + Pick(3);
        for (int i = 0; i < steps && !text.empty(); ++i)
        {
            switch (Pick(7))
            {
            case 0: // flip one byte
                text[Pick(text.size())] = static_cast<char>(Pick(256));
                break;
            case 1: // cut the archive short
                text.resize(Pick(text.size()));
                break;
            case 2: // put a digit somewhere, lengthening a number or a length
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(Pick(text.size())),
                            static_cast<char>('0' + Pick(10)));
                break;
            case 3: // remove a few bytes
            {
                const std::size_t at = Pick(text.size());
                text.erase(at, 1 + Pick(8));
                break;
            }
            case 4: // replace a token by a hostile one
                ReplaceToken(text, kHostileTokens[Pick(std::size(kHostileTokens))]);
                break;
            case 5: // duplicate a stretch of tokens
            {
                const std::size_t at = Pick(text.size());
                const std::size_t length = 1 + Pick(40);
                text.insert(at, text.substr(at, length));
                break;
            }
            default: // turn a blank into a line feed or the other way round
            {
                const std::size_t at = Pick(text.size());
                text[at] = text[at] == ' ' ? '\n' : ' ';
                break;
            }
            }
        }
        return text;
    }

private:
    std::size_t Pick(std::size_t bound)
    {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(mRandom);
    }

    void ReplaceToken(std::string& text, const std::string& token)
    {
        std::size_t start = Pick(text.size());
        while (start > 0 && text[start - 1] != ' ')
        {
            --start;
        }
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        text.replace(start, end - start, token);
    }

    std::mt19937 mRandom;
};

/// Reads the text as a whole preset and as an identity; when the whole read
/// succeeds, what it wrote must read back to the same text.
void ReadOne(const std::string& text)
{
    PresetData preset;
    bool read = false;
    {
        std::istringstream stream(text);
        try
        {
            ReadPresetArchive(preset, stream);
            read = true;
        }
        catch (const std::exception&)
        {
        }
    }
    {
        PresetDataParseHelper helper;
        std::istringstream stream(text);
        try
        {
            ReadPresetArchive(helper, stream);
        }
        catch (const std::exception&)
        {
        }
    }
    if (read)
    {
        const std::string written = WritePresetArchiveText(preset);
        PresetData again;
        ReadPresetArchiveText(again, written);
        ASSERT_EQ(WritePresetArchiveText(again), written) << "from " << text;
    }
}
} // namespace

TEST(PresetArchiveFuzz, MutatedArchivesReadOrFailCleanly)
{
    constexpr int kArchivesPerSeed = 1000;
    const std::vector<std::string> seeds = SeedArchives();
    Mutator mutator(20240607);
    std::size_t longest = 0;
    int accepted = 0;
    int refused = 0;

    const LargestAllocationWatch watch;
    for (const std::string& seed : seeds)
    {
        longest = std::max(longest, seed.size());
        for (int i = 0; i < kArchivesPerSeed; ++i)
        {
            const std::string text = mutator.Mutate(seed);
            longest = std::max(longest, text.size());
            PresetData probe;
            try
            {
                ReadPresetArchiveText(probe, text);
                ++accepted;
            }
            catch (const std::exception&)
            {
                ++refused;
            }
            ReadOne(text);
            if (::testing::Test::HasFatalFailure())
            {
                return;
            }
        }
    }
    const std::size_t largestRequest = watch.Largest();

    // Both outcomes must have happened, or the mutations test nothing.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, kArchivesPerSeed);
    // A read allocates in proportion to the text it was given (the text
    // itself, and records for the elements actually present), never from a
    // count or a length that the text only claims.
    EXPECT_LT(largestRequest, 256 * longest + 65536) << "largest single allocation";
}

TEST(PresetArchiveFuzz, ClaimedSizesAloneAllocateNothingLarge)
{
    // Counts and lengths at the edge of their types, with nothing behind them.
    const std::string head = "22 serialization::archive 10 0 7 0 7 ";
    const std::vector<std::string> texts = {
        head + "18446744073709551615 x",
        head + "1 N 1 P 5 0  7 Unknown 0 0 18446744073709551615 0",
        head + "1 N 1 P 5 0  7 Unknown 0 0 4294967295 0 1 a",
        Archive({"22 serialization::archive", "3", "0", "1", "0", "1", "1 N", "1 P", "5", "0 ", "7 Unknown",
                 "0", "0", "9999999999"}),
    };
    for (const std::string& text : texts)
    {
        const LargestAllocationWatch watch;
        PresetData preset;
        EXPECT_THROW(ReadPresetArchiveText(preset, text), std::exception) << text;
        EXPECT_LT(watch.Largest(), 4096u) << text;
    }
}
