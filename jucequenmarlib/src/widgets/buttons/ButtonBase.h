#pragma once

#include <string>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The common base of the clickable two-state widgets: a widget with a
/// toggle state that derived classes keep and change. Message thread only.
class ButtonBase : public DeclarativeUI::SmartComponent
{
public:
    explicit ButtonBase(const std::string& name) : SmartComponent(name) {}

    virtual bool GetToggleState() const = 0;
    virtual void SetToggleState(bool on) = 0;
};

} // namespace Quenmar::JuceQuenmarLib
