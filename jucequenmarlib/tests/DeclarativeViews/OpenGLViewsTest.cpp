// The editor in a real window drawn through OpenGL (Mesa under Xvfb): the
// software look and OpenGL-rendered panels on screen, the cached texture
// repainting only what changed, the plain look when the texture shader is
// missing, the rebuild in place and the loading-error screen.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "../Displays/FakeFeedbackStream.h"
#include "../Displays/MappedParamModel.h"
#include "DeclarativeCore/SShared.h"
#include "debug/PerformanceManagerImpl.h"
#include "ViewsTestSupport.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "widgets/StreamFeedbackTracer.h"
#include "widgets/buttons/Button.h"
#include "widgets/displays/FeedbackTracer.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

constexpr juce::uint32 kRed = 0xFFD02020;
constexpr juce::uint32 kBlue = 0xFF2040D0;
constexpr juce::uint32 kGreen = 0xFF20C040;
constexpr juce::uint32 kYellow = 0xFFE0D020;
constexpr juce::uint32 kPurple = 0xFF9030B0;

const juce::Rectangle<int> kRedArea(20, 20, 200, 100);
const juce::Rectangle<int> kGLArea(300, 20, 200, 100);
const juce::Rectangle<int> kChildArea(5, 5, 10, 10);

juce::Point<int> Centre(juce::Rectangle<int> area)
{
    return area.getCentre();
}

/// A widget that draws itself with the OpenGL helpers in the pass, and leaves
/// one OpenGL error behind for the error check to find.
class HelperDrawnPanel : public SmartComponent
{
public:
    HelperDrawnPanel() : SmartComponent("HelperDrawn") { mIsOpenGLRendered = true; }

    void RenderInOpenGL() override
    {
        using namespace juce::gl;
        const float w = static_cast<float>(getWidth());
        const float h = static_cast<float>(getHeight());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
        IFilterScreen::DrawRectangleGL({0.0f, 0.0f, w, h}, juce::Colour(kYellow));
        IFilterScreen::DrawFilledEllipseGL({w / 2.0f, h / 2.0f}, 20.0f, 20.0f, juce::Colour(kPurple));
        glEnd(); // no glBegin: GL_INVALID_OPERATION
        mErrors += IFilterScreen::CheckGLError();
        ++mDraws;
    }

    std::atomic<int> mErrors{0};
    std::atomic<int> mDraws{0};
};

/// An OpenGL-rendered panel that notes the area each painting of it may
/// touch: into its texture, that is the area the texture repaints.
class RecordingGLPanel : public OpenGLRenderedSmartComponent
{
public:
    RecordingGLPanel() : OpenGLRenderedSmartComponent("GLPanel") {}

    void paint(juce::Graphics& g) override
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mPainted = g.getClipBounds();
        }
        OpenGLRenderedSmartComponent::paint(g);
    }
    /// The area of the last painting; empty before any, or after Forget.
    juce::Rectangle<int> LastPainted() const
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return mPainted;
    }
    void Forget()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mPainted = {};
    }

private:
    mutable std::mutex mLock;
    juce::Rectangle<int> mPainted;
};

class OpenGLViewsTest : public ViewsTest
{
protected:
    /// A red software panel and a blue OpenGL-rendered panel with a green child.
    void OpenStandardEditor()
    {
        std::vector<std::unique_ptr<SmartComponent>> content;
        content.push_back(MakePanel("Red", kRedArea, juce::Colour(kRed)));
        auto gl = std::make_unique<RecordingGLPanel>();
        gl->setBounds(kGLArea);
        gl->SetBackgroundColour(juce::Colour(kBlue));
        std::unique_ptr<SmartComponent> child = MakePanel("Child", kChildArea, juce::Colour(kGreen));
        mChild = child.get();
        gl->addAndMakeVisible(child.get());
        gl->AddSmartChild(std::move(child));
        mGL = gl.get();
        mPanel = gl.get();
        content.push_back(std::move(gl));
        OpenEditor(std::move(content));
        ASSERT_TRUE(WaitForFrames(3)) << "no OpenGL frame was rendered";
    }

    juce::Point<int> ChildCentre() const { return kGLArea.getPosition() + Centre(kChildArea); }

    OpenGLRenderedSmartComponent* mGL = nullptr;
    RecordingGLPanel* mPanel = nullptr;
    SmartComponent* mChild = nullptr;
};

TEST_F(OpenGLViewsTest, SoftwarePanelsAndOpenGLRenderedPanelsAppearOnScreen)
{
    OpenStandardEditor();
    ASSERT_NE(mGL->GetCachedTexture(), nullptr);
    EXPECT_TRUE(mRoot->GetRenderContext().HasCachedProgram("common/Texture"));
    EXPECT_TRUE(mRoot->IsFrameRendered());
    EXPECT_FALSE(mBase->IsWaitingForFirstFrame());

    const juce::Image shot = Screenshot("views-opengl-editor.png");
    ASSERT_TRUE(shot.isValid());
    EXPECT_TRUE(NearColour(shot.getPixelAt(Centre(kRedArea).x, Centre(kRedArea).y), juce::Colour(kRed)));
    EXPECT_TRUE(NearColour(shot.getPixelAt(kGLArea.getCentreX(), kGLArea.getCentreY()), juce::Colour(kBlue)))
        << shot.getPixelAt(kGLArea.getCentreX(), kGLArea.getCentreY()).toDisplayString(true);
    EXPECT_TRUE(NearColour(shot.getPixelAt(ChildCentre().x, ChildCentre().y), juce::Colour(kGreen)));
    // Upright, not mirrored: the child sits at the panel's top-left corner.
    const juce::Point<int> mirrored(kGLArea.getX() + 10, kGLArea.getBottom() - 10);
    EXPECT_TRUE(NearColour(shot.getPixelAt(mirrored.x, mirrored.y), juce::Colour(kBlue)));
}

TEST_F(OpenGLViewsTest, EachRenderedFrameReachesThePerformanceManager)
{
    using Performance::RenderFrame;
    Performance::PerformanceManagerImpl manager;
    // The editor, with its render thread, goes before the manager, whatever fails.
    const juce::ScopeGuard closeFirst{[this] { CloseEditor(); }};
    OpenStandardEditor();
    mRoot->SetPerformanceManager(&manager);
    std::vector<RenderFrame> frames(Performance::IPerformanceManager::kRenderWindowSize);
    std::size_t count = 0;
    Performance::DataPointUnit unit{};
    float firstPaint = 0.0f;
    // The GPU time comes a frame late (timer queries): a few frames give it.
    const bool measured = PumpMessagesUntil(
        [&]
        {
            mRoot->GetOpenGLContext()->triggerRepaint();
            count = manager.GetRenderFrames(frames.data());
            return count >= 4 && manager.GetNamedDataPoint("First onscreen paint", unit, firstPaint);
        },
        10000);
    ASSERT_TRUE(measured) << count << " frames";
    EXPECT_EQ(unit, (Performance::DataPointUnit{'s', '\0'}));
    EXPECT_GT(firstPaint, 0.0f);
    const RenderFrame& last = frames[count - 1];
    EXPECT_GT(last.mTimes[RenderFrame::kFrame], 0.0f);
    EXPECT_GT(last.mTimes[RenderFrame::kRepaint] + last.mTimes[RenderFrame::kRenderOpenGL], 0.0f);
    EXPECT_GE(last.mTimes[RenderFrame::kFrame], last.mTimes[RenderFrame::kMessageManagerLock] +
                                                    last.mTimes[RenderFrame::kRepaint] +
                                                    last.mTimes[RenderFrame::kRenderOpenGL])
        << "the parts fit in the whole frame";
    EXPECT_GT(last.mTimes[RenderFrame::kFrameStart], 0.0f) << "time since the previous frame";
    EXPECT_GT(last.mTimes[RenderFrame::kGpu], 0.0f);
    const juce::Image shot = Screenshot("views-measured-editor.png");
    ASSERT_TRUE(shot.isValid());
    EXPECT_TRUE(NearColour(shot.getPixelAt(Centre(kRedArea).x, Centre(kRedArea).y), juce::Colour(kRed)))
        << "measuring leaves the picture alone";
    EXPECT_TRUE(NearColour(shot.getPixelAt(kGLArea.getCentreX(), kGLArea.getCentreY()), juce::Colour(kBlue)));
}

TEST_F(OpenGLViewsTest, WidgetsDrawWithTheHelpersInsideTheirOwnRectangleAndErrorsAreLogged)
{
    const juce::Rectangle<int> area(320, 160, 160, 100);
    auto panel = std::make_unique<HelperDrawnPanel>();
    panel->setBounds(area);
    HelperDrawnPanel* drawn = panel.get();
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(panel));
    OpenEditor(std::move(content));
    ASSERT_TRUE(WaitForFrames(3));
    EXPECT_TRUE(mRoot->GetRenderContext().mUsed);
    EXPECT_GT(drawn->mDraws.load(), 0);
    EXPECT_EQ(drawn->mErrors.load(), drawn->mDraws.load());
    EXPECT_TRUE(mSmartLog.HasMessage(
        "[OpenGL Error] 1282: GL_INVALID_OPERATION at widgets/filterScreen/IFilterScreen: 149"));
    const juce::Image shot = Screenshot("views-helper-drawn.png");
    ASSERT_TRUE(shot.isValid());
    EXPECT_TRUE(NearColour(shot.getPixelAt(area.getX() + 5, area.getY() + 5), juce::Colour(kYellow)));
    EXPECT_TRUE(NearColour(shot.getPixelAt(area.getCentreX(), area.getCentreY()), juce::Colour(kPurple)));
    // The scissor keeps the drawing inside the widget's rectangle.
    EXPECT_FALSE(NearColour(shot.getPixelAt(area.getX() - 3, area.getY() + 5), juce::Colour(kYellow)));
    EXPECT_FALSE(
        NearColour(shot.getPixelAt(area.getRight() + 3, area.getBottom() - 5), juce::Colour(kYellow)));
}

TEST_F(OpenGLViewsTest, AFrozenPanelKeepsItsOpenGLDrawnContentInItsSnapshot)
{
    const juce::Rectangle<int> boxArea(300, 40, 200, 160);
    const juce::Rectangle<int> drawnArea(20, 20, 160, 100);
    auto box = std::make_unique<SmartComponent>("Box");
    box->setBounds(boxArea);
    auto panel = std::make_unique<HelperDrawnPanel>();
    panel->setBounds(drawnArea);
    HelperDrawnPanel* drawn = panel.get();
    box->addAndMakeVisible(panel.get());
    box->AddSmartChild(std::move(panel));
    SmartComponent* boxRef = box.get();
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(box));
    OpenEditor(std::move(content));
    ASSERT_TRUE(WaitForFrames(3));
    ASSERT_TRUE(boxRef->HasOpenGLContent());

    boxRef->SetFrozen(true, true);
    mRoot->UpdateSnapshots();
    ASSERT_TRUE(boxRef->GetSnapshot().isValid());
    // The OpenGL layer is rendered on the render thread and composited later.
    ASSERT_TRUE(WaitForFrames(3));
    PumpMessages(200);
    const int drawsWhileFrozen = drawn->mDraws.load();
    ASSERT_TRUE(WaitForFrames(2));
    EXPECT_EQ(drawn->mDraws.load(), drawsWhileFrozen) << "a frozen ancestor keeps the pass away";
    const juce::Point<int> inside = boxArea.getPosition() + drawnArea.getPosition() + juce::Point<int>(5, 5);
    const juce::Point<int> centre = boxArea.getPosition() + drawnArea.getCentre();
    const juce::Image snapshot = boxRef->GetSnapshot();
    EXPECT_TRUE(
        NearColour(snapshot.getPixelAt(drawnArea.getX() + 5, drawnArea.getY() + 5), juce::Colour(kYellow)));
    const juce::Image shot = Screenshot("views-frozen-opengl.png");
    ASSERT_TRUE(shot.isValid());
    EXPECT_TRUE(NearColour(shot.getPixelAt(inside.x, inside.y), juce::Colour(kYellow)));
    EXPECT_TRUE(NearColour(shot.getPixelAt(centre.x, centre.y), juce::Colour(kPurple)));
}

/// A widget that draws a white square through the glow pass, and checks that
/// the curve shader compiles.
class GlowingPanel : public SmartComponent
{
public:
    static constexpr float kSigma = 4.0f;

    GlowingPanel() : SmartComponent("Glowing") { mIsOpenGLRendered = true; }

    void RenderInOpenGL() override
    {
        using namespace juce::gl;
        OpenGLRenderContext* context = FindRenderContext();
        const float w = static_cast<float>(getWidth());
        const float h = static_cast<float>(getHeight());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
        mGlow.Draw(context, {0.0f, 0.0f, w, h},
                   [w, h]
                   {
                       glMatrixMode(GL_PROJECTION);
                       glLoadIdentity();
                       glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
                       IFilterScreen::DrawRectangleGL({w / 4.0f, h / 4.0f, w / 2.0f, h / 2.0f},
                                                      juce::Colours::white);
                   });
        mSegmentsCompiled = context->SetShader("segments");
        context->SetShader(OpenGLRenderContext::kDefaultShader);
        if (mFirstBuffer == nullptr)
            mFirstBuffer = mGlow.GetFirst();
        mSameBuffer = mSameBuffer && mGlow.GetFirst() == mFirstBuffer;
        ++mDraws;
    }

    void OnOpenGLContextClosing() override
    {
        mGlow.Release();
        SmartComponent::OnOpenGLContextClosing();
    }

    IFilterScreen::GlowPass mGlow{kSigma, 1.0f};
    const juce::OpenGLFrameBuffer* mFirstBuffer = nullptr;
    std::atomic<bool> mSameBuffer{true};
    std::atomic<bool> mSegmentsCompiled{false};
    std::atomic<int> mDraws{0};
};

TEST_F(OpenGLViewsTest, TheGlowPassBlursThroughTheBlurShadersAndKeepsItsBuffers)
{
    const juce::Rectangle<int> area(200, 60, 200, 160);
    auto panel = std::make_unique<GlowingPanel>();
    panel->setBounds(area);
    GlowingPanel* glowing = panel.get();
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(panel));
    OpenEditor(std::move(content));
    ASSERT_TRUE(WaitForFrames(4));
    EXPECT_GE(glowing->mDraws.load(), 2);
    EXPECT_TRUE(mRoot->GetRenderContext().HasCachedProgram(IFilterScreen::GlowPass::kBlurX));
    EXPECT_TRUE(mRoot->GetRenderContext().HasCachedProgram(IFilterScreen::GlowPass::kBlurY));
    EXPECT_TRUE(glowing->mSegmentsCompiled.load());
    EXPECT_TRUE(glowing->mSameBuffer.load()) << "the same size reuses the frame buffers";
    EXPECT_EQ(mSmartLog.LinesWith("unavailable, drawing without it"), 0);
    const juce::Image shot = Screenshot("views-glow.png");
    ASSERT_TRUE(shot.isValid());
    // Inside: bright; just outside the square's edge: a glow, partly bright;
    // far away: the background.
    const juce::Point<int> centre = area.getCentre();
    const int edge = area.getX() + area.getWidth() / 4;
    EXPECT_GT(shot.getPixelAt(centre.x, centre.y).getBrightness(), 0.9f);
    const float halo = shot.getPixelAt(edge, centre.y).getBrightness();
    const float background = shot.getPixelAt(area.getX() + 5, area.getY() + 5).getBrightness();
    EXPECT_GT(halo, 0.25f);
    EXPECT_LT(halo, 0.9f);
    EXPECT_GT(shot.getPixelAt(edge - 3, centre.y).getBrightness(), background + 0.01f);
    EXPECT_LT(background, 0.25f);
}

TEST_F(OpenGLViewsTest, TheCachedTextureRepaintsOnlyWhatWasInvalidated)
{
    OpenStandardEditor();
    ComponentTextureCache* cache = mGL->GetCachedTexture();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(mPanel->LastPainted(), mGL->getLocalBounds());

    mChild->SetBackgroundColour(juce::Colour(kYellow));
    mChild->repaint();
    ASSERT_TRUE(WaitForFrames(2));
    EXPECT_EQ(mPanel->LastPainted(), kChildArea);
    EXPECT_TRUE(cache->GetInvalidArea().isEmpty());
    juce::Image shot = Screenshot("views-texture-repainted.png");
    ASSERT_TRUE(shot.isValid());
    EXPECT_TRUE(NearColour(shot.getPixelAt(ChildCentre().x, ChildCentre().y), juce::Colour(kYellow)));
    EXPECT_TRUE(NearColour(shot.getPixelAt(kGLArea.getCentreX(), kGLArea.getCentreY()), juce::Colour(kBlue)));

    // A resize makes a new frame buffer of the new size, painted whole.
    mGL->setSize(150, 60);
    ASSERT_TRUE(WaitForFrames(2));
    ASSERT_NE(cache->GetFrameBuffer(), nullptr);
    EXPECT_EQ(cache->GetFrameBuffer()->getWidth(), 150);
    EXPECT_EQ(mPanel->LastPainted(), juce::Rectangle<int>(0, 0, 150, 60));
    shot = Screenshot("views-texture-resized.png");
    ASSERT_TRUE(shot.isValid());
    // Where the panel no longer reaches, the root's background shows again.
    EXPECT_FALSE(
        NearColour(shot.getPixelAt(kGLArea.getRight() - 5, kGLArea.getBottom() - 5), juce::Colour(kBlue)));
    EXPECT_TRUE(NearColour(shot.getPixelAt(kGLArea.getX() + 100, kGLArea.getY() + 40), juce::Colour(kBlue)));
}

TEST_F(OpenGLViewsTest, TheFrameBufferFollowsTheRenderScaleTruncated)
{
    OpenStandardEditor();
    mGL->setSize(101, 40);
    ASSERT_TRUE(WaitForFrames(2));
    std::atomic<bool> done{false};
    std::atomic<int> width{0};
    std::atomic<int> height{0};
    OpenGLRenderContext& context = mRoot->GetRenderContext();
    ComponentTextureCache* cache = mGL->GetCachedTexture();
    ASSERT_NE(cache, nullptr);
    mRoot->GetOpenGLContext()->executeOnGLThread(
        [&](juce::OpenGLContext& gl)
        {
            context.RunLocked(
                [&]
                {
                    if (cache->EnsureFrameBuffer(1.5f, gl))
                    {
                        width = cache->GetFrameBuffer()->getWidth();
                        height = cache->GetFrameBuffer()->getHeight();
                    }
                });
            done = true;
        },
        false);
    const juce::uint32 end = juce::Time::getMillisecondCounter() + 5000;
    while (!done && juce::Time::getMillisecondCounter() < end)
        PumpMessages(10);
    ASSERT_TRUE(done.load());
    EXPECT_EQ(width.load(), 151);
    EXPECT_EQ(height.load(), 60);
}

TEST_F(OpenGLViewsTest, AtRenderScaleTwoAChildsRepaintRedrawsOnlyItsPixelsCountedFromTheTop)
{
    OpenStandardEditor();
    ComponentTextureCache* cache = mGL->GetCachedTexture();
    ASSERT_NE(cache, nullptr);
    OpenGLRenderContext& context = mRoot->GetRenderContext();
    std::atomic<bool> done{false};
    bool rendered = false;
    juce::Rectangle<int> invalid;
    juce::Rectangle<int> painted;
    // Texture pixels by column and row from the top; the child covers (10, 10, 20, 20) at scale 2.
    const std::vector<juce::Point<int>> probes = {{20, 20}, {10, 10}, {29, 29}, {9, 20},
                                                  {30, 20}, {20, 9},  {20, 30}, {20, 180}};
    std::vector<juce::Colour> seen(probes.size());
    mRoot->GetOpenGLContext()->executeOnGLThread(
        [&](juce::OpenGLContext&)
        {
            using namespace juce::gl;
            context.RunLocked(
                [&]
                {
                    // The first frame at this scale paints everything; then only the child changes.
                    if (cache->Render(2.0f) < 0)
                        return;
                    mChild->SetBackgroundColour(juce::Colour(kYellow));
                    mChild->repaint();
                    invalid = cache->GetInvalidArea().getBounds();
                    mPanel->Forget();
                    if (cache->Render(2.0f) < 0)
                        return;
                    rendered = true;
                    painted = mPanel->LastPainted();
                    const juce::OpenGLFrameBuffer& buffer = *cache->GetFrameBuffer();
                    GLint previous = 0;
                    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
                    glBindFramebuffer(GL_FRAMEBUFFER, buffer.getFrameBufferID());
                    glPixelStorei(GL_PACK_ALIGNMENT, 4);
                    for (std::size_t i = 0; i < probes.size(); ++i)
                    {
                        juce::PixelARGB pixel;
                        glReadPixels(probes[i].x, buffer.getHeight() - 1 - probes[i].y, 1, 1, GL_BGRA,
                                     GL_UNSIGNED_BYTE, &pixel);
                        seen[i] = juce::Colour(pixel);
                    }
                    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
                });
            done = true;
        },
        false);
    const juce::uint32 end = juce::Time::getMillisecondCounter() + 5000;
    while (!done && juce::Time::getMillisecondCounter() < end)
        PumpMessages(10);
    ASSERT_TRUE(done.load());
    ASSERT_TRUE(rendered) << "no frame buffer at scale 2";
    EXPECT_EQ(invalid, kChildArea) << "in the panel's own coordinates";
    EXPECT_EQ(painted, kChildArea) << "the painting is clipped to the scaled area";
    for (std::size_t i = 0; i < probes.size(); ++i)
    {
        const bool inside = juce::Rectangle<int>(10, 10, 20, 20).contains(probes[i]);
        EXPECT_TRUE(NearColour(seen[i], juce::Colour(inside ? kYellow : kBlue)))
            << probes[i].toString() << " " << seen[i].toDisplayString(true);
    }
}

TEST_F(OpenGLViewsTest, EachFrameGivesTheComponentsTheLargestDisplayScale)
{
    OpenStandardEditor();
    float displayScale = 1.0f;
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        displayScale = std::max(displayScale, static_cast<float>(display.scale));
    mRoot->GetRenderContext().mRenderScale = displayScale + 1.0f;
    ASSERT_TRUE(WaitForFrames(2));
    EXPECT_FLOAT_EQ(mChild->GetRenderScale(), displayScale);
}

/// The root view without an OpenGL context: no frame puts the display's scale
/// (1 under Xvfb) back, so a case sets it as a frame on a denser display would.
class RootViewScaleTest : public ViewsTest
{
};

TEST_F(RootViewScaleTest, ComponentsUnderTheRootViewLayOutAtItsRenderScale)
{
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(MakePanel("Holder", {0, 0, 400, 200}, juce::Colour(kRed)));
    SmartComponent& holder = *content.back();
    SmartComponent& child = AddChild(holder, "DesktopScaled", {100, 40, 60, 20});
    child.SetResizeMode(SmartComponent::kResizeUsingDesktopScale);
    SmartComponent& grandchild = AddChild(child, "Drawn", {0, 0, 10, 10});
    OpenEditor(std::move(content), false);
    const struct
    {
        float mScale;
        juce::Rectangle<int> mExpected;
    } cases[] = {{1.0f, {50, 20, 30, 10}}, {2.0f, {100, 40, 60, 20}}, {1.0f, {50, 20, 30, 10}}};
    int width = 400;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "render scale " << c.mScale);
        mRoot->GetRenderContext().mRenderScale = c.mScale;
        holder.setSize(++width, 200); // a resize re-applies the recorded layouts
        EXPECT_FLOAT_EQ(grandchild.GetRenderScale(), c.mScale);
        EXPECT_EQ(child.getBounds(), c.mExpected);
    }
}

TEST_F(OpenGLViewsTest, TheRootViewKeepsItsHeightOnTheScreen)
{
    OpenStandardEditor();
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE(display, nullptr);
    mRoot->SetSize(kWidth, 5000);
    EXPECT_EQ(mRoot->getHeight(), display->userArea.getHeight() - mRoot->getY());
    EXPECT_EQ(mBase->getHeight(), mRoot->getHeight()) << "the editor follows the root view";
    mRoot->SetSize(kWidth, kHeight);
    EXPECT_EQ(mRoot->getHeight(), kHeight);
    EXPECT_EQ(mBase->getBounds(), juce::Rectangle<int>(0, 0, kWidth, kHeight));
}

TEST_F(OpenGLViewsTest, ClosingAndReopeningTheContextGivesAFreshTexture)
{
    OpenStandardEditor();
    mRoot->DestroyOpenGLContext();
    EXPECT_EQ(mGL->GetCachedTexture(), nullptr);
    EXPECT_FALSE(mRoot->IsFrameRendered());
    // Software drawing meanwhile: the panel paints through JUCE.
    const juce::Image soft = mBase->createComponentSnapshot(mBase->getLocalBounds());
    EXPECT_TRUE(NearColour(soft.getPixelAt(kGLArea.getCentreX(), kGLArea.getCentreY()), juce::Colour(kBlue)));
    mPanel->Forget();
    mRoot->InitRenderContext();
    ASSERT_TRUE(WaitForFrames(3));
    ASSERT_NE(mGL->GetCachedTexture(), nullptr);
    EXPECT_EQ(mPanel->LastPainted(), mGL->getLocalBounds()) << "the fresh texture is painted whole";
}

TEST_F(OpenGLViewsTest, TheCachedTextureIsDrawnThroughTheTextureShader)
{
    // A texture shader of the test's own that swaps red and blue: the panel's
    // colour on the screen tells that its texture went through the shader.
    std::ofstream(mResources / "shaders" / "common" / "Texture" / "fragment.glsl", std::ios::trunc)
        << "#version 120\n"
           "uniform sampler2D texture0;\n"
           "varying vec2 vTexCoord;\n"
           "varying vec4 vColour;\n"
           "void main() { gl_FragColor = texture2D(texture0, vTexCoord).bgra; }\n";
    OpenStandardEditor();
    const juce::Image shot = Screenshot("views-texture-shader.png");
    ASSERT_TRUE(shot.isValid());
    const juce::Colour blue(kBlue);
    const juce::Colour swapped(blue.getBlue(), blue.getGreen(), blue.getRed());
    EXPECT_TRUE(NearColour(shot.getPixelAt(kGLArea.getCentreX(), kGLArea.getCentreY()), swapped));
    EXPECT_TRUE(NearColour(shot.getPixelAt(Centre(kRedArea).x, Centre(kRedArea).y), juce::Colour(kRed)))
        << "a software panel does not go through it";
}

TEST_F(OpenGLViewsTest, AMissingTextureShaderIsLoggedOnceAndThePanelKeepsItsLook)
{
    std::filesystem::remove_all(mResources / "shaders" / "common" / "Texture");
    OpenStandardEditor();
    ASSERT_TRUE(WaitForFrames(3));
    EXPECT_FALSE(mRoot->GetRenderContext().HasCachedProgram("common/Texture"));
    EXPECT_EQ(mSmartLog.LinesWith("Shader common/Texture unavailable, drawing without it: file "), 1);
    const juce::Image shot = Screenshot("views-missing-shader.png");
    ASSERT_TRUE(shot.isValid());
    EXPECT_TRUE(NearColour(shot.getPixelAt(kGLArea.getCentreX(), kGLArea.getCentreY()), juce::Colour(kBlue)));
    EXPECT_TRUE(NearColour(shot.getPixelAt(ChildCentre().x, ChildCentre().y), juce::Colour(kGreen)));
}

TEST_F(OpenGLViewsTest, ARebuildReplacesTheGuiInPlaceOnceForRequestsInQuickSuccession)
{
    OpenStandardEditor();
    SignalSlotEntry entry;
    ASSERT_TRUE(mRoot->GetSignal("GuiWillRebuild", entry));
    int announced = 0;
    boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([&] { ++announced; });
    mBase->mOnRebuild = [this](TestBaseView& view)
    {
        auto root = std::make_unique<ViewComp>("JUCED_VIEW_COMP");
        root->setBounds(0, 0, kWidth, kHeight);
        std::vector<std::unique_ptr<SmartComponent>> content;
        content.push_back(MakePanel("Purple", kRedArea, juce::Colour(kPurple)));
        root->SetContent(std::move(content));
        view.ReplaceRootView(root.get());
        root->InitRenderContext();
        mOldRoots.push_back(std::move(mRoot));
        mRoot = std::move(root);
        return true;
    };
    mBase->RequestRebuild();
    mBase->RequestRebuild();
    mBase->RequestRebuild();
    EXPECT_EQ(announced, 3);
    ASSERT_TRUE(WaitForRebuilds(1)) << "the requested rebuild never ran";
    // The later requests restarted the one timer: no second rebuild follows.
    PumpMessages(2 * BaseView::kRebuildDelayMs);
    EXPECT_EQ(mBase->mRebuilds, 1);
    ASSERT_TRUE(WaitForFrames(3));
    EXPECT_TRUE(mBase->IsGuiLoaded());
    EXPECT_EQ(mOldRoots.front()->GetOpenGLContext(), nullptr);
    const juce::Image shot = Screenshot("views-rebuilt.png");
    ASSERT_TRUE(shot.isValid());
    EXPECT_TRUE(NearColour(shot.getPixelAt(Centre(kRedArea).x, Centre(kRedArea).y), juce::Colour(kPurple)));
    EXPECT_FALSE(
        NearColour(shot.getPixelAt(kGLArea.getCentreX(), kGLArea.getCentreY()), juce::Colour(kBlue)));
}

TEST_F(OpenGLViewsTest, ARebuildThatThrowsIsLoggedAndShowsTheLoadingErrorScreen)
{
    OpenStandardEditor();
    mBase->mOnRebuild = [](TestBaseView&) -> bool { throw std::runtime_error("description broken"); };
    mBase->RequestRebuild();
    ASSERT_TRUE(WaitForRebuilds(1)) << "the requested rebuild never ran";
    EXPECT_FALSE(mBase->IsGuiLoaded());
    EXPECT_TRUE(mSmartLog.HasMessage("GUI rebuild failed: description broken"));
    EXPECT_EQ(mBase->GetErrorText(), "description broken");
    ASSERT_TRUE(WaitForFrames(2));
    const juce::Image shot = Screenshot("views-rebuild-error.png");
    ASSERT_TRUE(shot.isValid());
    // The black box in the middle with its white outline, the rest veiled.
    const juce::Rectangle<int> box(kWidth / 4, kHeight / 4, kWidth / 2, kHeight / 2);
    EXPECT_TRUE(NearColour(shot.getPixelAt(box.getRight() - 10, box.getBottom() - 10), juce::Colours::black));
    EXPECT_TRUE(NearColour(shot.getPixelAt(box.getX(), box.getCentreY()), juce::Colours::white, 40));
    const juce::Colour veiled = shot.getPixelAt(Centre(kRedArea).x - 80, Centre(kRedArea).y - 30);
    EXPECT_LT(veiled.getRed(), 0xD0 * 3 / 4);
    EXPECT_GT(veiled.getRed(), 0x30);
    // Some white text in the box: the title and the error's own text.
    int whiteInTitle = 0;
    for (int x = box.getX() + 2; x < box.getRight() - 2; ++x)
        for (int y = box.getY() + 2; y < box.getY() + kHeight / 8; ++y)
            whiteInTitle += shot.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
    EXPECT_GT(whiteInTitle, 50);

    // A later rebuild that works removes the screen.
    mBase->mOnRebuild = [](TestBaseView&) { return true; };
    mBase->RequestRebuild();
    ASSERT_TRUE(WaitForRebuilds(2)) << "the second rebuild never ran";
    EXPECT_TRUE(mBase->IsGuiLoaded());
}

TEST_F(OpenGLViewsTest, ABuilderErrorAsksToReinstallAndShowsTheErrorScreen)
{
    mBuilder.mError = "Failed to read file main.xml";
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(MakePanel("Red", kRedArea, juce::Colour(kRed)));
    OpenEditor(std::move(content), false);
    EXPECT_FALSE(mBase->IsGuiLoaded());
    EXPECT_EQ(mBase->GetErrorText(), "Failed to read file main.xml");
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
    // Software painting shows the same error screen: the box is black.
    const juce::Image soft = mBase->createComponentSnapshot(mBase->getLocalBounds());
    EXPECT_TRUE(NearColour(soft.getPixelAt(kWidth / 2, kHeight * 3 / 4 - 10), juce::Colours::black));
}

// A GUI whose build failed but which holds its own message popup: the popup
// tells of the error with Ok and Reinstall, no alert box opens, and the
// editor draws normally.
TEST_F(OpenGLViewsTest, ABuilderErrorShowsTheGuisOwnPopupWhenItHasOne)
{
    mBuilder.mError = "Failed to read file main.xml";
    /// Counts its layouts.
    struct CountingPopup : MessagePopup
    {
        using MessagePopup::MessagePopup;
        void LayoutChildren() override
        {
            ++mLayouts;
            MessagePopup::LayoutChildren();
        }
        int mLayouts = 0;
    };
    auto popup = std::make_unique<CountingPopup>("MessagePopup");
    popup->setBounds(40, 40, 300, 160);
    auto part = [&](std::unique_ptr<SmartComponent> child, juce::Rectangle<int> bounds)
    {
        child->setBounds(bounds);
        popup->addAndMakeVisible(child.get());
        popup->AddSmartChild(std::move(child));
    };
    part(std::make_unique<SmartComponent>("MessagePopup Title"), {10, 5, 280, 24});
    part(std::make_unique<SmartComponent>("MessagePopup Message"), {10, 34, 280, 30});
    part(std::make_unique<Button>("MessagePopup Buttons 1", false), {20, 120, 80, 26});
    part(std::make_unique<Button>("MessagePopup Buttons 2", false), {110, 120, 80, 26});
    // A top-level component finds its parts once it has its parent.
    auto holder = std::make_unique<SmartComponent>("Popups");
    holder->setBounds(0, 0, kWidth, kHeight);
    CountingPopup* shown = popup.get();
    holder->addChildComponent(shown);
    holder->AddSmartChild(std::move(popup));
    shown->UpdateAfterChildrenLoading();
    shown->setVisible(false);
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(MakePanel("Red", kRedArea, juce::Colour(kRed)));
    content.push_back(std::move(holder));
    OpenEditor(std::move(content), false);

    EXPECT_TRUE(mBase->IsGuiLoaded());
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->GetTitlePart()->GetText(), "Error");
    EXPECT_EQ(shown->GetMessagePart()->GetText(), "Error on GUI loading: Failed to read file main.xml");
    const char* texts[] = {"Ok", "Reinstall"};
    for (int index = 0; index < 2; ++index)
    {
        auto& slot = shown->GetButtonSlot(index);
        ASSERT_NE(slot.mButton, nullptr);
        EXPECT_EQ(slot.mButton->GetText(), texts[index]);
        EXPECT_TRUE(slot.mButton->isVisible());
        EXPECT_TRUE(slot.mCloses);
    }
    // A new OpenGL context lays the popup out again.
    const int layouts = shown->mLayouts;
    mRoot->InitRenderContext();
    EXPECT_GT(shown->mLayouts, layouts);
    // Ok closes the popup.
    shown->OnButtonClicked(shown->GetButtonSlot(0).mButton);
    EXPECT_FALSE(shown->isVisible());
}

TEST_F(OpenGLViewsTest, TheOpenGLPassCanBeSwitchedOffByItsSlot)
{
    OpenStandardEditor();
    SignalSlotEntry entry;
    ASSERT_TRUE(mRoot->GetSlot("SetOpenGLRendering", entry));
    auto& slot = boost::any_cast<std::function<void(int)>&>(entry.mValue);
    slot(1);
    EXPECT_FALSE(mRoot->IsRenderingEnabled());
    const int frames = mRoot->GetFramesRendered();
    mRoot->repaint();
    PumpMessages(300);
    EXPECT_EQ(mRoot->GetFramesRendered(), frames);
    const juce::Image shot = Screenshot("views-pass-off.png");
    ASSERT_TRUE(shot.isValid());
    // Software-painted panels are drawn either way.
    EXPECT_TRUE(NearColour(shot.getPixelAt(Centre(kRedArea).x, Centre(kRedArea).y), juce::Colour(kRed)));
    slot(0);
    EXPECT_TRUE(mRoot->IsRenderingEnabled());
    EXPECT_TRUE(WaitForFrames(1));
}

TEST_F(OpenGLViewsTest, AFrozenPanelPaintsItsSnapshotAndItsChildrenStayStill)
{
    OpenStandardEditor();
    SmartComponent* red = mRoot->FindChild("Red", false);
    ASSERT_NE(red, nullptr);
    red->SetFrozen(true, true);
    mRoot->UpdateSnapshots();
    EXPECT_FALSE(red->IsSnapshotPending());
    ASSERT_TRUE(red->GetSnapshot().isValid());
    red->SetBackgroundColour(juce::Colour(kYellow));
    red->repaint();
    ASSERT_TRUE(WaitForFrames(2));
    juce::Image shot = Screenshot("views-frozen.png");
    ASSERT_TRUE(shot.isValid());
    EXPECT_TRUE(NearColour(shot.getPixelAt(Centre(kRedArea).x, Centre(kRedArea).y), juce::Colour(kRed)));
    red->SetFrozen(false, false);
    ASSERT_TRUE(WaitForFrames(2));
    shot = Screenshot("views-thawed.png");
    ASSERT_TRUE(shot.isValid());
    EXPECT_TRUE(NearColour(shot.getPixelAt(Centre(kRedArea).x, Centre(kRedArea).y), juce::Colour(kYellow)));
}

/// The component a description names as the view's OpenGL background: it
/// covers the whole view in one colour.
class FlatBackground : public SmartComponent, public IOpenGLBackground
{
public:
    FlatBackground() : SmartComponent("Background") { mIsOpenGLRendered = true; }

    void Render(OpenGLRenderContext&) override
    {
        using namespace juce::gl;
        const juce::Colour colour(kTeal);
        glClearColor(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static constexpr juce::uint32 kTeal = 0xFF10A0A0;
};

TEST_F(OpenGLViewsTest, AFrozenRootViewKeepsItsOpenGLBackgroundUnderItsSnapshot)
{
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(MakePanel("Red", kRedArea, juce::Colour(kRed)));
    auto background = std::make_unique<FlatBackground>();
    background->setBounds(580, 0, 10, 10);
    FlatBackground* backgroundRef = background.get();
    content.push_back(std::move(background));
    OpenEditor(std::move(content));
    mRoot->SetBackgroundColour(juce::Colours::transparentBlack);
    mRoot->SetOpenGLBackground(backgroundRef);
    ASSERT_TRUE(WaitForFrames(3));

    mRoot->SetFrozen(true, true);
    mRoot->UpdateSnapshots();
    ASSERT_TRUE(mRoot->GetSnapshot().isValid());
    // The OpenGL layers are rendered on the render thread and composited later.
    ASSERT_TRUE(WaitForFrames(3));
    PumpMessages(200);
    const juce::Image snapshot = mRoot->GetSnapshot();
    const juce::Point<int> bare(kRedArea.getCentreX(), kRedArea.getBottom() + 40);
    const juce::Point<int> red = Centre(kRedArea);
    EXPECT_TRUE(NearColour(snapshot.getPixelAt(bare.x, bare.y), juce::Colour(FlatBackground::kTeal)))
        << "the background lies under the frozen view";
    EXPECT_TRUE(NearColour(snapshot.getPixelAt(red.x, red.y), juce::Colour(kRed)))
        << "the software painting lies over it";

    mRoot->SetFrozen(false, false);
    mRoot->SetOpenGLBackground(nullptr);
    ASSERT_TRUE(WaitForFrames(1));
}

/// The oscilloscope's window cases: a tracer built from its node over one
/// audio and one value stream (parameters 1 and 11), shown in the editor until
/// it has read everything waiting and drawn every column.
class StreamTracerViewsTest : public OpenGLViewsTest
{
protected:
    StreamTracerViewsTest() : mAudio(kRate), mValue(kRate) {}

    void SetRate(float rate)
    {
        mAudio.mRate = rate;
        mValue.mRate = rate;
    }

    JuceQuenmarLib::StreamFeedbackTracer* ShowTracer(std::string text, const std::string& name,
                                                     juce::Rectangle<int> area)
    {
        text.push_back('\0');
        rapidxml::xml_document<> document;
        document.parse<0>(text.data());
        mShared.SetParamControllerGenerator(&mModel);
        mModel.Bind(1, &mAudio);
        mModel.Bind(11, &mValue);
        std::unique_ptr<SmartComponent> made =
            JuceQuenmarLib::StreamFeedbackTracer::Create(*document.first_node(), name, mShared);
        auto* tracer = dynamic_cast<JuceQuenmarLib::StreamFeedbackTracer*>(made.get());
        if (tracer == nullptr)
            return nullptr;
        tracer->setBounds(area);
        std::vector<std::unique_ptr<SmartComponent>> content;
        content.push_back(std::move(made));
        OpenEditor(std::move(content));
        tracer->UpdateAfterChildrenLoading();
        const bool drawn =
            PumpMessagesUntil([&] { return mAudio.mSamples.empty() && mValue.mSamples.empty(); }) &&
            WaitForFrames(3) && PumpMessagesUntil([&] { return tracer->GetPendingColumns() == 0; }) &&
            WaitForFrames(2);
        return drawn ? tracer : nullptr;
    }

    static constexpr float kRate = 400.0f;
    JuceQuenmarLib::Testing::StreamModel mModel;
    SShared mShared;
    JuceQuenmarLib::Testing::FakeStream mAudio;
    JuceQuenmarLib::Testing::FakeStream mValue;
};

/// The oscilloscope in the OpenGL pass: a full-scale envelope of an audio
/// stream, a value stream's line above the centre and the painted grid.
TEST_F(StreamTracerViewsTest, TheStreamTracerDrawsItsEnvelopeAndLineFromTheStreams)
{
    constexpr juce::uint32 kGrey = 0xFF808080;
    const juce::Rectangle<int> area(300, 40, 200, 100);
    std::string text =
        R"(<streamfeedbacktracer bipolar="1" y-relative-padding="0" nb-seconds-shown="1" )"
        R"(nb-audio-streams="1" nb-val-streams="1" AudioStream0-color="0xFF2040D0" )"
        R"(AudioStream0-plain="1" ValStream0-color="0xFFD02020" ValStream0-line-thickness="3" )"
        R"(x-grid-lines="0.5" grid-lines-color="0xFF808080" grid-lines-thickness="2">)"
        R"(<multiple_params param="1" title="AudioStream0"/>)"
        R"(<multiple_params param="11" title="ValStream0"/></streamfeedbacktracer>)";
    // 400 samples per second over one second on 200 columns: two samples a column.
    for (int i = 0; i < 400; ++i)
        mAudio.Push(1, i % 2 == 0 ? 0.8f : -0.8f);
    mValue.Push(400, 0.5f);
    ASSERT_NE(ShowTracer(text, "Scope", area), nullptr) << "the tracer never read or drew the streams";
    const juce::Image shot = Screenshot("stream-tracer.png");
    ASSERT_TRUE(shot.isValid());
    const auto at = [&](int x, int y) { return shot.getPixelAt(area.getX() + x, area.getY() + y); };
    // The envelope spans 0.8 of the half height each side of the centre: rows 10 to 90.
    EXPECT_TRUE(NearColour(at(50, 60), juce::Colour(kBlue))) << at(50, 60).toDisplayString(true);
    EXPECT_TRUE(NearColour(at(150, 88), juce::Colour(kBlue))) << at(150, 88).toDisplayString(true);
    EXPECT_FALSE(NearColour(at(50, 5), juce::Colour(kBlue)));
    EXPECT_FALSE(NearColour(at(50, 95), juce::Colour(kBlue)));
    // The value 0.5 is a quarter of the height above the centre, over the envelope.
    EXPECT_TRUE(NearColour(at(50, 25), juce::Colour(kRed))) << at(50, 25).toDisplayString(true);
    // The grid line at half the time span, painted where no trace covers it.
    EXPECT_TRUE(NearColour(at(100, 4), juce::Colour(kGrey))) << at(100, 4).toDisplayString(true);
}

/// The unipolar look: a fading audio stream as a gradient envelope with its
/// outline, and a value stream's line with the gradient under it.
TEST_F(StreamTracerViewsTest, TheStreamTracerShadesAFadingEnvelopeAndAValueGradient)
{
    constexpr juce::uint32 kBackground = 0xFF262626;
    const juce::Rectangle<int> area(100, 60, 400, 160);
    std::string text =
        R"(<streamfeedbacktracer nb-seconds-shown="1" nb-audio-streams="1" nb-val-streams="1" )"
        R"(AudioStream0-color="0xFF2040D0" AudioStream0-line-color="0xFFE0D020" )"
        R"(ValStream0-color="0xFF20C040" ValStream0-gradient="1" ValStream0-gradient-alpha="0.5">)"
        R"(<multiple_params param="1" title="AudioStream0"/>)"
        R"(<multiple_params param="11" title="ValStream0"/></streamfeedbacktracer>)";
    // Ten samples a column. A tone fading from full scale to silence over the
    // second shown (a period of seven samples: each column holds its peak),
    // and a rising value.
    constexpr int kSamples = 4000;
    SetRate(static_cast<float>(kSamples));
    for (int i = 0; i < kSamples; ++i)
    {
        const float position = static_cast<float>(i) / static_cast<float>(kSamples);
        mAudio.Push(1, (1.0f - position) * std::sin(static_cast<float>(i) * 0.9f));
        mValue.Push(1, 0.1f + 0.3f * position);
    }
    ASSERT_NE(ShowTracer(text, "Fading", area), nullptr) << "the tracer never read or drew the streams";
    const juce::Image shot = Screenshot("stream-tracer-fading.png");
    ASSERT_TRUE(shot.isValid());
    const auto at = [&](int x, int y) { return shot.getPixelAt(area.getX() + x, area.getY() + y); };
    // Loud on the left, silent on the right: the envelope's top falls from
    // near the top edge towards the bottom.
    EXPECT_FALSE(NearColour(at(20, 40), juce::Colour(kBackground), 10)) << at(20, 40).toDisplayString(true);
    EXPECT_TRUE(NearColour(at(380, 40), juce::Colour(kBackground), 10)) << at(380, 40).toDisplayString(true);
    // The value line climbs from 0.1 to 0.4 of the usable height (144 of 160) above the bottom.
    EXPECT_TRUE(NearColour(at(390, 103), juce::Colour(kGreen), 40)) << at(390, 103).toDisplayString(true);
    EXPECT_TRUE(NearColour(at(10, 144), juce::Colour(kGreen), 40)) << at(10, 144).toDisplayString(true);
    // Under the line, the gradient: stronger at the bottom.
    const juce::Colour nearLine = at(390, 110);
    const juce::Colour nearBottom = at(390, 155);
    EXPECT_GT(nearBottom.getGreen(), nearLine.getGreen());
}

/// The data parameter's tracer in the OpenGL pass: the segment that ends on
/// the newest sample is drawn too, up to the right edge.
TEST_F(OpenGLViewsTest, TheFeedbackTracerDrawsTheSegmentToItsNewestSample)
{
    constexpr int kDataId = 5;
    const juce::Rectangle<int> area(300, 60, 200, 100);
    JuceQuenmarLib::Testing::MappedParamModel model;
    SShared shared;
    shared.SetParamControllerGenerator(&model);
    std::string text =
        R"(<feedbacktracer param="5" bipolar="1" pretty="0" feedback-color="0xFFF0F040" )"
        R"(line-thickness="3" line-thickness-relative-to-width="0" feedback-history-size="4"/>)";
    text.push_back('\0');
    rapidxml::xml_document<> document;
    document.parse<0>(text.data());
    std::unique_ptr<SmartComponent> made =
        JuceQuenmarLib::FeedbackTracer::Create(*document.first_node(), "Trace", shared);
    auto* tracer = dynamic_cast<JuceQuenmarLib::FeedbackTracer*>(made.get());
    ASSERT_NE(tracer, nullptr);
    tracer->setBounds(area);
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(made));
    OpenEditor(std::move(content));
    tracer->UpdateAfterChildrenLoading();
    // Three samples on the bottom line, then the newest on the top line: the
    // last segment climbs over the right quarter.
    const std::vector<float> samples{0.0f, 0.0f, 0.0f, 1.0f};
    auto& data = model.mStreams.mData[kDataId];
    data.resize(samples.size() * sizeof(float));
    std::memcpy(data.data(), samples.data(), data.size());
    model.mStreams.mViews[kDataId]->UpdateViewFromModel(kDataId);
    tracer->repaint();
    ASSERT_TRUE(WaitForFrames(3)) << "no OpenGL frame was rendered";
    const juce::Image shot = Screenshot("feedback-tracer-newest.png");
    ASSERT_TRUE(shot.isValid());
    const auto at = [&](int x, int y) { return shot.getPixelAt(area.getX() + x, area.getY() + y); };
    const auto lit = [&](int x, int y0, int y1)
    {
        for (int y = y0; y <= y1; ++y)
            if (at(x, y).getRed() > 150 && at(x, y).getGreen() > 150 && at(x, y).getBlue() < 120)
                return true;
        return false;
    };
    EXPECT_TRUE(lit(75, 90, 99)) << "the flat start on the bottom line";
    // Half way up the climb (x 175): row 50 from the top.
    EXPECT_TRUE(lit(175, 44, 56)) << at(175, 50).toDisplayString(true);
    EXPECT_TRUE(lit(195, 5, 20)) << "the climb reaches the newest sample at the top";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
