#include "widgets/editors/IMouseBoundsScrollComp.h"

namespace Quenmar::JuceQuenmarLib
{

void DragAutoScrollInfo::Store(int pointX, int pointIndex, const juce::MouseEvent& event)
{
    x = pointX;
    index = pointIndex;
    lastEvent = std::make_unique<juce::MouseEvent>(event);
}

} // namespace Quenmar::JuceQuenmarLib
