#pragma once

#include "jucequenmarlib/src/DeclarativeUI/SSharedConstants.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The shared context of a built GUI, through which actions and widgets find
/// each other and the description's constants. For now it holds the constant
/// context only; the GUI builder adds the component registry.
class SShared : public SSharedConstants
{
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
