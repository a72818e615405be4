#include "graphics/ImageTransparency.h"

namespace Quenmar::JuceQuenmarLib
{

bool IsImageFullyTransparent(const juce::Image& image)
{
    if (!image.isValid())
    {
        return true;
    }
    if (!image.hasAlphaChannel())
    {
        return false;
    }
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int x = 0; x < pixels.width; ++x)
    {
        for (int y = 0; y < pixels.height; ++y)
        {
            if (pixels.getPixelColour(x, y).getAlpha() > 0)
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
