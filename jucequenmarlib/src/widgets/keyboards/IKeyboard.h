#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// What the panel keyboards offer other components: the velocity of a press.
class IKeyboard
{
public:
    virtual ~IKeyboard() = default;
    /// The velocity (1..127) of a press at y on a key of the given height;
    /// blackKeyRule applies the shorter black key's rule when the key is not white.
    virtual int ComputeVelocity(bool blackKeyRule, bool whiteKey, int& y, int& height) = 0;
};

/// One mouse gesture on a keyboard, keyed by the key where it started: the
/// note now sounding and where it last changed (split keyboards glide by it).
struct PressedNote
{
    int note = 0;
    int x = -1;
    int y = -1;
};

} // namespace Quenmar::JuceQuenmarLib
