#pragma once

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

/// A view of the tutorial editor that follows the controller.
class TutoCompObserver
{
public:
    virtual ~TutoCompObserver() = default;
    virtual void UpdateFromController() = 0;
};

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
