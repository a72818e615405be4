#pragma once

// What happens on a connected keyboard (and a few things that happen in the
// plug-in), as the hardware output manager offers it to the controller's
// screen components. The texts point into strings of the sender: they are
// valid during one dispatch only, so a component that keeps one copies it.

#include <cstdint>
#include <string_view>

namespace Quenmar::WrapperLib
{

struct ControllerEvent
{
    enum class Kind : int32_t
    {
        ScreenButton = 1,
        EncoderTurn = 2,
        EncoderClick = 3,
        BackButton = 4,
        ParameterPopup = 5,
        SplitPoint = 6,
        PartOffset = 7,
        SoftConnect = 8,
    };

    Kind mKind = Kind::SoftConnect;
    /// Screen button index (0..3), part of a part offset.
    int32_t mIndex = 0;
    /// Button pressed, encoder clicked, split enabled, transpose (false: octave), knob mode off.
    bool mFlag = false;
    /// Whole encoder steps; the part offset's value; back button pressed (0 or 1).
    int32_t mValue = 0;
    float mFraction = 0.0f;
    /// The popup's value byte (trunc(value x 127)) or the split note.
    uint8_t mByte = 0;
    std::string_view mTitle;
    std::string_view mText;

    static ControllerEvent ScreenButton(int32_t button, bool pressed)
    {
        ControllerEvent event;
        event.mKind = Kind::ScreenButton;
        event.mIndex = button;
        event.mFlag = pressed;
        return event;
    }
    static ControllerEvent BackButton(int32_t pressed)
    {
        ControllerEvent event;
        event.mKind = Kind::BackButton;
        event.mValue = pressed;
        return event;
    }
    static ControllerEvent SoftConnect() { return {}; }
};

} // namespace Quenmar::WrapperLib
