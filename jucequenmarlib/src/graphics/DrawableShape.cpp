#include "graphics/DrawableShape.h"

namespace Quenmar::JuceQuenmarLib
{

DrawableShape DrawableShape::FromPath(juce::Path path, juce::Rectangle<float> rect)
{
    if (rect.getWidth() <= 0.0f || rect.getHeight() <= 0.0f)
        rect = path.getBounds();
    return {kPath, std::move(path), rect};
}

juce::Path DrawableShape::ToPath() const
{
    juce::Path path;
    switch (mKind)
    {
    case kRectangle:
        path.addRectangle(mRect);
        break;
    case kEllipse:
        path.addEllipse(mRect);
        break;
    default:
        path = mPath;
        break;
    }
    return path;
}

} // namespace Quenmar::JuceQuenmarLib
