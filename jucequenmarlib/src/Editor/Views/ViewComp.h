#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/IResizableRootView.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Editor/Views/GpuFrameTimer.h"
#include "DeclarativeCore/IOpenGLBackground.h"
#include "DeclarativeUI/Layout/ResolutionChangeSource.h"
#include "graphics/OpenGL/ComponentTextureCache.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"
#include "perf/IPerformanceManager.h"

namespace Quenmar::JuceQuenmarLib
{
class MessagePopup;
}

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class BaseView;

/// The root component of a built GUI. It owns the OpenGL context through
/// which the whole editor is drawn (attached to its base view), runs the
/// OpenGL pass of the widgets that draw with OpenGL, keeps its height on the
/// screen and tells the user when the GUI description failed to load.
///
/// Drawing: JUCE's own component painting is off. A frame is drawn only when
/// something asked for one (a repaint anywhere in the editor, a display's new
/// data, a running animation), at most the frame rate's number a second;
/// only an OpenGL background repaints continuously. Each frame, on the render
/// thread and with the message manager locked (so the tree holds still), the
/// view clears, lets the background draw, draws the base view's painting
/// from a texture that repaints only invalidated areas, then runs the OpenGL
/// pass over the tree. Without a context the editor paints in software.
class ViewComp : public SmartComponent,
                 public IResizableRootView,
                 public IOpenGLBackgroundHost,
                 public ResolutionChangeSource,
                 public juce::DragAndDropContainer,
                 public juce::OpenGLRenderer
{
public:
    static constexpr std::uint32_t kBackgroundColour = 0xee2a2a2a;
    static constexpr int kDefaultFrameRate = 50;
    static constexpr std::size_t kImageCacheBytes = 67108864;
    static constexpr int kNoHeightLimit = 2147483647;
    static constexpr int kMinOpenGLMajorVersion = 2;
    static constexpr int kMultisamplingLevel = 4;
    static constexpr int kDepthBits = 16;
    static constexpr int kColourBits = 8;
    static constexpr std::uint8_t kRepaintZoneAlpha = 64;
    static constexpr float kRepaintZoneSaturation = 0.7f;
    static constexpr float kRepaintZoneBrightness = 0.7f;

    explicit ViewComp(const std::string& name);
    ~ViewComp() override;

    /// Becomes the base view's child and reports a loading error.
    void SetBaseView(BaseView* baseView);
    BaseView* GetBaseView() const { return mBaseView; }
    /// Replaces the built GUI by these children (they join the render context).
    void SetContent(std::vector<std::unique_ptr<SmartComponent>> children);

    virtual void InitRenderContext();
    void CreateOpenGLContext();
    void ApplyPixelFormat();
    void AttachContextToBaseView();
    void DestroyOpenGLContext();
    juce::OpenGLContext* GetOpenGLContext() const { return mOpenGLContext.get(); }
    OpenGLRenderContext& GetRenderContext() { return *mRenderContext; }
    /// At most this many frames a second (at least 1).
    void SetFrameRate(int framesPerSecond);
    int GetFrameRate() const { return mFrameRate.load(); }
    void SetMultisampling(bool on) { mMultisampling = on; }
    void SetOpenGLBackground(IOpenGLBackground* background) override { mOpenGLBackground = background; }
    IOpenGLBackground* GetOpenGLBackground() const override { return mOpenGLBackground; }
    void SetChangingResolution(bool changing) override { mChangingResolution = changing; }
    bool IsChangingResolution() const override { return mChangingResolution; }
    void SetShowRepaintZones(bool show);
    bool GetShowRepaintZones() const { return mShowRepaintZones; }
    bool IsRenderingEnabled() const { return mRenderingEnabled.load(); }
    bool IsFrameRendered() const { return mFrameRendered.load(); }
    /// Frames drawn, and frames whose OpenGL pass ran (tests wait on them).
    int GetFramesDrawn() const { return mFramesDrawn.load(); }
    int GetFramesRendered() const { return mFramesRendered.load(); }
    /// Each rendered frame's figures go to the manager from the render
    /// thread; null stops them. The manager must outlive the OpenGL context.
    void SetPerformanceManager(Performance::IPerformanceManager* manager) { mPerformanceManager = manager; }
    void OpenResourcesPage();
    void EmitGuiWillRebuild();

    void SetSize(int width, int height) override;
    void RequestRootSize(int width, int height) override { SetSize(width, height); }
    int GetRootWidth() const override { return getWidth(); }
    int GetRequestedHeight() const override { return mSizeRequested ? mRequestedHeight : getHeight(); }
    virtual int GetMaxHeight();
    /// The height the root may take is the one its size is capped at.
    int GetDisplayHeightBelow() override { return GetMaxHeight(); }
    void LayoutChildren() override;
    virtual void LayoutBaseView();
    virtual void OnScaleChanged();
    void PaintOverlays(juce::Graphics& g) override;

    /// The renderer's query: the base view's flag, true without a base view.
    bool GetRendererFlag() const;

    // ---- juce::OpenGLRenderer (render thread) ---------------------------------------------
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;
    void RenderOpenGLBackground();

private:
    /// The base view's painting as a texture; for software painting through
    /// the base view the root paints itself live.
    class RootImage : public ComponentTextureCache
    {
    public:
        RootImage(ViewComp& root, Painter painter)
            : ComponentTextureCache(root, std::move(painter)), mRoot(root)
        {
        }
        void paint(juce::Graphics& g) override { mRoot.paintEntireComponent(g, false); }

    private:
        ViewComp& mRoot;
    };

    void ReportLoadingError();
    /// The GUI's own popup tells of a failed build, offering Ok and Reinstall.
    void ShowLoadingErrorPopup(MessagePopup& popup, const std::string& error);
    void RegisterOpenGLUse(SmartComponent& component);
    /// Keeps the context for a hardware OpenGL of the version needed.
    void CheckOpenGL(const std::string& version, const std::string& renderer);
    void RenderFrame();
    void RunOpenGLPass();
    /// Render thread: waits until a frame interval has passed since the last frame began.
    void WaitForFrameSlot();
    static std::int64_t Now();

    std::unique_ptr<juce::OpenGLContext> mOpenGLContext;
    std::atomic<bool> mRenderingEnabled{true};
    bool mMultisampling = false;
    std::atomic<int> mFrameRate{kDefaultFrameRate};
    /// When the last frame began (render thread only).
    std::int64_t mLastFrameStart = 0;
    std::atomic<bool> mFrameRendered{false};
    IOpenGLBackground* mOpenGLBackground = nullptr;
    std::atomic<std::int64_t> mLastFrameTime{0};
    std::atomic<float> mElapsedSeconds{0.0f};
    BaseView* mBaseView = nullptr;
    bool mResizing = false;
    float mInitialWidth = 0.0f;
    int mRequestedHeight = 0;
    bool mSizeRequested = false;
    bool mChangingResolution = false;
    bool mShowRepaintZones = false;
    /// The GUI's own popup that told of a loading error; it may go with the GUI.
    juce::Component::SafePointer<SmartComponent> mMessagePopup;
    VoidSignal mGuiWillRebuild;
    std::unique_ptr<OpenGLRenderContext> mRenderContext;
    std::atomic<Performance::IPerformanceManager*> mPerformanceManager{nullptr};
    /// The figures of the frame being rendered (render thread only).
    Performance::RenderFrame mFrameFigures;
    GpuFrameTimer mGpuTimer;
    RootImage* mRootImage = nullptr;
    std::atomic<int> mFramesRendered{0};
    std::atomic<int> mFramesDrawn{0};
    /// Lets the version check's answer find out whether the view still exists.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
