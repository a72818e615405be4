#pragma once

#include <cstdint>

#include <juce_opengl/juce_opengl.h>

namespace Quenmar::JuceQuenmarLib
{

/// The "time" of an animated shader: steady-clock seconds summed frame by
/// frame, so a pause between frames shows as one step. Render thread only.
class ShaderFrameClock
{
public:
    /// Adds the time since the previous frame (nothing on the first) and returns the sum.
    float Tick();
    float GetElapsed() const { return mElapsed; }

private:
    std::int64_t mLastFrameNanos = 0;
    float mElapsed = 0.0f;
};

/// Sets a vec4 uniform to a colour's red, green, blue and alpha (each byte / 255).
void SetColourUniform(juce::OpenGLShaderProgram& program, const char* name, juce::Colour colour);

} // namespace Quenmar::JuceQuenmarLib
