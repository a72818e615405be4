#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// Marks a component whose click opens something over its tooltip (a
/// combobox's menu): the tooltip managers take the tooltip down on its click.
class ITooltipHidingComponent
{
public:
    virtual ~ITooltipHidingComponent() = default;
};

} // namespace Quenmar::JuceQuenmarLib
