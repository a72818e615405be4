#pragma once

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

/// A view of the tutorial editor that follows the controller. Views are never
/// deleted through it, so it has no virtual destructor.
class TutoCompObserver
{
public:
    virtual void UpdateFromController() = 0;

protected:
    ~TutoCompObserver() = default;
};

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
