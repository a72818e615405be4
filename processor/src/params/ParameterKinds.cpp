#include "params/ParameterSet.h"

namespace Quenmar::Processor
{

ParamKind GetParameterKind(int32_t id)
{
    if (id < 0 || id >= kParameterCount)
        return ParamKind::Command;
    if (id <= 91)
        return ParamKind::Continuous;
    if (id <= 107)
        return ParamKind::StepValue;
    if (id <= 113)
        return ParamKind::Continuous;
    if (id == PITCH_WHEEL_CONTROL || id == MODULATION_WHEEL_CONTROL)
        return ParamKind::Controller;
    if (id == VOLUME_GENERAL || id == TUNE_GENERAL)
        return ParamKind::Continuous;
    if (id == TIME_LEFT_DELAY || id == TIME_RIGHT_DELAY || id == VOICE_DETUNE || id == COARSE_BENDER_OSC)
        return ParamKind::Continuous;
    if (id <= 176)
        return ParamKind::Switch;
    if (id == MODE_AM1_VCA || id == MODE_AM2_VCA)
        return ParamKind::Switch;
    if (id <= 252)
        return ParamKind::PatchInput;
    if (id == MONO_UNI_POLY || id == KEYB_AUTO_REPEAT)
        return ParamKind::Switch;
    if (id == NBR_VOICES)
        return ParamKind::VoiceCount;
    if (id <= COURBE4_TRACKING)
        return ParamKind::CurveData;
    if (id == TRAPPE_EFFETS)
        return ParamKind::PanelState;
    if (id <= LED_EXTERNAL)
        return ParamKind::Indicator;
    if (id <= OSC3_INVERT_SAW)
        return ParamKind::Switch;
    if (id <= TRACKING_ACTIVE4)
        return ParamKind::Indicator;
    if (id == AFTERTOUCH_CONTROL || id == HOLD_CONTROL)
        return ParamKind::Controller;
    if (id == TOOLTIP_TEXT)
        return ParamKind::TextData;
    return ParamKind::Command;
}

} // namespace Quenmar::Processor
