// The envelope-follower view and the circular bands viewer in a real editor
// window drawn through OpenGL: the follower fed by fake streams with its
// threshold bar, and the bands outline with one band raised.

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "../Displays/FakeFeedbackStream.h"
#include "Editor/Builder/UIBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Views/UIBuilderLink.h"
#include "ViewsTestSupport.h"
#include "math/mapping/PotardMappingUtils.h"
#include "math/mapping/RangedPotardMapping.h"
#include "widgets/displays/CircularBandsViewer.h"
#include "widgets/displays/EnvFollowerVisualizer.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using JuceQuenmarLib::Testing::FakeParameterController;
using JuceQuenmarLib::Testing::FakeStream;
using JuceQuenmarLib::Testing::StreamModel;

constexpr float kRate = 200.0f;
const juce::Colour kAudio{0xFF40E0FFu};
const juce::Colour kOutput{0xFFFF4040u};
const juce::Colour kThreshold{0xFF40FF40u};
const juce::Colour kBands{0xFFFFC040u};

/// A plain value whose ranged mapping is -60..0 dB (the threshold), or 0..1 (a band).
class LevelController : public FakeParameterController
{
public:
    LevelController(int id, const float& value, float minimum)
        : FakeParameterController(id, {}), mValue(value),
          mMapping(minimum, minimum < 0.0f ? 0.0f : 1.0f, MappingTools::kMappingLinear, 1.0f)
    {
    }
    float GetValue() const override { return mValue; }
    const MappingTools::RangedPotardMapping* GetRangedMapping() const override { return &mMapping; }

private:
    const float& mValue;
    MappingTools::RangedPotardMapping mMapping;
};

class DisplayModel : public StreamModel
{
public:
    static constexpr int kThresholdId = 200;
    std::unique_ptr<IParameterController> CreateParamController(int id, IViewOwner* owner,
                                                                IViewControlled* view) override
    {
        if (id < kPlainIds)
            return StreamModel::CreateParamController(id, owner, view);
        mViews[id] = view;
        return std::make_unique<LevelController>(id, mLevels[id], id == kThresholdId ? -60.0f : 0.0f);
    }
    std::map<int, float> mLevels;
};

class DisplayBuilder : public UIBuilder
{
public:
    DisplayBuilder(SmartComponent* root, DisplayModel& model)
        : UIBuilder(ComposedTagTable(), nullptr, root, 0), mModel(model)
    {
    }
    std::unique_ptr<IParameterController> CreateParamController(int id, IViewOwner* owner,
                                                                IViewControlled* view) override
    {
        return mModel.CreateParamController(id, owner, view);
    }
    void RetargetParamController(IParameterController&, int, IViewControlled*) override {}
    DisplayModel& mModel;
};

constexpr const char* kDescription = R"(<gui syntax_version="1">
  <components>
    <env-follower-visualizer title="Follower" x="0" y="0" w="300" h="300" AudioStream0-color="FF40E0FF"
        AudioStream0-plain="1" ValStream0-color="FFFF4040" ValStream0-line-thickness="3" threshold-color="FF40FF40">
      <multiple_params param="1" title="audio-in"/>
      <multiple_params param="11" title="env-follower-out"/>
      <multiple_params param="200" title="threshold"/>
    </env-follower-visualizer>
    <circular-bands-view title="Bands" x="300" y="0" w="300" h="300" nb-bands="6" curve-color="FFFFC040">
      <multiple_params param="300" title="Band0"/><multiple_params param="301" title="Band1"/>
      <multiple_params param="302" title="Band2"/><multiple_params param="303" title="Band3"/>
      <multiple_params param="304" title="Band4"/><multiple_params param="305" title="Band5"/>
    </circular-bands-view>
  </components>
</gui>)";

class StreamDisplaysViewTest : public ViewsTest
{
protected:
    bool BuildEditor()
    {
        const std::filesystem::path file = mResources / "gui_xml" / "main_gui.xml";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << kDescription;
        mRoot = std::make_unique<ViewComp>("JUCED_VIEW_COMP");
        mRoot->setBounds(0, 0, kWidth, kHeight);
        mUIBuilder = std::make_unique<DisplayBuilder>(mRoot.get(), mModel);
        const bool loaded = mUIBuilder->BuildUI(file.string(), "", "", false, nullptr);
        mLink = std::make_unique<UIBuilderLink>(*mUIBuilder);
        mBase = std::make_unique<TestBaseView>(mLink.get(), mRoot.get(), loaded);
        mBase->setBounds(0, 0, kWidth, kHeight);
        mRoot->SetBaseView(mBase.get());
        mWindow = std::make_unique<juce::Component>("EditorWindow");
        mWindow->setOpaque(true);
        mWindow->setBounds(0, 0, kWidth, kHeight);
        mWindow->addAndMakeVisible(mBase.get());
        mWindow->addToDesktop(0);
        mWindow->setVisible(true);
        PumpMessages(200);
        mRoot->InitRenderContext();
        return loaded;
    }

    void TearDown() override
    {
        CloseEditor();
        mUIBuilder.reset();
        mLink.reset();
    }

    static int CountNear(const juce::Image& shot, juce::Rectangle<int> area, juce::Colour colour)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += NearColour(shot.getPixelAt(x, y), colour, 40) ? 1 : 0;
        return count;
    }

    DisplayModel mModel;
    std::unique_ptr<DisplayBuilder> mUIBuilder;
    std::unique_ptr<UIBuilderLink> mLink;
};

TEST_F(StreamDisplaysViewTest, TheFollowerDrawsItsThresholdBarAndTheBandsTheirOutline)
{
    FakeStream audio(kRate);
    FakeStream output(kRate);
    mModel.Bind(1, &audio);
    mModel.Bind(11, &output);
    mModel.mLevels[DisplayModel::kThresholdId] = 50.0f / 60.0f; // -10 dB: the bar at 0.316 of the height
    for (int id = 300; id < 306; ++id)
        mModel.mLevels[id] = 0.4f;
    mModel.mLevels[301] = 1.0f;
    ASSERT_TRUE(BuildEditor()) << mUIBuilder->GetLastError();
    auto* follower = dynamic_cast<EnvFollowerVisualizer*>(mRoot->FindChild("Follower", true));
    auto* bands = dynamic_cast<CircularBandsViewer*>(mRoot->FindChild("Bands", true));
    ASSERT_NE(follower, nullptr) << "the tag makes the follower view";
    ASSERT_NE(bands, nullptr) << "the tag makes the bands viewer";
    EXPECT_NEAR(follower->GetThreshold(), 0.3162f, 1e-3f);

    // Four seconds at 200 Hz: 800 samples, a loud burst then quiet, and the follower's output.
    for (int n = 0; n < 800; ++n)
    {
        const float level = n < 400 ? 0.8f : 0.2f;
        audio.mSamples.push_back(n % 2 == 0 ? level : -level);
        output.mSamples.push_back(level * 0.9f);
    }
    const juce::uint32 end = juce::Time::getMillisecondCounter() + 5000;
    while ((!audio.mSamples.empty() || !output.mSamples.empty()) && juce::Time::getMillisecondCounter() < end)
        PumpMessages(20);
    ASSERT_TRUE(audio.mSamples.empty()) << "the timer pulls the streams";
    ASSERT_TRUE(WaitForFrames(3));

    const juce::Image shot = Screenshot("env-follower-and-circular-bands.png");
    ASSERT_TRUE(shot.isValid());
    // The bar lies (300 - 2) x 0.316 = 94 units above the bottom: row 300 - 95.
    const int barRow = 300 - static_cast<int>(std::lround(follower->ThresholdBarY())) - 1;
    EXPECT_GT(CountNear(shot, {0, barRow - 1, 300, 3}, kThreshold), 250)
        << "the threshold bar across the view";
    EXPECT_EQ(CountNear(shot, {0, 0, 300, 60}, kThreshold), 0);
    EXPECT_GT(CountNear(shot, {10, 60, 280, 230}, kAudio), 1000) << "the audio envelope";
    EXPECT_GT(CountNear(shot, {0, 0, 300, 300}, kOutput), 200) << "the follower's output line";
    // The bands: brighter outline far out in the raised band's direction (y down on screen).
    const float angle = bands->GetBandAngles()[1];
    const int reach = 138; // 0.46 x 300
    const juce::Point<int> tip(450 + static_cast<int>(std::lround((reach - 4) * std::sin(angle))),
                               150 + static_cast<int>(std::lround((reach - 4) * std::cos(angle))));
    EXPECT_GT(CountNear(shot, juce::Rectangle<int>(tip.x - 8, tip.y - 8, 16, 16), kBands), 3)
        << "the outline reaches the raised band at " << tip.x << "," << tip.y;
    EXPECT_EQ(CountNear(shot, {300, 0, 40, 40}, kBands), 0) << "nothing in the corner";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
