#include "Editor/Views/ViewComp.h"

#include "ThirdPartyLeaks.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Editor/Views/BaseView.h"
#include "Editor/Views/SoftwareOpenGL.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "graphics/QuenmarImageManager.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "Utils/WebLink.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

using namespace juce::gl;

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kErrorTitle = "Error while loading the plugin interface";
constexpr const char* kMessagePopupName = "MessagePopup";
constexpr const char* kPopupErrorPrefix = "Error on GUI loading: ";
constexpr const char* kErrorMessage =
    "Something went wrong, we strongly recommend you to reinstall the product.";
constexpr double kNanosecondsPerMicrosecond = 1000.0;
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
constexpr float kSecondsPerMicrosecond = 0.000001f;
constexpr std::int32_t kMicrosecondsPerMillisecond = 1000;
constexpr double kMillisecondsPerNanosecond = 1e-6;

std::string GLString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

float Milliseconds(std::int64_t nanoseconds)
{
    return static_cast<float>(static_cast<double>(nanoseconds) * kMillisecondsPerNanosecond);
}

} // namespace

ViewComp::ViewComp(const std::string& name)
    : SmartComponent(name), mRenderContext(std::make_unique<OpenGLRenderContext>())
{
    RegisterSignal<>("GuiWillRebuild", &mGuiWillRebuild);
    RegisterSlot<int>("SetOpenGLRendering",
                      std::function<void(int)>([this](int value) { mRenderingEnabled = value == 0; }));
    SetRenderContext(mRenderContext.get());
    mRenderContext->mRoot = this;
    SetBackgroundColour(juce::Colour(kBackgroundColour));
    setOpaque(true);
}

ViewComp::~ViewComp()
{
    *mAlive = false;
    DestroyOpenGLContext();
    // The built GUI goes while the render context still exists.
    DeleteAllSmartChildren();
    deleteAllChildren();
}

std::int64_t ViewComp::Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ViewComp::SetContent(std::vector<std::unique_ptr<SmartComponent>> children)
{
    DeleteAllSmartChildren();
    for (std::unique_ptr<SmartComponent>& child : children)
    {
        SmartComponent* added = AddSmartChild(std::move(child));
        addAndMakeVisible(added);
        added->AttachRenderContext();
        RegisterOpenGLUse(*added);
    }
    repaint();
}

void ViewComp::RegisterOpenGLUse(SmartComponent& component)
{
    // Widgets below the root's children reach the render context through
    // their ancestors; each one that draws in OpenGL marks it as used.
    for (juce::Component* child : component.getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
        {
            if (smart->IsOpenGLRendered())
                smart->RegisterOpenGLRendering();
            RegisterOpenGLUse(*smart);
        }
}

void ViewComp::SetBaseView(BaseView* baseView)
{
    mBaseView = baseView;
    if (baseView == nullptr)
        return;
    setVisible(true);
    baseView->addAndMakeVisible(this);
    setVisible(true);
    setTopLeftPosition(0, 0);
    IViewBuilder* builder = baseView->GetBuilder();
    if (builder != nullptr && !builder->GetLastErrorText().empty())
        ReportLoadingError();
    else
        baseView->SetGuiLoaded(true);
    repaint();
}

void ViewComp::ReportLoadingError()
{
    // What was built of the GUI may hold its own message popup: it tells the
    // user, and the base view draws the rest normally.
    if (auto* popup = dynamic_cast<JuceQuenmarLib::MessagePopup*>(FindChild(kMessagePopupName, true)))
    {
        mMessagePopup = popup;
        ShowLoadingErrorPopup(*popup, mBaseView->GetBuilder()->GetLastErrorText());
        mBaseView->SetGuiLoaded(true);
        return;
    }
    // Without it the toolkit's asynchronous alert box tells the user, and
    // the base view draws its error screen.
    std::weak_ptr<bool> alive = mAlive;
    juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::InfoIcon, kErrorTitle, kErrorMessage,
                                       "Reinstall", "Cancel", nullptr,
                                       juce::ModalCallbackFunction::create(
                                           [this, alive](int result)
                                           {
                                               const std::shared_ptr<bool> living = alive.lock();
                                               if (result != 0 && living && *living)
                                                   OpenResourcesPage();
                                           }));
    mBaseView->SetGuiLoaded(false);
}

void ViewComp::ShowLoadingErrorPopup(JuceQuenmarLib::MessagePopup& popup, const std::string& error)
{
    popup.SetType(JuceQuenmarLib::IMessagePopup::kError);
    const std::string text = kPopupErrorPrefix + error;
    popup.SetMessage(text);
    const std::weak_ptr<bool> alive = mAlive;
    const std::pair<const char*, std::function<bool()>> buttons[] = {
        {"Ok", [] { return true; }},
        {"Reinstall",
         [this, alive]
         {
             const std::shared_ptr<bool> living = alive.lock();
             if (living && *living)
                 OpenResourcesPage();
             return true;
         }},
    };
    for (int index = 0; index < 2; ++index)
        JuceQuenmarLib::ArmClosingButton(popup.GetButtonSlot(index), buttons[index].first,
                                         buttons[index].second);
    popup.Show();
}

void ViewComp::InitRenderContext()
{
    if (mBaseView == nullptr)
        return;
    // An earlier editor found a software renderer and gave its context up:
    // this one paints at once, without a context to give up.
    if (WasSoftwareOpenGLFound() && SoftwareOpenGLUseFromEnvironment() == SoftwareOpenGLUse::kPaintInstead)
        return;
    CreateOpenGLContext();
    mRenderContext->mRoot = this;
    mRenderContext->mContext = mOpenGLContext.get();
    mOpenGLContext->setContinuousRepainting(mOpenGLBackground != nullptr);
    mOpenGLContext->triggerRepaint();
    // The version is asked on the render thread, never by making the context
    // current here; its answer comes back to the message thread.
    std::weak_ptr<bool> alive = mAlive;
    const juce::Component::SafePointer<ViewComp> self(this);
    juce::OpenGLContext* context = mOpenGLContext.get();
    mOpenGLContext->executeOnGLThread(
        [alive, self, context](juce::OpenGLContext&)
        {
            const std::string version = GLString(GL_VERSION);
            const std::string renderer = GLString(GL_RENDERER);
            juce::MessageManager::callAsync(
                [alive, self, context, version, renderer]
                {
                    const std::shared_ptr<bool> living = alive.lock();
                    if (!living || !*living || self == nullptr || self->mOpenGLContext.get() != context)
                        return;
                    self->CheckOpenGL(version, renderer);
                });
        },
        false);
}

void ViewComp::CheckOpenGL(const std::string& version, const std::string& renderer)
{
    if (version.empty())
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "glGetString returned nullptr");
        DestroyOpenGLContext();
        return;
    }
    // A CPU rasteriser composites and swaps the whole window each frame;
    // JUCE's own painting redraws only what changed.
    if (IsSoftwareOpenGLRenderer(renderer) &&
        SoftwareOpenGLUseFromEnvironment() == SoftwareOpenGLUse::kPaintInstead)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Notice, "Software OpenGL (", renderer, "): painting without it");
        NoteSoftwareOpenGLFound();
        DestroyOpenGLContext();
        return;
    }
    const int major = version[0] - '0';
    if (major >= kMinOpenGLMajorVersion)
        mRenderContext->UpdateBackingImage();
    else
        DestroyOpenGLContext();
    QUENMAR_LOG(kGuiCategory, LogLevel::Notice, "Found OpenGl version : ", major);
    QUENMAR_LOG("timing", LogLevel::Notice, "[Images] Total Loading time : ",
                QuenmarImageManager::GetInstance().GetLoadTime() / kMicrosecondsPerMillisecond, " ms.");
}

void ViewComp::CreateOpenGLContext()
{
    DestroyOpenGLContext();
    mOpenGLContext = std::make_unique<juce::OpenGLContext>();
    mOpenGLContext->setContinuousRepainting(false);
    mOpenGLContext->setImageCacheSize(kImageCacheBytes);
    mOpenGLContext->setRenderer(this);
    // The view paints the components itself, inside its locked pass.
    mOpenGLContext->setComponentPaintingEnabled(false);
    mRenderContext->mContext = mOpenGLContext.get();
    // The base view's painting (the root view and the error screen) is
    // drawn from a texture that repaints only invalidated areas.
    BaseView* base = mBaseView;
    mRootImage = new RootImage(*this, [base](juce::Graphics& g) { base->paintEntireComponent(g, false); });
    setCachedComponentImage(mRootImage);
    ApplyPixelFormat();
    if (!mOpenGLContext->isAttached() && mBaseView != nullptr)
        AttachContextToBaseView();
    mOpenGLContext->triggerRepaint();
    // The popup that tells of a loading error is laid out again for the new context.
    if (mMessagePopup != nullptr)
        mMessagePopup->LayoutChildren();
}

void ViewComp::AttachContextToBaseView()
{
    // JUCE 7.0.5 never gives back the X visual it asks Mesa for when a context
    // attaches (one XVisualInfo with its Visuals per attachment).
    [[maybe_unused]] const Platform::ScopedThirdPartyLeaks juceVisual;
    mOpenGLContext->attachTo(*mBaseView);
}

void ViewComp::ApplyPixelFormat()
{
    if (!mOpenGLContext)
        return;
    const bool attached = mOpenGLContext->isAttached();
    juce::OpenGLPixelFormat format(kColourBits, kColourBits, kDepthBits, 1);
    format.multisamplingLevel = mMultisampling ? kMultisamplingLevel : 0;
    if (attached)
    {
        mRenderContext->BeginClosing();
        mOpenGLContext->detach();
        mRenderContext->EndClosing();
    }
    mOpenGLContext->setMultisamplingEnabled(mMultisampling);
    mOpenGLContext->setPixelFormat(format);
    if (attached && mBaseView != nullptr)
        AttachContextToBaseView();
}

void ViewComp::DestroyOpenGLContext()
{
    if (!mOpenGLContext)
        return;
    mRenderContext->BeginClosing();
    mOpenGLContext->detach();
    mRenderContext->EndClosing();
    if (mRootImage != nullptr)
    {
        setCachedComponentImage(nullptr);
        mRootImage = nullptr;
    }
    mOpenGLContext.reset();
    mRenderContext->mContext = nullptr;
    repaint();
}

void ViewComp::EmitGuiWillRebuild()
{
    GuardCallback("GuiWillRebuild", [this] { mGuiWillRebuild(); });
}

void ViewComp::SetFrameRate(int framesPerSecond)
{
    mFrameRate = std::max(1, framesPerSecond);
}

void ViewComp::SetShowRepaintZones(bool show)
{
    mShowRepaintZones = show;
    if (!show)
        repaint();
}

void ViewComp::OpenResourcesPage()
{
    if (mBaseView == nullptr || mBaseView->GetBuilder() == nullptr)
        return;
    const std::string url = mBaseView->GetBuilder()->GetResourcesUrl();
    if (!url.empty())
        OpenWebLink(url);
}

void ViewComp::SetSize(int width, int height)
{
    mRequestedHeight = height;
    mSizeRequested = true;
    const int limit = GetMaxHeight();
    const bool ownsGuard = !mResizing;
    mResizing = true;
    setBounds(getX(), getY(), width, std::min(mRequestedHeight, limit));
    if (ownsGuard)
    {
        LayoutBaseView();
        mResizing = false;
        mLastFrameTime = Now();
    }
}

int ViewComp::GetMaxHeight()
{
    const juce::Point<int> corner = getScreenPosition();
    const juce::Displays::Display* display = nullptr;
    for (const juce::Displays::Display& candidate : juce::Desktop::getInstance().getDisplays().displays)
        if (candidate.totalArea.contains(corner))
            display = &candidate;
    if (display == nullptr)
        return kNoHeightLimit;
    // X11 windows carry no frame metrics of their own: the window manager
    // decorates outside the client area.
    return display->userArea.getHeight() - getY();
}

void ViewComp::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mInitialWidth == 0.0f)
        mInitialWidth = static_cast<float>(getWidth());
    mRenderContext->UpdateBackingImage();
    if (!mResizing)
        LayoutBaseView();
}

void ViewComp::LayoutBaseView()
{
    if (mBaseView != nullptr)
        mBaseView->setBounds(0, 0, getWidth(), getHeight());
}

void ViewComp::OnScaleChanged()
{
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->LayoutChildren();
    mRenderContext->UpdateBackingImage();
}

void ViewComp::PaintOverlays(juce::Graphics& g)
{
    if (!mShowRepaintZones)
        return;
    const float hueShift = static_cast<float>(std::rand()) / 32767.0f;
    const juce::Colour colour =
        juce::Colour(0.0f, kRepaintZoneSaturation, kRepaintZoneBrightness, kRepaintZoneAlpha)
            .withRotatedHue(hueShift);
    g.setColour(colour);
    g.fillRect(g.getClipBounds());
}

bool ViewComp::GetRendererFlag() const
{
    return mBaseView == nullptr || mBaseView->GetRendererFlag();
}

void ViewComp::newOpenGLContextCreated()
{
    mRenderContext->RunLocked(
        [this]
        {
            OnOpenGLContextCreated();
            if (mRootImage != nullptr)
                mRootImage->invalidateAll();
        });
}

void ViewComp::openGLContextClosing()
{
    // Called while the message thread waits in DestroyOpenGLContext (or in
    // JUCE's own detach), so the tree holds still without the lock.
    OnOpenGLContextClosing();
    mRenderContext->ReleaseShaders();
    mGpuTimer.Release();
    if (mRootImage != nullptr)
        mRootImage->releaseResources();
    mFrameRendered = false;
}

void ViewComp::RenderOpenGLBackground()
{
    if (mOpenGLBackground != nullptr && !IsFrozen())
        mOpenGLBackground->Render(*mRenderContext);
}

void ViewComp::renderOpenGL()
{
    const std::int64_t previousStart = mLastFrameStart;
    WaitForFrameSlot();
    using Figures = Performance::RenderFrame;
    const std::int64_t start = Now();
    std::int64_t locked = start;
    mFrameFigures = Figures();
    const bool drawn = mRenderContext->RunLocked(
        [this, &locked]
        {
            locked = Now();
            RenderFrame();
        });
    Performance::IPerformanceManager* manager = mPerformanceManager.load();
    if (!drawn || manager == nullptr)
        return;
    // JUCE swaps the buffers after this returns, out of the view's sight:
    // that figure stays 0.
    mFrameFigures.mTimes[Figures::kFrameStart] =
        previousStart != 0 ? Milliseconds(start - previousStart) : 0.0f;
    mFrameFigures.mTimes[Figures::kMessageManagerLock] = Milliseconds(locked - start);
    mFrameFigures.mTimes[Figures::kFrame] = Milliseconds(Now() - start);
    manager->PushRenderFrame(mFrameFigures);
}

void ViewComp::WaitForFrameSlot()
{
    // Requests that come faster than the frame rate wait here and are drawn
    // together: JUCE's context draws one frame for all the requests made
    // before it starts.
    const std::int64_t interval = kNanosecondsPerSecond / mFrameRate.load();
    const std::int64_t due = mLastFrameStart + interval;
    std::int64_t now = Now();
    if (mLastFrameStart != 0 && now < due && !mRenderContext->mClosing.load())
    {
        std::this_thread::sleep_for(std::chrono::nanoseconds(due - now));
        now = Now();
    }
    mLastFrameStart = now;
}

void ViewComp::RenderFrame()
{
    juce::OpenGLContext* context = mOpenGLContext.get();
    if (context == nullptr)
        return;
    const float scale = static_cast<float>(context->getRenderingScale());
    const int width = juce::roundToInt(static_cast<float>(getWidth()) * scale);
    const int height = juce::roundToInt(static_cast<float>(getHeight()) * scale);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    using Figures = Performance::RenderFrame;
    mGpuTimer.Begin();
    std::int64_t mark = Now();
    RenderOpenGLBackground();
    std::int64_t openGLTime = Now() - mark;
    if (mRootImage != nullptr)
    {
        mark = Now();
        const int texture = mRootImage->Render(scale);
        mFrameFigures.mTimes[Figures::kRepaint] = Milliseconds(Now() - mark);
        mRenderContext->mCurrentShader.clear();
        if (texture >= 0)
        {
            glViewport(0, 0, width, height);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            IFilterScreen::DrawTextureGL(static_cast<unsigned>(texture), getWidth(), getHeight(), false,
                                         false);
        }
    }
    // The error screen covers the whole GUI: the OpenGL-drawn widgets stay
    // under it with the rest.
    const bool errorScreen = mBaseView != nullptr && !mBaseView->IsGuiLoaded();
    if (mRenderingEnabled && isVisible() && !IsFrozen() && !errorScreen)
    {
        mark = Now();
        RunOpenGLPass();
        openGLTime += Now() - mark;
    }
    mFrameFigures.mTimes[Figures::kRenderOpenGL] = Milliseconds(openGLTime);
    mFrameFigures.mTimes[Figures::kGpu] = mGpuTimer.End();
    ++mFramesDrawn;
}

void ViewComp::RunOpenGLPass()
{
    const std::int64_t now = Now();
    const std::int64_t last = mLastFrameTime.exchange(now);
    const auto delta =
        static_cast<std::int64_t>(static_cast<double>(now - last) / kNanosecondsPerMicrosecond);
    if (last != 0)
        mElapsedSeconds = mElapsedSeconds.load() + static_cast<float>(delta) * kSecondsPerMicrosecond;
    mRenderContext->mFrameTime = mElapsedSeconds.load();
    mRenderContext->mTransform = juce::AffineTransform();
    float displayScale = 1.0f;
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        displayScale = std::max(displayScale, static_cast<float>(display.scale));
    if (displayScale > 0.0f && displayScale != mRenderContext->mRenderScale)
        mRenderContext->mRenderScale = displayScale;
    mRenderContext->mBackingScale = static_cast<float>(mOpenGLContext->getRenderingScale());
    glClear(GL_DEPTH_BUFFER_BIT);
    juce::Rectangle<int> whole = getLocalBounds();
    mRenderContext->PushClip(whole);
    mRenderContext->ApplyClip();
    RenderOpenGLTree({0, 0});
    mRenderContext->ApplyClip();
    mRenderContext->PopClip();
    glDisable(GL_SCISSOR_TEST);
    mFrameRendered = true;
    ++mFramesRendered;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
