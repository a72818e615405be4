// The blurable container in a real window drawn through OpenGL (Mesa under
// Xvfb): its children give way to a blurred picture of them along the axis
// asked for, and come back when the blur ends; and the slot view holder that
// tells a late-built view of the context once.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "ViewsTestSupport.h"
#include "widgets/BaseViewOpenGLAdapter.h"
#include "widgets/BlurableComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

const juce::Rectangle<int> kArea(40, 40, 240, 160);
/// The white block of the panel, in the panel's own pixels.
const juce::Rectangle<int> kBlock(80, 50, 80, 60);
/// Levels the screen may differ by from an exact tent average (rounding to
/// 8 bits, once more for the first pass of a two-way blur). A blur one pixel
/// wider or narrower is 5 levels away or more on the block's edges.
constexpr int kLevelTolerance = 2;

/// A white block on black: the middle row of the area crosses its left and
/// right edges, which only a horizontal blur softens, and the middle column
/// its top and bottom, which only a vertical one does.
class BlockPanel : public SmartComponent
{
public:
    BlockPanel() : SmartComponent("Block") {}
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::black);
        g.setColour(juce::Colours::white);
        g.fillRect(kBlock);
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
        auto block = std::make_unique<BlockPanel>();
        block->setBounds(0, 0, kArea.getWidth(), kArea.getHeight());
        mBlock = block.get();
        blurable->addAndMakeVisible(block.get());
        blurable->AddSmartChild(std::move(block));
        mBlurable = blurable.get();
        std::vector<std::unique_ptr<SmartComponent>> content;
        content.push_back(std::move(blurable));
        OpenEditor(std::move(content));
        ASSERT_TRUE(WaitForFrames(3)) << "no OpenGL frame was rendered";
    }

    /// The green levels on screen along the area's middle row (across) or
    /// middle column.
    static std::vector<int> Line(const juce::Image& shot, bool across)
    {
        std::vector<int> levels;
        const juce::Point<int> middle = kArea.getPosition() + kBlock.getCentre();
        const int length = across ? kArea.getWidth() : kArea.getHeight();
        for (int i = 0; i < length; ++i)
            levels.push_back(across ? shot.getPixelAt(kArea.getX() + i, middle.y).getGreen()
                                    : shot.getPixelAt(middle.x, kArea.getY() + i).getGreen());
        return levels;
    }

    /// A line as a one-axis blur of that reach draws it: each pixel the
    /// average of those within the reach either side, weighted by a tent
    /// (1 - distance / (reach + 1)), the line's ends standing for what lies
    /// beyond them. Reach 0: the line as it is.
    static std::vector<int> Blur(const std::vector<int>& line, int reach)
    {
        if (reach == 0)
            return line;
        const int last = static_cast<int>(line.size()) - 1;
        std::vector<int> blurred;
        for (int at = 0; at <= last; ++at)
        {
            double sum = 0.0;
            double weights = 0.0;
            for (int i = -reach; i <= reach; ++i)
            {
                const double weight = 1.0 - std::abs(i) / (reach + 1.0);
                sum += weight * line[static_cast<std::size_t>(std::clamp(at + i, 0, last))];
                weights += weight;
            }
            blurred.push_back(static_cast<int>(std::lround(sum / weights)));
        }
        return blurred;
    }

    /// The largest difference of level between two lines at one place.
    static int Distance(const std::vector<int>& a, const std::vector<int>& b)
    {
        int largest = 0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            largest = std::max(largest, std::abs(a[i] - b[i]));
        return largest;
    }

    /// Blurs, waits for frames drawn since and screenshots. A frame draws
    /// the whole view under the message manager's lock, so every frame
    /// counted after the change shows it; by the third, the first is on
    /// screen.
    juce::Image Blurred(int direction, float size, const std::string& file)
    {
        if (mBlurable->GetDirection() == BlurableComponent::kNone)
            mBlurable->BeginBlur();
        mBlurable->SetBlur(direction, size);
        EXPECT_TRUE(WaitForFrames(3));
        return Screenshot(file);
    }

    BlurableComponent* mBlurable = nullptr;
    SmartComponent* mBlock = nullptr;
};

TEST_F(BlurViewTest, TheBlurSoftensEdgesAlongItsAxisByItsSizeAndTheChildrenComeBack)
{
    OpenBlurEditor();
    const juce::Image sharp = Screenshot("blur-sharp.png");
    ASSERT_TRUE(sharp.isValid());
    const std::vector<int> across = Line(sharp, true);
    const std::vector<int> down = Line(sharp, false);
    for (const std::vector<int>* line : {&across, &down})
        ASSERT_TRUE(std::count(line->begin(), line->end(), 0) > 40 &&
                    std::count(line->begin(), line->end(), 255) > 40)
            << "the block is not on screen";

    // Begun without a direction: the picture is taken and the children
    // hidden, and nothing is drawn in their place.
    mBlurable->BeginBlur();
    ASSERT_TRUE(WaitForFrames(3));
    EXPECT_FALSE(mBlock->isVisible()) << "the picture stands for the children";
    const juce::Image hidden = Screenshot("blur-none.png");
    ASSERT_TRUE(hidden.isValid());
    const std::vector<int> none = Line(hidden, true);
    EXPECT_LE(*std::max_element(none.begin(), none.end()) - *std::min_element(none.begin(), none.end()),
              kLevelTolerance)
        << "something was drawn without a direction";

    // Size 12: a one-axis blur reaches 13 pixels; a two-way one reaches 7
    // across in its first pass (half the size, plus 1) and 13 down.
    const struct
    {
        int direction;
        const char* file;
        int reachAcross;
        int reachDown;
    } cases[] = {
        {BlurableComponent::kHorizontal, "blur-horizontal.png", 13, 0},
        {BlurableComponent::kVertical, "blur-vertical.png", 0, 13},
        {BlurableComponent::kBoth, "blur-both.png", 7, 13},
    };
    for (const auto& entry : cases)
    {
        const juce::Image shot = Blurred(entry.direction, 12.0f, entry.file);
        ASSERT_TRUE(shot.isValid());
        EXPECT_FALSE(mBlock->isVisible()) << entry.file;
        EXPECT_LE(Distance(Line(shot, true), Blur(across, entry.reachAcross)), kLevelTolerance) << entry.file;
        EXPECT_LE(Distance(Line(shot, false), Blur(down, entry.reachDown)), kLevelTolerance) << entry.file;
    }

    // Ended: the children draw themselves again, sharp, and no blurred
    // picture lies over them.
    mBlurable->EndBlur();
    EXPECT_TRUE(mBlock->isVisible());
    ASSERT_TRUE(WaitForFrames(3));
    const juce::Image back = Screenshot("blur-ended.png");
    ASSERT_TRUE(back.isValid());
    EXPECT_LE(Distance(Line(back, true), across), kLevelTolerance);
    EXPECT_LE(Distance(Line(back, false), down), kLevelTolerance);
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
    mBlock->setVisible(false);
    mBlurable->EndBlur();
    EXPECT_FALSE(mBlock->isVisible());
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
    {
        const juce::MessageManagerLock lock;
        mRoot->addAndMakeVisible(adapter.get());
        mRoot->AddSmartChild(std::move(adapter));
        // No frame runs while the lock is held.
        EXPECT_EQ(heard->mCreated.load(), 0) << "told before its first frame";
    }
    ASSERT_TRUE(WaitForFrames(5));
    EXPECT_EQ(heard->mCreated.load(), 1) << "told at its first frame, and once however many follow";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
