#include <algorithm>
#include <cmath>

#include "widgets/keyboards/KeyboardNotes.h"
#include "widgets/keyboards/KeyboardSelector.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kMaxNote = 127;
constexpr float kRootMarkerHeight = 0.15f;
constexpr float kRootMarkerWidth = 0.7f;
constexpr float kBlackStepShare = 0.05f;
constexpr float kFadingBarHighlight = 0.2f;

juce::Rectangle<int> Container(float x, float y, float w, float h)
{
    return juce::Rectangle<float>(x, y, w, h).getSmallestIntegerContainer();
}

/// How far the cursor moves from a note's position to the next black key's
/// centre, in white-key widths w with c = 0.05 w, by the note's pitch class.
float StepToNextBlack(int pitchClass, float w, float c)
{
    switch (pitchClass)
    {
    case 0:
        return w - c;
    case 1:
        return w + 2 * c;
    case 2:
        return w + c;
    case 3:
        return 2 * w - 3 * c;
    case 4:
        return 2 * w - 2 * c;
    case 5:
        return w - 2 * c;
    case 6:
        return w + 2 * c;
    case 7:
        return w;
    case 8:
        return w + 2 * c;
    case 9:
        return w + 2 * c;
    case 10:
        return 2 * w - 3 * c;
    default:
        return 2 * w - c;
    }
}

/// The next black note after note.
int NextBlack(int note)
{
    int next = note + 1;
    while (KeyboardNotes::IsWhite(next))
        ++next;
    return next;
}

} // namespace

void KeyboardSelector::ComputeKeyBounds()
{
    mKeys.fill({});
    const float width = static_cast<float>(getWidth());
    const float keysHeight = (1.0f - mTopRatio) * static_cast<float>(getHeight());
    const int end = mFirstKey + mNbKeys;
    if (mConstantSpacedNotes)
    {
        const float w = width / static_cast<float>(std::max<int>(1, mNbKeys));
        for (int note = mFirstKey; note < end; ++note)
            mKeys[static_cast<std::size_t>(note)] =
                Container(static_cast<float>(note - mFirstKey) * w, 0.0f, w, keysHeight);
        return;
    }
    const float w = width / static_cast<float>(std::max<int>(1, mWhiteCount));
    int whiteIndex = 0;
    int gap = 0;
    int previous = -1;
    for (int note = mFirstKey; note < end; ++note)
    {
        if (!KeyboardNotes::IsWhite(note))
            continue;
        juce::Rectangle<int> key = Container(static_cast<float>(whiteIndex) * w, 0.0f, w - 1.0f, keysHeight);
        if (whiteIndex == 0)
            gap = key.getX();
        else if (gap != 1)
        {
            const int edge = mKeys[static_cast<std::size_t>(previous)].getRight();
            if (key.getX() - edge > gap)
                key.setLeft(edge + gap);
        }
        mKeys[static_cast<std::size_t>(note)] = key;
        previous = note;
        ++whiteIndex;
    }
    const float blackWidth = std::trunc(w * mBlackWidth);
    const float c = kBlackStepShare * w;
    float x = 0.0f;
    int cursor = mFirstKey;
    while (true)
    {
        x += StepToNextBlack(KeyboardNotes::PitchClass(cursor), w, c);
        cursor = NextBlack(cursor);
        if (cursor >= end)
            break;
        mKeys[static_cast<std::size_t>(cursor)] =
            Container(x - blackWidth / 2.0f, 0.0f, blackWidth, keysHeight * mBlackHeight);
    }
}

void KeyboardSelector::ComputeRootMarkerBounds()
{
    mRootMarker = {};
    if (!IsBound(kRootNote) || !OnKeyboard(mRoot))
        return;
    const float width = static_cast<float>(getWidth());
    const float keysHeight = (1.0f - mTopRatio) * static_cast<float>(getHeight());
    const float markerHeight = kRootMarkerHeight * keysHeight;
    const float markerWidth = width / static_cast<float>(std::max<int>(1, mWhiteCount)) * kRootMarkerWidth;
    const juce::Rectangle<int>& key = mKeys[mRoot];
    int centre = key.getX() + key.getWidth() / 2;
    float y;
    if (mBlackHeight > 0.5f)
    {
        y = (mTopRatio * keysHeight + mBlackHeight * keysHeight - markerHeight) * 0.5f;
        if (KeyboardNotes::IsWhite(mRoot))
        {
            const int left = mRoot == mFirstKey ? 0 : mKeys[static_cast<std::size_t>(mRoot - 1)].getRight();
            const int right =
                mRoot == LastKey() ? getWidth() : mKeys[static_cast<std::size_t>(mRoot + 1)].getX();
            centre = (left + right) / 2;
        }
    }
    else
        y = ((1.0f - mBlackHeight) * keysHeight - markerHeight) * 0.5f + mBlackHeight * keysHeight;
    mRootMarker = Container(static_cast<float>(centre) - markerWidth / 2.0f, y, markerWidth, markerHeight);
}

void KeyboardSelector::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    if (mHideWhenAllAvailable && mFirst <= mFirstKey && mLast >= mFirstKey + mNbKeys)
        return;
    {
        juce::Graphics::ScopedSaveState state(g);
        g.addTransform(juce::AffineTransform::translation(0.0f, static_cast<float>(getHeight()) * mTopRatio));
        g.excludeClipRegion({0, -2, getWidth(), 2});
        PaintBlackKeys(g);
        PaintWhiteKeys(g);
    }
    PaintFadingBars(g);
    PaintRootMarker(g);
}

void KeyboardSelector::PaintContour(juce::Graphics& g, int note, bool inside, bool openToNext)
{
    if (!mBlackActiveContour)
        return;
    const juce::Rectangle<int>& key = mKeys[static_cast<std::size_t>(note)];
    juce::RectangleList<int> frame(key.expanded(1));
    frame.subtract(key);
    if (openToNext && note != LastKey())
        frame.subtract(mKeys[static_cast<std::size_t>(note + 1)].translated(1, 0));
    else if (!openToNext && note != mFirstKey)
        frame.subtract(mKeys[static_cast<std::size_t>(note - 1)]);
    g.setColour(inside ? mWhiteActive : mWhiteInactive);
    for (const juce::Rectangle<int>& part : frame)
    {
        g.fillRect(part);
        g.excludeClipRegion(part);
    }
}

void KeyboardSelector::PaintBlackKey(juce::Graphics& g, int note, bool inside)
{
    const juce::Rectangle<int>& key = mKeys[static_cast<std::size_t>(note)];
    const bool pressed = IsPressed(note);
    const juce::Colour colour = pressed ? (inside ? mBlackPressedActive : mBlackPressedInactive)
                                        : (inside ? mBlackActive : mBlackInactive);
    if (mFillBlackNotes)
    {
        g.setColour(colour);
        g.fillRect(key);
    }
    else
    {
        g.setColour(inside ? mBlackActive : mBlackInactive);
        g.drawRect(key, 1);
        g.setColour(pressed ? colour : (inside ? mWhiteActive : mWhiteInactive));
        g.fillRect(key.getX() + 1, key.getY() + mBlackInset, std::max(0, key.getWidth() - 2),
                   std::max(0, key.getHeight() - 2 * mBlackInset));
    }
    g.excludeClipRegion({key.getX(), key.getY() - 1, key.getWidth(), key.getHeight() + 2});
}

void KeyboardSelector::PaintBlackKeys(juce::Graphics& g)
{
    const bool empty = mLast < mFirst;
    const int top = std::min<int>(mLast, mFirstKey + mNbKeys);
    int justBelow = -1;
    int justAbove = -1;
    for (int note = mFirstKey; note <= LastKey(); ++note)
    {
        if (KeyboardNotes::IsWhite(note))
            continue;
        if (!empty && note < mFirst)
            justBelow = note;
        if (!empty && note > top && justAbove == -1)
            justAbove = note;
    }
    for (int note = mFirstKey; note <= LastKey(); ++note)
    {
        if (KeyboardNotes::IsWhite(note))
            continue;
        const bool inside = !empty && note >= mFirst && note <= top;
        if (note == justBelow)
            PaintContour(g, note, false, false);
        if (inside && note == mFirst)
            PaintContour(g, note, true, true);
        if (inside && note == mLast)
            PaintContour(g, note, true, false);
        if (note == justAbove)
            PaintContour(g, note, false, true);
        PaintBlackKey(g, note, inside);
    }
}

void KeyboardSelector::PaintWhiteKeys(juce::Graphics& g)
{
    const float width = static_cast<float>(getWidth());
    const float keyWidth =
        width / static_cast<float>(std::max<int>(1, mConstantSpacedNotes ? mNbKeys : mWhiteCount));
    const int keysHeight = static_cast<int>((1.0f - mTopRatio) * static_cast<float>(getHeight()));

    // The zone's frame, along the top and the bottom of its white keys.
    int start = mNbKeys;
    int end = 0;
    if (mConstantSpacedNotes)
    {
        const int first = KeyboardNotes::IsBlack(mFirst) ? mFirst + 1 : mFirst;
        const int last = KeyboardNotes::IsBlack(mLast) ? mLast - 1 : mLast;
        start = first - mFirstKey;
        end = last - mFirstKey;
    }
    else
    {
        int index = 0;
        bool startFound = false;
        for (int note = mFirstKey; note <= LastKey(); ++note)
        {
            if (!KeyboardNotes::IsWhite(note))
                continue;
            if (!startFound && note >= mFirst)
            {
                start = index;
                startFound = true;
            }
            if (note <= mLast)
                end = index;
            ++index;
        }
        if (!startFound)
            start = mNbKeys;
    }
    if (mLast < mFirstKey)
    {
        end = 0;
        start = mNbKeys;
    }
    if (mFirst < mFirstKey)
        start = mNbKeys;
    if (start <= end)
    {
        g.setColour(mBlackActive);
        const float x = static_cast<float>(start) * keyWidth;
        const float w = static_cast<float>(end - start + 1) * keyWidth;
        for (const juce::Rectangle<int> line :
             {Container(x, 0.0f, w, 1.0f), Container(x, static_cast<float>(keysHeight - 1), w, 1.0f)})
        {
            g.fillRect(line);
            g.excludeClipRegion(line);
        }
    }

    bool previousInside = false;
    bool lastInside = false;
    for (int note = mFirstKey; note <= LastKey(); ++note)
    {
        if (!KeyboardNotes::IsWhite(note))
            continue;
        const juce::Rectangle<int>& key = mKeys[static_cast<std::size_t>(note)];
        const bool inside = mFirst <= note && note <= mLast;
        const bool pressed = IsPressed(note);
        g.setColour(pressed ? (inside ? mWhitePressedActive : mWhitePressedInactive)
                            : (inside ? mWhiteActive : mWhiteInactive));
        g.fillRect(key.getX() + 1, key.getY(), std::max(0, key.getWidth() - 1), key.getHeight());
        if (mCBorder.getARGB() != 0 && KeyboardNotes::PitchClass(note) == 0)
            g.setColour(mCBorder);
        else
            g.setColour(inside || previousInside ? mBlackActive : mBlackInactive);
        g.fillRect(key.getX(), key.getY(), 1, key.getHeight());
        previousInside = inside;
        lastInside = inside;
    }
    g.setColour(lastInside ? mBlackActive : mBlackInactive);
    g.fillRect(getWidth() - 1, 0, 1, keysHeight);
    g.setColour(mBlackInactive);
    g.fillRect(0, 0, getWidth(), 1);
    g.fillRect(0, keysHeight - 1, getWidth(), 1);
}

void KeyboardSelector::PaintRootMarker(juce::Graphics& g)
{
    if (!IsBound(kRootNote) || !OnKeyboard(mRoot))
        return;
    const int offset = static_cast<int>(static_cast<float>(getHeight()) * mTopRatio);
    const int from = std::max<int>(mRoot - 1, mFirstKey);
    const int to = std::min<int>(mRoot + 1, LastKey());
    auto inZone = [this](int note) { return mFirst <= note && note <= mLast; };
    auto excluded = [&](bool outsideNotes)
    {
        juce::RectangleList<int> area;
        for (int note = from; note <= to; ++note)
            if (inZone(note) != outsideNotes)
                area.add(mKeys[static_cast<std::size_t>(note)].translated(0, offset));
        for (int note = from; note <= to; ++note)
            if (KeyboardNotes::IsBlack(note) && inZone(note) == outsideNotes)
                area.subtract(mKeys[static_cast<std::size_t>(note)].translated(0, offset));
        return area;
    };
    for (const bool overOutside : {true, false})
    {
        juce::Graphics::ScopedSaveState state(g);
        g.setColour(overOutside ? mRootActive : mRootInactive);
        for (const juce::Rectangle<int>& part : excluded(overOutside))
            g.excludeClipRegion(part);
        g.fillRect(mRootMarker);
    }
    g.excludeClipRegion(mRootMarker);
}

void KeyboardSelector::PaintFadingBars(juce::Graphics& g)
{
    if (!IsBound(kLowFading))
        return;
    const int band = static_cast<int>(static_cast<float>(getHeight()) * mTopRatio);
    const int height = getHeight();
    auto key = [this](int note) -> const juce::Rectangle<int>&
    { return mKeys[static_cast<std::size_t>(note & 127)]; };
    auto blackBefore = [](int note) { return note > 0 && KeyboardNotes::IsBlack(note - 1); };
    auto blackAfter = [](int note) { return note < kMaxNote && KeyboardNotes::IsBlack(note + 1); };

    int zoneStart = key(mFirst).getX();
    if (KeyboardNotes::IsBlack(mFirst))
        zoneStart = key(mFirst).getX() - 1;
    else if (blackBefore(mFirst))
        zoneStart = key(mFirst - 1).getRight() + 1;
    int fadeStart = key(mLowFade).getX();
    if (KeyboardNotes::IsWhite(mLowFade) && blackBefore(mLowFade))
        fadeStart = key(mLowFade - 1).getRight();
    g.setColour(mFading);
    if (mFirst != mLowFade && !g.isClipEmpty())
    {
        juce::Path ramp;
        ramp.addTriangle(static_cast<float>(zoneStart), static_cast<float>(band),
                         static_cast<float>(fadeStart), static_cast<float>(band),
                         static_cast<float>(zoneStart), static_cast<float>(height));
        g.fillPath(ramp);
    }
    int fadeEnd = key(mHighFade).getRight();
    if (KeyboardNotes::IsWhite(mHighFade) && blackAfter(mHighFade))
        fadeEnd = key(mHighFade + 1).getX();
    int zoneEnd = key(mLast).getRight() + 1;
    if (KeyboardNotes::IsWhite(mLast) && blackAfter(mLast))
        zoneEnd = key(mLast + 1).getX() - 1;
    if (mHighFade != mLast && !g.isClipEmpty())
    {
        juce::Path ramp;
        ramp.addTriangle(static_cast<float>(fadeEnd), static_cast<float>(band), static_cast<float>(zoneEnd),
                         static_cast<float>(band), static_cast<float>(zoneEnd), static_cast<float>(height));
        g.fillPath(ramp);
    }
    juce::Colour bar = mFadingBar;
    if (GetMouseMode() == kModeLowFade || GetMouseMode() == kModeHighFade)
        bar = bar.interpolatedWith(juce::Colours::white, kFadingBarHighlight);
    g.setColour(bar);
    g.fillRect(fadeStart, 0, fadeEnd - fadeStart, band - 1);
}

} // namespace Quenmar::JuceQuenmarLib
