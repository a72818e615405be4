#pragma once

#include <juce_opengl/juce_opengl.h>

namespace Quenmar::JuceQuenmarLib
{

/// The drawing state of the OpenGL-drawn displays while they draw in their
/// own pixels (y up, or down as the component's own coordinates run): the
/// colour and enable state (and the extra state bits given) saved, alpha
/// blending on, both matrices set to the width x height box. Leaving the
/// scope restores matrices and state in the reverse order.
/// Render thread, with the context current.
class PixelSpaceGL
{
public:
    enum class YAxis
    {
        kUp,
        kDown
    };
    PixelSpaceGL(float width, float height, unsigned int extraState = 0, YAxis y = YAxis::kUp);
    ~PixelSpaceGL();
    PixelSpaceGL(const PixelSpaceGL&) = delete;
    PixelSpaceGL& operator=(const PixelSpaceGL&) = delete;
};

} // namespace Quenmar::JuceQuenmarLib
