#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib
{

class DraggablePoint;

/// The last drag of a point of a zoomable editor, kept for the drag
/// auto-scroll, which replays it while the view moves under the pointer.
struct DragAutoScrollInfo
{
    /// Horizontal position of the dragged point, in the editor's coordinates.
    int x = 0;
    /// The dragged point's index; -1: none.
    int index = -1;
    std::unique_ptr<juce::MouseEvent> lastEvent;

    /// Called by the editor from its point-dragged handler.
    void Store(int pointX, int pointIndex, const juce::MouseEvent& event);
};

/// A zoomable envelope editor whose view scrolls while one of its points is
/// dragged past the visible window. Message thread only.
class IMouseBoundsScrollComp
{
public:
    virtual ~IMouseBoundsScrollComp() = default;
    /// The point of that index, or null when there is none.
    virtual DraggablePoint* GetDraggablePoint(int index) = 0;

    DragAutoScrollInfo& GetDragAutoScrollInfo() { return mDragAutoScrollInfo; }
    const DragAutoScrollInfo& GetDragAutoScrollInfo() const { return mDragAutoScrollInfo; }

private:
    DragAutoScrollInfo mDragAutoScrollInfo;
};

} // namespace Quenmar::JuceQuenmarLib
