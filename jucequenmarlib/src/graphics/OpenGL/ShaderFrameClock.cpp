#include "graphics/OpenGL/ShaderFrameClock.h"

#include <chrono>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr double kNanosToSeconds = 1e-9;

std::int64_t NowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

float ShaderFrameClock::Tick()
{
    const std::int64_t now = NowNanos();
    if (mLastFrameNanos != 0)
        mElapsed += static_cast<float>(static_cast<double>(now - mLastFrameNanos) * kNanosToSeconds);
    mLastFrameNanos = now;
    return mElapsed;
}

void SetColourUniform(juce::OpenGLShaderProgram& program, const char* name, juce::Colour colour)
{
    program.setUniform(name, colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(),
                       colour.getFloatAlpha());
}

} // namespace Quenmar::JuceQuenmarLib
