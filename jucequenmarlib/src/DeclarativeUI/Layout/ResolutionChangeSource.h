#pragma once

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// What a root view tells the layout features below it: whether it is in
/// the middle of a change of resolution (animated resizes are skipped then).
/// The GUI builder marks the change while it switches resolutions.
class ResolutionChangeSource
{
public:
    virtual ~ResolutionChangeSource() = default;
    virtual bool IsChangingResolution() const = 0;
    virtual void SetChangingResolution(bool changing) = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
