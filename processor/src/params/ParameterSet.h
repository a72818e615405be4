#pragma once
// Names and kinds of the engine parameters.

#include "params/ParameterIds.h"

namespace Quenmar::Processor
{

enum class ParamKind
{
    Continuous, ///< normalized 0..1, mapped through a point table
    StepValue,  ///< sequencer step, sent as 2v - 1
    Switch,     ///< compared with thresholds
    PatchInput, ///< host value v stands for source id v × 64 - 2
    VoiceCount, ///< stored as its position 0..9
    CurveData,  ///< a block of 255 floats
    PanelState, ///< stored and reported back when it changes
    Indicator,  ///< read-only, computed when read
    Controller, ///< performance controls
    Command,    ///< acts when set
    TextData,   ///< the tooltip text block
};

/// The name of a parameter, or null for no id.
const char* GetParameterNameText(int32_t id);

/// The kind of a parameter (ids that are none answer Command).
ParamKind GetParameterKind(int32_t id);

/// Longest name (AMOUNT_AM_1_VOLTAGE_PROCESSOR) with its terminator.
constexpr int kParameterNameCapacity = 30;

} // namespace Quenmar::Processor
