// The blurable container in a real window drawn through OpenGL (Mesa under
// Xvfb): its children give way to a blurred picture of them along the axis
// asked for, and come back when the blur ends; and the slot view holder that
// tells a late-built view of the context once.

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <gtest/gtest.h>

#include "ViewsTestSupport.h"
#include "widgets/BaseViewOpenGLAdapter.h"
#include "widgets/BlurableComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

const juce::Rectangle<int> kArea(40, 40, 240, 160);
constexpr int kStripe = 6;

/// Vertical black and white stripes, kStripe pixels each: sharp edges that a
/// horizontal blur greys and a vertical one leaves alone.
class StripedPanel : public SmartComponent
{
public:
    StripedPanel() : SmartComponent("Stripes") {}
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::black);
        g.setColour(juce::Colours::white);
        for (int x = 0; x < getWidth(); x += 2 * kStripe)
            g.fillRect(x, 0, kStripe, getHeight());
    }
};

/// Counts the announcements of the OpenGL context.
class ContextCounter : public SmartComponent
{
public:
    ContextCounter() : SmartComponent("Counter") {}
    void OnOpenGLContextCreated() override { ++mCreated; }
    std::atomic<int> mCreated{0};
};

class BlurViewTest : public ViewsTest
{
protected:
    void OpenBlurEditor()
    {
        auto blurable = std::make_unique<BlurableComponent>("Blurable");
        blurable->setBounds(kArea);
        auto stripes = std::make_unique<StripedPanel>();
        stripes->setBounds(0, 0, kArea.getWidth(), kArea.getHeight());
        mStripes = stripes.get();
        blurable->addAndMakeVisible(stripes.get());
        blurable->AddSmartChild(std::move(stripes));
        mBlurable = blurable.get();
        std::vector<std::unique_ptr<SmartComponent>> content;
        content.push_back(std::move(blurable));
        OpenEditor(std::move(content));
        ASSERT_TRUE(WaitForFrames(3)) << "no OpenGL frame was rendered";
    }

    /// The largest difference of brightness between neighbouring pixels along
    /// one row (horizontal) or column of the area's middle: 255 for sharp
    /// black and white stripes, small once blurred.
    static int Sharpness(const juce::Image& shot, bool horizontal)
    {
        int largest = 0;
        const juce::Point<int> centre = kArea.getCentre();
        for (int i = -30; i < 30; ++i)
        {
            const juce::Colour a = horizontal ? shot.getPixelAt(centre.x + i, centre.y)
                                              : shot.getPixelAt(centre.x, centre.y + i);
            const juce::Colour b = horizontal ? shot.getPixelAt(centre.x + i + 1, centre.y)
                                              : shot.getPixelAt(centre.x, centre.y + i + 1);
            largest =
                std::max(largest, std::abs(static_cast<int>(a.getGreen()) - static_cast<int>(b.getGreen())));
        }
        return largest;
    }

    /// Blurs, waits for blurred frames and screenshots.
    juce::Image Blurred(int direction, float size, const std::string& file)
    {
        if (mBlurable->GetDirection() == BlurableComponent::kNone)
            mBlurable->BeginBlur();
        mBlurable->SetBlur(direction, size);
        const int before = mBlurable->GetBlurredFrames();
        EXPECT_TRUE(PumpMessagesUntil(
            [&]
            {
                mRoot->GetOpenGLContext()->triggerRepaint();
                return mBlurable->GetBlurredFrames() >= before + 2;
            },
            10000));
        EXPECT_TRUE(WaitForFrames(2));
        return Screenshot(file);
    }

    BlurableComponent* mBlurable = nullptr;
    SmartComponent* mStripes = nullptr;
};

TEST_F(BlurViewTest, TheBlurGreysEdgesAlongItsAxisOnlyAndTheChildrenComeBack)
{
    OpenBlurEditor();
    const juce::Image sharp = Screenshot("blur-sharp.png");
    ASSERT_TRUE(sharp.isValid());
    ASSERT_GT(Sharpness(sharp, true), 200) << "the stripes are not on screen";

    const struct
    {
        int direction;
        const char* file;
        bool greysAcross;
        bool greysDown;
    } cases[] = {
        {BlurableComponent::kHorizontal, "blur-horizontal.png", true, false},
        {BlurableComponent::kVertical, "blur-vertical.png", false, false},
        {BlurableComponent::kBoth, "blur-both.png", true, false},
    };
    for (const auto& entry : cases)
    {
        const juce::Image shot = Blurred(entry.direction, 12.0f, entry.file);
        ASSERT_TRUE(shot.isValid());
        EXPECT_FALSE(mStripes->isVisible()) << "the picture stands for the children";
        // Stripes run vertically: only a blur across them softens their edges.
        const int across = Sharpness(shot, true);
        EXPECT_EQ(across < 80, entry.greysAcross) << entry.file << " " << across;
        EXPECT_LT(Sharpness(shot, false), 20) << entry.file;
        // Still the stripes' average, not a blank or dark area.
        const juce::Colour middle = shot.getPixelAt(kArea.getCentreX(), kArea.getCentreY());
        EXPECT_GT(middle.getGreen(), 40) << entry.file;
    }
    EXPECT_FLOAT_EQ(mBlurable->GetLastFirstPassSize(), 7.0f);
    EXPECT_FLOAT_EQ(mBlurable->GetLastFinalPassSize(), 13.0f);

    mBlurable->EndBlur();
    EXPECT_TRUE(mStripes->isVisible());
    const int frames = mBlurable->GetBlurredFrames();
    ASSERT_TRUE(WaitForFrames(3));
    EXPECT_EQ(mBlurable->GetBlurredFrames(), frames) << "no blur is drawn without a direction";
    const juce::Image back = Screenshot("blur-ended.png");
    ASSERT_TRUE(back.isValid());
    EXPECT_GT(Sharpness(back, true), 200);
}

TEST_F(BlurViewTest, TheBlurTakesTheClicksAwayAndGivesBackWhatItFound)
{
    OpenBlurEditor();
    const struct
    {
        bool self;
        bool children;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& entry : cases)
    {
        mBlurable->setInterceptsMouseClicks(entry.self, entry.children);
        mBlurable->BeginBlur();
        mBlurable->SetBlur(BlurableComponent::kHorizontal, 4.0f);
        bool self = true;
        bool children = true;
        mBlurable->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self);
        EXPECT_FALSE(children);
        // A second begin while blurred keeps what was saved first.
        mBlurable->BeginBlur();
        mBlurable->EndBlur();
        mBlurable->getInterceptsMouseClicks(self, children);
        EXPECT_EQ(self, entry.self);
        EXPECT_EQ(children, entry.children);
        EXPECT_EQ(mBlurable->GetDirection(), BlurableComponent::kNone);
    }
    // An end without a begin leaves a child hidden on purpose hidden.
    mStripes->setVisible(false);
    mBlurable->EndBlur();
    EXPECT_FALSE(mStripes->isVisible());
}

TEST_F(BlurViewTest, ASlotViewBuiltAfterTheContextHearsOfItOnceAtItsFirstFrame)
{
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(MakePanel("Background", {0, 0, 100, 100}, juce::Colours::grey));
    OpenEditor(std::move(content));
    ASSERT_TRUE(WaitForFrames(2));
    auto adapter = std::make_unique<BaseViewOpenGLAdapter>("Slot 1 View Comp");
    adapter->setBounds(0, 0, 200, 100);
    auto counter = std::make_unique<ContextCounter>();
    ContextCounter* heard = counter.get();
    adapter->addAndMakeVisible(counter.get());
    adapter->AddSmartChild(std::move(counter));
    BaseViewOpenGLAdapter* holder = adapter.get();
    {
        const juce::MessageManagerLock lock;
        mRoot->addAndMakeVisible(holder);
        mRoot->AddSmartChild(std::move(adapter));
    }
    EXPECT_FALSE(holder->IsContextAnnounced());
    ASSERT_TRUE(WaitForFrames(5));
    EXPECT_TRUE(holder->IsContextAnnounced());
    EXPECT_EQ(heard->mCreated.load(), 1);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
