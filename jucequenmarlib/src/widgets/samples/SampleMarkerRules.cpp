#include "widgets/samples/SampleMarkerRules.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

void SampleMarkerRules::Push(std::vector<Move>& moves, int marker, float value, bool pushedLoop)
{
    if (!mBound[static_cast<std::size_t>(marker)])
        return;
    mPositions[static_cast<std::size_t>(marker)] = value;
    moves.push_back({marker, value, pushedLoop});
}

void SampleMarkerRules::RefreshLoopLength()
{
    mStoredLoopLength = std::max(mPositions[kLoopEnd] - mPositions[kLoopStart], mGap);
}

std::vector<SampleMarkerRules::Move> SampleMarkerRules::Drag(int marker, float c)
{
    std::vector<Move> moves;
    const float g = mGap;
    const float start = mPositions[kStart];
    const float end = mPositions[kEnd];
    float value = c;
    switch (marker)
    {
    case kStart:
    {
        const float upper = end - g >= 1.0f ? 1.0f : end - g;
        value = c < 0.0f ? 0.0f : std::min(c, upper);
        if (mPositions[kLoopStart] < value)
            Push(moves, kLoopStart, value, true);
        if (mPositions[kLoopEnd] < value + g)
            Push(moves, kLoopEnd, value + g, true);
        if (mPreserveLoopSize)
            Push(moves, kLoopEnd, std::min(mPositions[kLoopStart] + mStoredLoopLength, end), false);
        break;
    }
    case kEnd:
    {
        const float lower = start + g > 0.0f ? start + g : 0.0f;
        value = c < lower ? lower : std::min(c, 1.0f);
        if (mPositions[kLoopStart] > value - g)
            Push(moves, kLoopStart, value - g, true);
        if (mPositions[kLoopEnd] > value)
            Push(moves, kLoopEnd, value, true);
        break;
    }
    case kLoopStart:
    {
        const float f = std::max(start, c);
        if (mPreserveLoopSize)
            Push(moves, kLoopEnd, std::min(f + mStoredLoopLength, end), false);
        value = std::min(f, std::max(mPositions[kLoopEnd] - g, 0.0f));
        break;
    }
    case kLoopEnd:
        value = std::max(std::min(end, c), std::min(mPositions[kLoopStart] + g, 1.0f));
        break;
    default:
        return moves;
    }
    mPositions[static_cast<std::size_t>(marker)] = value;
    moves.push_back({marker, value, false});
    RefreshLoopLength();
    return moves;
}

std::vector<SampleMarkerRules::Move> SampleMarkerRules::Set(int marker, float x)
{
    std::vector<Move> moves;
    const float g = mGap;
    const float start = mPositions[kStart];
    const float end = mPositions[kEnd];
    float value = x;
    switch (marker)
    {
    case kStart:
    {
        const float upper = end - g > 0.0f ? end - g : 0.0f;
        value = x < 0.0f ? 0.0f : std::min(x, upper);
        if (mPositions[kLoopStart] < value)
            Push(moves, kLoopStart, value, false);
        if (mPositions[kLoopEnd] < value)
            Push(moves, kLoopEnd, value, false);
        break;
    }
    case kEnd:
    {
        const float lower = start + g > 1.0f ? 1.0f : start + g;
        value = x < lower ? lower : std::min(x, 1.0f);
        if (mPositions[kLoopEnd] > value)
            Push(moves, kLoopEnd, value, false);
        if (mPositions[kLoopStart] > value)
            Push(moves, kLoopStart, value, false);
        break;
    }
    case kLoopStart:
        value = std::max(std::min(x, mPositions[kLoopEnd] - g), start);
        break;
    case kLoopEnd:
        value = std::min(std::max(x, mPositions[kLoopStart] + g), end);
        break;
    default:
        return moves;
    }
    mPositions[static_cast<std::size_t>(marker)] = value;
    moves.push_back({marker, value, false});
    return moves;
}

} // namespace Quenmar::JuceQuenmarLib
