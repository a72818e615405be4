#pragma once

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The editor's root view as the widgets that grow or shrink the whole
/// editor see it: they ask it for a size, and it applies the size within its
/// own limits. Message thread only.
class IResizableRootView
{
public:
    virtual ~IResizableRootView() = default;
    /// Asks for a new size; the view may cut the height to its limit.
    virtual void RequestRootSize(int width, int height) = 0;
    virtual int GetRootWidth() const = 0;
    /// The height last asked for, which can exceed the present height when
    /// the view's limits cut it; the present height before any request.
    virtual int GetRequestedHeight() const = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
