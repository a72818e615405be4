#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class IViewControlled;

/// What a parameter view needs of the widget it is part of: its name for
/// messages, and the link through which the widget asks the view for the
/// parameter signals and slots it does not know itself.
class IViewOwner
{
public:
    virtual ~IViewOwner() = default;
    virtual std::string GetViewOwnerName() const = 0;
    /// Stores (or, with null, clears) the widget's link to its view.
    virtual void SetViewControlled(IViewControlled* view) = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
