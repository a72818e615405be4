#pragma once
// States saved while the instrument's engine still had a modulation matrix of
// its own keep one amount per (source, destination) pair, "Mod_<source>_<dest>",
// 0.5 meaning none. The engine now modulates only through its patch inputs, so
// a pair in use becomes a cable from its source into a free modulation input
// of its destination, with that input's own amount giving the same depth; a
// pair no input can carry is dropped with one log line naming it.

#include "Preset/Legacy/LegacyParamAccess.h"

namespace Quenmar::JuceQuenmarLib::LegacyConversion
{

class MatrixAmountConversion
{
public:
    /// Converts and removes every matrix amount of the pass's entries.
    static void Apply(LegacyParamAccess& access);

    /// The knob position of an input amount whose engine value is `amount` (0..1).
    static float AmountPosition(float amount);
};

} // namespace Quenmar::JuceQuenmarLib::LegacyConversion
