#pragma once

#include <algorithm>

#include "DeclarativeCore/BuilderConstants.h"

namespace Quenmar::JuceQuenmarLib::KeyboardNotes
{

/// The musical rules every on-screen keyboard shares.

constexpr int kNotesPerOctave = static_cast<int>(DeclarativeUI::kPitchClassCount);
constexpr int kMaxVelocity = 127;

inline int PitchClass(int note)
{
    return DeclarativeUI::PitchClassOf(note);
}

inline bool IsBlack(int note)
{
    return DeclarativeUI::IsBlackKeyNote(note);
}

inline bool IsWhite(int note)
{
    return !IsBlack(note);
}

/// The white key to the left of a white note: one step below C and F, two below the others.
inline int LeftWhiteNote(int note)
{
    const int pitch = PitchClass(note);
    return pitch == 0 || pitch == 5 ? note - 1 : note - 2;
}

/// The velocity of a press at height y of a key: the top of a key gives 1
/// (never 0, which would mean "no note"), its bottom 127. A black key is
/// shorter, so with the black rule its lower half already gives full velocity.
inline int VelocityAt(float y, float height, bool blackRule)
{
    float ratio = height > 0.0f ? y / height : 1.0f;
    if (blackRule)
        ratio *= 2.0f;
    ratio = std::clamp(ratio, 1.0f / kMaxVelocity, 1.0f);
    return static_cast<int>(ratio * kMaxVelocity);
}

/// Whether a drag that sounds one note moves on to the target key under the pointer (x, y): it
/// has passed the point where the note last changed (lastX, lastY) by more than the margin,
/// along the keys towards the target, or down from a black key onto a white one, or up from a
/// white key onto a black one.
inline bool GlidesTo(int sounding, int target, float x, float y, float lastX, float lastY, float margin)
{
    if ((target > sounding && x > lastX + margin) || (target < sounding && x < lastX - margin))
        return true;
    const bool fromBlack = IsBlack(sounding);
    const bool toBlack = IsBlack(target);
    return (fromBlack && !toBlack && y > lastY + margin) || (!fromBlack && toBlack && y < lastY - margin);
}

/// The parameter value of a velocity (0: no note).
inline float ValueOfVelocity(int velocity)
{
    return static_cast<float>(velocity) * (1.0f / kMaxVelocity);
}

} // namespace Quenmar::JuceQuenmarLib::KeyboardNotes
