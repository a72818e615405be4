#include "widgets/editors/LoopPoints.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kLoweredEndWarning = "[MSEG] Pt ";
}

bool LoopPoints::EndInRange(int index) const
{
    return mSettings.loopOnLastPoint ? index <= LastPoint() : index < LastPoint();
}

void LoopPoints::LoopStartChanged()
{
    const int start = mHost.ReadLoopStartParam();
    const int end = mHost.ReadLoopEndParam();
    if (start == mLoopStart)
        return;
    const bool before = start < end || (mSettings.supportEmptyLoop && start <= end);
    if (before && EndInRange(end))
        mLoopStart = start;
    else if (EndInRange(end))
    {
        // The start passed the end: the end follows it.
        mLoopStart = start;
        mLoopEnd = mSettings.supportEmptyLoop ? start : start + 1;
        mHost.WriteLoopEndParam(mLoopEnd);
        mHost.PlaceEndPin();
    }
    else
    {
        mLoopStart = mSettings.supportEmptyLoop ? end : end - 1;
        mHost.WriteLoopStartParam(mLoopStart);
    }
    mHost.PlaceStartPin();
}

void LoopPoints::LoopEndChanged()
{
    mLoopStart = mHost.ReadLoopStartParam();
    const int end = mHost.ReadLoopEndParam();
    const int last = LastPoint();
    if (!mLoopMode)
    {
        // Out of loop mode the end is the sustain point, never the last point unless allowed.
        if (!mSettings.loopOnLastPoint && end == last)
            SetSustainPoint(end - 1, true);
        else
            SetSustainPoint(end, false);
        return;
    }
    if (end == mLoopEnd)
        return;
    bool checkRange = true;
    if (mLoopStart >= end)
    {
        checkRange = false;
        if (mLoopStart < 1 && !mSettings.supportEmptyLoop)
        {
            mLoopEnd = mLoopStart + 1;
            mHost.WriteLoopEndParam(mLoopEnd);
        }
        else if (mLoopStart < 0)
            checkRange = true;
        else
        {
            // The end passed the start: the start follows it.
            mLoopEnd = end;
            mLoopStart = mSettings.supportEmptyLoop ? end : end - 1;
            mHost.WriteLoopStartParam(mLoopStart);
            mHost.PlaceStartPin();
        }
    }
    if (checkRange)
    {
        if (!EndInRange(end))
        {
            mLoopEnd = mSettings.loopOnLastPoint ? last : last - 1;
            mHost.WriteLoopEndParam(mLoopEnd);
            mHost.LogWarning(kLoweredEndWarning + std::to_string(mLoopEnd));
        }
        else
            mLoopEnd = end;
    }
    mHost.PlaceEndPin();
    mHost.RepaintLoop();
}

void LoopPoints::SetSustainPoint(int index, bool notify)
{
    if (index < 1 || !EndInRange(index))
        return;
    if (mLoopStart >= index && mLoopStart > 0)
    {
        mLoopStart = index - 1;
        mHost.WriteLoopStartParam(mLoopStart);
    }
    mLoopEnd = index;
    if (!mLoopMode)
        mHost.HighlightSustainPoint(mLoopEnd);
    if (notify)
        mHost.WriteLoopEndParam(mLoopEnd);
    mHost.RepaintLoop();
}

void LoopPoints::SetLoopMode(bool on)
{
    mLoopMode = on;
    mHost.HighlightSustainPoint(on ? -1 : mLoopEnd);
    if (on)
    {
        mHost.PlaceStartPin();
        mHost.PlaceEndPin();
    }
    mHost.ShowLoop(on);
    mHost.RepaintLoop();
}

void LoopPoints::PointDoubleClicked(int index)
{
    if (mLoopMode)
        return;
    SetSustainPoint(index, true);
    mHost.RepaintLoop();
}

void LoopPoints::PointAdded(int index, bool notify)
{
    if (index < 0 || !notify)
        return;
    if (mLoopEnd >= index)
    {
        mHost.WriteLoopEndParam(mLoopEnd + 1);
        if (mLoopMode)
        {
            ++mLoopEnd;
            mHost.PlaceEndPin();
        }
        else
            SetSustainPoint(mLoopEnd + 1, false);
    }
    if (mLoopStart >= index)
    {
        ++mLoopStart;
        mHost.WriteLoopStartParam(mLoopStart);
        mHost.PlaceStartPin();
    }
}

void LoopPoints::PointRemoved(int index, bool notify)
{
    if (index <= 0 || !notify)
        return;
    if (mLoopStart >= index)
    {
        --mLoopStart;
        mHost.WriteLoopStartParam(mLoopStart);
        mHost.PlaceStartPin();
    }
    if (mLoopEnd < index)
        return;
    if (mLoopEnd != mLoopStart + 1)
    {
        mHost.WriteLoopEndParam(mLoopEnd - 1);
        if (mLoopMode)
        {
            --mLoopEnd;
            mHost.PlaceEndPin();
        }
        else
            SetSustainPoint(mLoopEnd - 1, false);
    }
    else if (mLoopEnd == LastPoint())
    {
        // A one-segment loop that now ends on the last point moves back by one.
        if (mLoopMode)
        {
            mLoopEnd = mLoopStart;
            --mLoopStart;
            mHost.PlaceStartPin();
            mHost.PlaceEndPin();
            mHost.WriteLoopEndParam(mLoopEnd);
        }
        mHost.WriteLoopStartParam(mLoopStart);
    }
}

void LoopPoints::PinDragged(int pin, int nearestPoint)
{
    int index = nearestPoint;
    if (pin == 0)
        index = std::min(index, mSettings.supportEmptyLoop ? mLoopEnd : mLoopEnd - 1);
    else
    {
        index = std::max(index, mSettings.supportEmptyLoop ? mLoopStart : mLoopStart + 1);
        index = std::min(index, mSettings.loopOnLastPoint ? LastPoint() : LastPoint() - 1);
    }
    int& current = pin == 0 ? mLoopStart : mLoopEnd;
    if (index == current)
        return;
    current = index;
    if (pin == 0)
    {
        mHost.WriteLoopStartParam(index);
        mHost.PlaceStartPin();
    }
    else
    {
        mHost.WriteLoopEndParam(index);
        mHost.PlaceEndPin();
    }
    mHost.RepaintLoop();
}

} // namespace Quenmar::JuceQuenmarLib
