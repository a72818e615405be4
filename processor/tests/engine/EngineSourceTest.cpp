// An engine source's held fills against plain lead-in moves and fills: any
// mix of the writes leaves every sample, lead-in included, as the plain ones do.

#include "engine/EngineSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

enum class Write
{
    Hold,  // HoldOrFill(value)
    Fill,  // MoveLeadIn, then Fill(value)
    Zero,  // Zero
    Shift, // MoveLeadIn alone, then a raw write of the block's first sample
};

struct Step
{
    Write mWrite;
    float mValue;
};

// What the plain writes give, lead-in and block.
void Reference(std::vector<float>& buffer, const Step& step)
{
    float* block = buffer.data() + kEngineLeadIn;
    switch (step.mWrite)
    {
    case Write::Hold:
    case Write::Fill:
        MoveLeadIn(block, kEngineLeadIn, kEngineBlockLength);
        std::fill(block, block + kEngineBlockLength, step.mValue);
        break;
    case Write::Zero:
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        break;
    case Write::Shift:
        MoveLeadIn(block, kEngineLeadIn, kEngineBlockLength);
        block[0] = step.mValue;
        break;
    }
}

void Apply(EngineSource& source, int voice, const Step& step)
{
    switch (step.mWrite)
    {
    case Write::Hold:
        source.HoldOrFill(voice, step.mValue);
        break;
    case Write::Fill:
        source.MoveLeadIn(voice);
        source.Fill(voice, step.mValue);
        break;
    case Write::Zero:
        source.Zero(voice);
        break;
    case Write::Shift:
        source.MoveLeadIn(voice);
        source.Block(voice)[0] = step.mValue;
        break;
    }
}

TEST(EngineSource, HeldFillsLeaveWhatPlainFillsLeave)
{
    const std::vector<std::vector<Step>> sequences = {
        // A held value, then a new one.
        {{Write::Hold, 1.0f},
         {Write::Hold, 1.0f},
         {Write::Hold, 1.0f},
         {Write::Hold, 2.0f},
         {Write::Hold, 2.0f}},
        // Other writes between held ones of the same value.
        {{Write::Hold, 0.5f},
         {Write::Hold, 0.5f},
         {Write::Hold, 0.5f},
         {Write::Fill, 3.0f},
         {Write::Hold, 0.5f},
         {Write::Hold, 0.5f},
         {Write::Hold, 0.5f}},
        {{Write::Hold, 0.0f},
         {Write::Hold, 0.0f},
         {Write::Shift, 1.0f},
         {Write::Hold, 0.0f},
         {Write::Hold, 0.0f},
         {Write::Hold, 0.0f}},
        {{Write::Hold, 4.0f},
         {Write::Hold, 4.0f},
         {Write::Hold, 4.0f},
         {Write::Zero, 0.0f},
         {Write::Hold, 4.0f},
         {Write::Hold, 4.0f}},
        // 0 and -0 differ.
        {{Write::Hold, 0.0f}, {Write::Hold, 0.0f}, {Write::Hold, -0.0f}, {Write::Hold, -0.0f}},
    };
    for (size_t s = 0; s < sequences.size(); ++s)
    {
        EngineSource source;
        source.Allocate(false, true);
        const int voice = 3;
        std::vector<float> expected(kEngineBufferLength, 0.0f);
        // Something in the buffer before the sequence starts.
        Apply(source, voice, {Write::Fill, 7.0f});
        Reference(expected, {Write::Fill, 7.0f});
        for (size_t k = 0; k < sequences[s].size(); ++k)
        {
            Apply(source, voice, sequences[s][k]);
            Reference(expected, sequences[s][k]);
            const float* actual = source.Block(voice) - kEngineLeadIn;
            ASSERT_EQ(std::memcmp(actual, expected.data(), sizeof(float) * kEngineBufferLength), 0)
                << "sequence " << s << ", step " << k;
        }
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
