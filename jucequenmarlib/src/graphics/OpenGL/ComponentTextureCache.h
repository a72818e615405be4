#pragma once

#include <functional>
#include <memory>

#include <juce_opengl/juce_opengl.h>

namespace Quenmar::JuceQuenmarLib
{

/// A component's painting cached in an OpenGL frame buffer: JUCE's repaints
/// of the component (and its descendants) mark rectangles invalid on the
/// message thread; Render, on the render thread with the context current,
/// repaints only those rectangles into the texture at the given scale.
///
/// The invalid list has no lock of its own: Render runs inside the view's
/// OpenGL pass, which holds the message manager's lock, so it never overlaps
/// the message thread's repaints.
class ComponentTextureCache : public juce::CachedComponentImage
{
public:
    /// What fills the texture: by default the owner's entire painting.
    using Painter = std::function<void(juce::Graphics&)>;

    explicit ComponentTextureCache(juce::Component& owner, Painter painter = {});
    ~ComponentTextureCache() override;

    /// Nothing: the component is drawn through its texture only.
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    /// Brings the texture up to date; its id, or -1 when no context is current
    /// or the frame buffer cannot be made (the invalid areas are then kept).
    int Render(float scale);
    bool EnsureFrameBuffer(float scale, juce::OpenGLContext& context);

    const juce::RectangleList<int>& GetInvalidArea() const { return mInvalidArea; }
    const juce::OpenGLFrameBuffer* GetFrameBuffer() const { return mFrameBuffer.get(); }
    juce::Component& GetOwner() const { return mOwner; }

private:
    juce::RectangleList<int> mInvalidArea;
    juce::Component& mOwner;
    std::unique_ptr<juce::OpenGLFrameBuffer> mFrameBuffer;
    Painter mPainter;
};

} // namespace Quenmar::JuceQuenmarLib
