#pragma once

#include "DeclarativeCore/IParameterController.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// One complete user edit of a parameter: begin edit, the write, end edit,
/// so the host records it as one gesture. The gesture is closed whatever
/// happened to the value.
template <class Write> void InOneGesture(IParameterController& controller, Write&& write)
{
    controller.BeginEdit();
    try
    {
        write();
    }
    catch (...)
    {
        controller.EndEdit();
        throw;
    }
    controller.EndEdit();
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
