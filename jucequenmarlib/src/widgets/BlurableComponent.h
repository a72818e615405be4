#pragma once

#include <string>
#include <vector>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A container that can show a blurred picture of itself instead of its
/// children: while blurred it hides them and draws, in the view's OpenGL
/// pass, a snapshot of how it looked, blurred along one axis or both by the
/// "common/BlurX" and "common/BlurY" shaders. Drivers (the sliding tabbed
/// group) call the blur control on the message thread; the snapshot is taken
/// and drawn in the OpenGL pass, which holds the message manager's lock.
class BlurableComponent : public DeclarativeUI::SmartComponent
{
public:
    enum Direction : int
    {
        kNone = 0,
        kHorizontal = 1,
        kVertical = 2,
        kBoth = 3
    };

    static constexpr const char* kBlurXShader = "common/BlurX";
    static constexpr const char* kBlurYShader = "common/BlurY";
    static constexpr float kBloom = 1.0f;

    explicit BlurableComponent(const std::string& name);
    ~BlurableComponent() override;

    // ---- Blur control (message thread) --------------------------------------------------------
    /// Asks for a fresh snapshot and stops the component and its children
    /// from taking clicks, remembering how they did before.
    void BeginBlur();
    /// The direction (horizontal, vertical or both) and strength in pixels.
    /// Call BeginBlur first while no blur is active.
    void SetBlur(int direction, float size);
    /// Gives the clicks back, shows again the smart children the blur hid,
    /// no blur. Nothing when no blur was begun.
    void EndBlur();
    bool IsBlurBegun() const { return mBlurBegun; }

    /// The pass before a frame: takes a requested snapshot and hides the
    /// smart children, which the blurred picture stands for.
    void RefreshRenderCache();

    // ---- OpenGL pass ---------------------------------------------------------------------------
    void RenderInOpenGL() override;
    void OnOpenGLContextClosing() override;

    // ---- Readable state ------------------------------------------------------------------------
    int GetDirection() const { return mDirection; }
    float GetBlurSize() const { return mBlurSize; }

    /// The "blurSize" uniforms: a two-way blur halves its first pass.
    static float FirstPassBlurSize(float size) { return 0.5f * size + 1.0f; }
    static float FinalPassBlurSize(float size) { return size + 1.0f; }

private:
    void HideSmartChildren();
    void ShowHiddenSmartChildren();
    /// The first pass of a two-way blur into the pass texture.
    bool RenderFirstPass(OpenGLRenderContext& context, int width, int height);
    void ReleaseGLObjects();

    int mDirection = kNone;
    float mBlurSize = 0.0f;
    bool mSnapshotRequested = false;
    bool mBlurBegun = false;
    std::vector<juce::Component::SafePointer<juce::Component>> mHiddenChildren;
    bool mTextureLoaded = false;
    bool mSavedInterceptsClicks = true;
    bool mSavedAllowsChildClicks = true;
    juce::Image mBlurSnapshot;
    juce::OpenGLTexture mSnapshotTexture;
    unsigned mPassTexture = 0;
    unsigned mPassFrameBuffer = 0;
};

} // namespace Quenmar::JuceQuenmarLib
