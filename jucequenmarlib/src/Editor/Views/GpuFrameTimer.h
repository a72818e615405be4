#pragma once

#include <juce_opengl/juce_opengl.h>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The GPU time of the root view's frames, from OpenGL timer queries. Two
/// queries take turns and a frame reports the newest measure the GPU has
/// finished (one frame late), so the render thread never waits for the GPU.
/// Without timer queries (OpenGL before 3.3 and no extension) it reports 0.
/// Render thread only, with the context current.
class GpuFrameTimer
{
public:
    void Begin();
    /// Ends the frame's measure; the newest finished one in milliseconds.
    float End();
    /// Deletes the queries; call before the context goes.
    void Release();

private:
    static constexpr int kQueryCount = 2;
    static constexpr double kMillisecondsPerNanosecond = 1e-6;

    bool IsSupported();
    /// Takes the query's result when the GPU has it.
    void CollectIfDone(int index);

    enum class Support
    {
        kUnknown,
        kYes,
        kNo
    };
    Support mSupport = Support::kUnknown;
    GLuint mQueries[kQueryCount] = {};
    bool mPending[kQueryCount] = {};
    int mCurrent = 0;
    bool mRunning = false;
    float mLastMilliseconds = 0.0f;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
