// The window resizer buttons grow and shrink the editor's root view by their
// scaled steps, built by the real node builder under a stand-in root view.

#include <vector>

#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "DeclarativeCore/IResizableRootView.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"
#include "widgets/buttons/WindowResizerButton.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// A root view that records the sizes it is asked for and applies them
/// with a height limit, as the editor's root view does.
class RecordingRootView : public DeclarativeUI::SmartComponent, public DeclarativeUI::IResizableRootView
{
public:
    static constexpr int kHeightLimit = 900;

    RecordingRootView() : SmartComponent("root")
    {
        mContext.mRoot = this;
        SetRenderContext(&mContext);
        SetComponentScales(&mScales);
    }
    void RequestRootSize(int width, int height) override
    {
        mRequests.push_back({width, height});
        mRequested = height;
        setSize(width, std::min(height, kHeightLimit));
    }
    int GetRootWidth() const override { return getWidth(); }
    int GetRequestedHeight() const override { return mRequested; }

    void SetScale(float scale) { mScales.mComponentScale = scale; }

    std::vector<juce::Point<int>> mRequests;
    int mRequested = 0;

private:
    OpenGLRenderContext mContext;
    DeclarativeUI::ComponentScales mScales;
};

class WindowResizerTest : public ButtonFixture
{
protected:
    WindowResizerTest()
    {
        auto root = std::make_unique<RecordingRootView>();
        mView = root.get();
        mRoot = std::move(root);
        mRoot->setSize(kWidth, kHeight);
        mView->mRequested = kHeight;
    }

    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    RecordingRootView* mView = nullptr;
};

TEST_F(WindowResizerTest, TheScaledStepsGrowTheViewWhenOnAndShrinkItWhenOff)
{
    struct Case
    {
        float scale;
        int widthStep;
        int heightStep;
        int dx;
        int dy;
    };
    const Case cases[] = {
        {1.5f, 0, 300, 0, 450},
        {0.75f, 301, 301, 225, 225}, // 225.75 floored
        {1.0f, 0, 0, 0, 0},          // still asks the view to keep its size
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale);
        mView->SetScale(c.scale);
        mView->mRequests.clear();
        auto& button = Build<WindowResizerButton>(
            "<windowresizerbutton width-resize=\"" + std::to_string(c.widthStep) + "\" height-resize=\"" +
            std::to_string(c.heightStep) + "\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>");
        button.InitAfterAllGUILoaded();
        EXPECT_TRUE(mView->mRequests.empty()) << "a button built off leaves the view alone";
        EXPECT_EQ(button.GetExtraWidth(), c.dx);

        button.SetToggleState(true);
        button.SetToggleState(true);
        ASSERT_EQ(mView->mRequests.size(), 1u) << "on twice resizes once";
        EXPECT_EQ(mView->mRequests[0], juce::Point<int>(kWidth + c.dx, kHeight + c.dy));
        EXPECT_TRUE(button.IsWidening());

        button.SetToggleState(false);
        ASSERT_EQ(mView->mRequests.size(), 2u);
        EXPECT_EQ(mView->mRequests[1], juce::Point<int>(kWidth, kHeight)) << "off asks for the former size";
        EXPECT_FALSE(button.IsWidening());
    }
}

TEST_F(WindowResizerTest, OffShrinksFromTheRequestedHeightEvenWhenTheLimitCutIt)
{
    mView->SetScale(1.0f);
    auto& button =
        Build<WindowResizerButton>(R"(<windowresizerbutton height-resize="500" x="0" y="0" w="20" h="20"/>)");
    button.InitAfterAllGUILoaded();
    button.SetToggleState(true);
    EXPECT_EQ(mView->getHeight(), RecordingRootView::kHeightLimit) << "the view's limit cut the height";
    button.SetToggleState(false);
    EXPECT_EQ(mView->mRequests.back(), juce::Point<int>(kWidth, kHeight));
}

TEST_F(WindowResizerTest, ABoundButtonThatIsOnWhenTheGuiIsBuiltOpensTheLargerEditor)
{
    constexpr int kParam = 12;
    mModel.Discrete(kParam, 2, 1.0f);
    auto& button = Build<WindowResizerButtonControlled>(
        R"(<windowresizerbuttoncontrolled param="12" height-resize="200" x="0" y="0" w="20" h="20"/>)");
    EXPECT_TRUE(button.GetToggleState());
    button.InitAfterAllGUILoaded();
    ASSERT_EQ(mView->mRequests.size(), 1u);
    EXPECT_EQ(mView->mRequests[0], juce::Point<int>(kWidth, kHeight + 200));

    mModel.Change(kParam, 0.0f);
    EXPECT_FALSE(button.GetToggleState());
    ASSERT_EQ(mView->mRequests.size(), 2u) << "the parameter going off closes the area";
    EXPECT_EQ(mView->mRequests[1], juce::Point<int>(kWidth, kHeight));
}

TEST_F(WindowResizerTest, WithoutARootViewTheResizeWaitsAndRetries)
{
    mView->SetScale(1.0f);
    DeclarativeUI::SmartComponent detached("detached");
    auto& button =
        Build<WindowResizerButton>(R"(<windowresizerbutton height-resize="100" x="0" y="0" w="20" h="20"/>)");
    button.InitAfterAllGUILoaded();
    mRoot->removeChildComponent(&button);
    detached.addChildComponent(button);
    button.SetToggleState(true);
    EXPECT_TRUE(button.IsPending());
    EXPECT_TRUE(mView->mRequests.empty());

    detached.removeChildComponent(&button);
    mRoot->addChildComponent(button);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return !button.IsPending(); }, 5000));
    ASSERT_EQ(mView->mRequests.size(), 1u);
    EXPECT_EQ(mView->mRequests[0], juce::Point<int>(kWidth, kHeight + 100));
}

TEST_F(WindowResizerTest, SwitchingBackWhileTheResizeWaitsLeavesTheViewAlone)
{
    // On while no root view is reachable, then off again: the editor never
    // grew, so it must not shrink, whether the view is back before or after
    // the switch back.
    constexpr int kRetryWaitMs = 4 * IWindowResizer::kRetryMs;
    for (const bool rootBackFirst : {false, true})
    {
        SCOPED_TRACE(rootBackFirst);
        mView->SetScale(1.0f);
        mView->mRequests.clear();
        DeclarativeUI::SmartComponent detached("detached");
        auto& button = Build<WindowResizerButton>(
            R"(<windowresizerbutton height-resize="100" x="0" y="0" w="20" h="20"/>)");
        button.InitAfterAllGUILoaded();
        mRoot->removeChildComponent(&button);
        detached.addChildComponent(button);
        button.SetToggleState(true);
        ASSERT_TRUE(button.IsPending());
        if (rootBackFirst)
        {
            detached.removeChildComponent(&button);
            mRoot->addChildComponent(button);
        }
        button.SetToggleState(false);
        if (!rootBackFirst)
        {
            detached.removeChildComponent(&button);
            mRoot->addChildComponent(button);
        }
        DeclarativeUI::Testing::PumpMessagesUntil([] { return false; }, kRetryWaitMs);
        EXPECT_FALSE(button.IsPending());
        EXPECT_TRUE(mView->mRequests.empty()) << "no resize for a switch that was taken back";
    }
}

TEST_F(WindowResizerTest, StepsBeyondTheIntRangeAreRefused)
{
    EXPECT_NE(BuildError(R"(<windowresizerbutton width-resize="3000000000" x="0" y="0" w="20" h="20"/>)"),
              "");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
