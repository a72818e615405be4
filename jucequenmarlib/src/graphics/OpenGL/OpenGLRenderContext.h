#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <juce_opengl/juce_opengl.h>

namespace Quenmar::JuceQuenmarLib
{

/// The per-view state of the OpenGL pass: the root of the walked tree, the
/// view's OpenGL context, the transform composed while walking down, a
/// backing image for read-back, the animation time, the scissor and
/// viewport stacks, the cache of shader programs and the scales.
///
/// The message thread creates and configures it; the OpenGL pass uses it on
/// the view's render thread while holding the message manager's lock, so the
/// fields need no lock of their own (the render scale, read outside the
/// pass as well, is atomic).
struct OpenGLRenderContext
{
    /// The first shader name: selects no program (the fixed-function pipeline).
    static constexpr const char* kDefaultShader = "common/Default";
    static constexpr const char* kTextureShader = "common/Texture";
    static constexpr int kLockAttempts = 2;

    juce::Component* mRoot = nullptr;
    juce::OpenGLContext* mContext = nullptr;
    juce::AffineTransform mTransform;
    juce::Image mBackingImage;
    std::unique_ptr<juce::LowLevelGraphicsContext> mBackingGraphics;
    float mFrameTime = 0.0f;
    std::vector<juce::Rectangle<int>> mClipStack;
    std::vector<juce::Rectangle<int>> mViewportStack;
    std::string mCurrentShader;
    std::map<std::string, std::unique_ptr<juce::OpenGLShaderProgram>> mShaderPrograms;
    /// Names whose files were missing or did not compile: logged once, never
    /// cached as a program and never selected, until the context closes.
    std::set<std::string> mFailedShaders;
    /// Display pixels per component pixel for drawn lengths and the
    /// "using-desktop-scale" layout: the frame callback writes it on the
    /// render thread, layout and painting read it on the message thread, so
    /// it is atomic rather than left to the pass lock.
    std::atomic<float> mRenderScale{1.0f};
    float mBackingScale = 1.0f;
    bool mUsed = false;
    juce::MessageManager::Lock mPassLock;
    std::atomic<bool> mClosing{false};

    /// Drops the backing image when unused; otherwise grows it to the root's
    /// bounds times the backing scale.
    void UpdateBackingImage();
    /// Selects the named program, compiling and caching it on first use.
    /// False when the program cannot be had (missing file, compile or link
    /// error): the failure is logged once, nothing is cached and no program
    /// is selected, so the caller draws its software look instead.
    bool SetShader(const std::string& name);
    /// The program in use, null for none.
    juce::OpenGLShaderProgram* GetCurrentProgram() const;
    bool HasCachedProgram(const std::string& name) const { return mShaderPrograms.count(name) != 0; }
    /// Releases every program (the context must be current) and forgets the failures.
    void ReleaseShaders();

    /// Scales the rectangle to backing pixels (updated in place), pushes it on
    /// the viewport stack and its intersection with the clip on the clip stack.
    void PushClip(juce::Rectangle<int>& rect);
    /// Scissor test on; scissor and viewport from the tops of the stacks.
    void ApplyClip() const;
    void PopClip();
    bool HasClip() const { return !mClipStack.empty() && !mViewportStack.empty(); }
    juce::Rectangle<int> TopClip() const
    {
        return mClipStack.empty() ? juce::Rectangle<int>() : mClipStack.back();
    }
    /// Narrows the top of the clip stack to the area (root pixels, counted
    /// from the bottom, before the backing scale) and applies it; the clip it
    /// replaced, for RestoreTopClip.
    juce::Rectangle<int> NarrowTopClip(juce::Rectangle<int> area);
    /// Puts back, and applies, the clip NarrowTopClip replaced.
    void RestoreTopClip(juce::Rectangle<int> clip);
    void ApplyTransform(const juce::AffineTransform& transform)
    {
        mTransform = mTransform.followedBy(transform);
    }
    /// Runs f on the render thread with the message manager locked, so the
    /// component tree holds still; false (f not run) while the view closes
    /// its context or when the lock was aborted. Another frame is asked for
    /// then, so a skipped frame is redrawn.
    template <class F> bool RunLocked(F&& f)
    {
        // An abort left over from an earlier closing (nobody was waiting
        // then) fails the first attempt once: try again.
        for (int attempt = 0; attempt < kLockAttempts; ++attempt)
        {
            if (mClosing.load())
                return false;
            if (!mPassLock.tryEnter())
                continue;
            struct Exit
            {
                juce::MessageManager::Lock& mLock;
                ~Exit() { mLock.exit(); }
            } exit{mPassLock};
            if (mClosing.load())
                return false;
            f();
            return true;
        }
        RequestFrame();
        return false;
    }
    /// The message thread calls this before it detaches the context: a render
    /// thread waiting for the lock gives up, and no new pass starts.
    void BeginClosing()
    {
        mClosing.store(true);
        mPassLock.abort();
    }
    void EndClosing() { mClosing.store(false); }
    void RequestFrame() const
    {
        if (mContext != nullptr)
            mContext->triggerRepaint();
    }
    /// Reads the frame buffer's (0, 0, backing size) region into the backing image (BGRA).
    void ReadBackIntoBackingImage();
};

/// "shaders/<name>/<file>" inside the resource folder that holds it; the bare
/// relative path when no folder does.
std::string ShaderFilePath(const std::string& name, const std::string& file);

} // namespace Quenmar::JuceQuenmarLib
