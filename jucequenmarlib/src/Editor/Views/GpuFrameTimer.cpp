#include "Editor/Views/GpuFrameTimer.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

using namespace juce::gl;

bool GpuFrameTimer::IsSupported()
{
    if (mSupport == Support::kUnknown)
    {
        // Before OpenGL 3 these queries fail and leave the zeros: take back
        // the error they raise, so that it is not blamed on a widget.
        GLint major = 0;
        GLint minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        if (major == 0)
            glGetError();
        const bool core = major > 3 || (major == 3 && minor >= 3);
        const bool available = (core || juce::OpenGLHelpers::isExtensionSupported("GL_ARB_timer_query")) &&
                               glGenQueries != nullptr && glGetQueryObjectui64v != nullptr;
        mSupport = available ? Support::kYes : Support::kNo;
        if (available)
            glGenQueries(kQueryCount, mQueries);
    }
    return mSupport == Support::kYes;
}

void GpuFrameTimer::CollectIfDone(int index)
{
    if (!mPending[index])
        return;
    GLint available = 0;
    glGetQueryObjectiv(mQueries[index], GL_QUERY_RESULT_AVAILABLE, &available);
    if (available == 0)
        return;
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(mQueries[index], GL_QUERY_RESULT, &nanoseconds);
    mLastMilliseconds = static_cast<float>(static_cast<double>(nanoseconds) * kMillisecondsPerNanosecond);
    mPending[index] = false;
}

void GpuFrameTimer::Begin()
{
    if (!IsSupported() || mRunning)
        return;
    // The query this frame reuses ran two frames ago: a result not done by
    // now is dropped rather than waited for.
    CollectIfDone(mCurrent);
    mPending[mCurrent] = false;
    glBeginQuery(GL_TIME_ELAPSED, mQueries[mCurrent]);
    mRunning = true;
}

float GpuFrameTimer::End()
{
    if (!mRunning)
        return mLastMilliseconds;
    glEndQuery(GL_TIME_ELAPSED);
    mPending[mCurrent] = true;
    mCurrent = (mCurrent + 1) % kQueryCount;
    mRunning = false;
    // The other query may have finished while this frame was drawn.
    CollectIfDone(mCurrent);
    return mLastMilliseconds;
}

void GpuFrameTimer::Release()
{
    if (mSupport == Support::kYes)
        glDeleteQueries(kQueryCount, mQueries);
    *this = GpuFrameTimer();
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
