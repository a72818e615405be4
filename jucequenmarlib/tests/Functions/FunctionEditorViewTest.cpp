// The function editor in a real editor window drawn through OpenGL: the
// curve through the tracer shader, the points from the container's cached
// texture, the translucent rubber band and the "point" playback marker.

#include <fstream>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../DeclarativeViews/ViewsTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "Editor/Builder/UIBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Views/UIBuilderLink.h"
#include "widgets/functions/ParamDataFunctionEditor.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using JuceQuenmarLib::Testing::ParamModel;

constexpr int kPhase = 1;
constexpr int kNextSegment = 2;
constexpr int kSegments = 8;
/// The editor's place in the 600 x 300 window.
constexpr int kLeft = 100;
constexpr int kTop = 30;
const juce::Colour kCurve{0xFFFF3030u};

constexpr const char* kDescription = R"(<gui syntax_version="1">
  <components>
    <paramdata-functioneditor title="Fn" x="100" y="30" w="400" h="240" point-size="16"
        segment-handle-size="10" bg-color="0xFF000000" grid-color="0xFF404040" curve-color="0xFFFF3030"
        point-color="0xFF30FF30" unselected-fill-point-color="0xFF30FF30" feedback-type="point"
        feedback-point-size="20">
      <multiple_params param="1" title="feedback-phase"/>
      <multiple_params param="2" title="feedback-next-segment-index"/>
    </paramdata-functioneditor>
  </components>
</gui>)";

class FunctionBuilder : public UIBuilder
{
public:
    FunctionBuilder(SmartComponent* root, ParamModel& model)
        : UIBuilder(ComposedTagTable(), nullptr, root, 0), mModel(model)
    {
    }
    std::unique_ptr<IParameterController> CreateParamController(int id, IViewOwner* owner,
                                                                IViewControlled* view) override
    {
        return mModel.CreateParamController(id, owner, view);
    }
    void RetargetParamController(IParameterController&, int, IViewControlled*) override {}
    ParamModel& mModel;
};

class FunctionEditorViewTest : public ViewsTest
{
protected:
    bool BuildEditor()
    {
        const std::filesystem::path file = mResources / "gui_xml" / "main_gui.xml";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << kDescription;
        mRoot = std::make_unique<ViewComp>("JUCED_VIEW_COMP");
        mRoot->setBounds(0, 0, kWidth, kHeight);
        mUIBuilder = std::make_unique<FunctionBuilder>(mRoot.get(), mModel);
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

    static int CountNear(const juce::Image& shot, juce::Rectangle<int> area, juce::Colour colour,
                         int tolerance)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += NearColour(shot.getPixelAt(x, y), colour, tolerance) ? 1 : 0;
        return count;
    }

    ParamModel mModel;
    std::unique_ptr<FunctionBuilder> mUIBuilder;
    std::unique_ptr<UIBuilderLink> mLink;
};

TEST_F(FunctionEditorViewTest, DrawsTheCurveTheRubberBandAndThePlaybackDisc)
{
    mModel.Discrete(kNextSegment, kSegments);
    ASSERT_TRUE(BuildEditor()) << mUIBuilder->GetLastError();
    auto* editor = dynamic_cast<ParamDataFunctionEditor*>(mRoot->FindChild("Fn", true));
    ASSERT_NE(editor, nullptr);
    // The reset's point at the bottom middle, then one right above it: a saw tooth.
    editor->ResetFunction(true);
    editor->AddPointAt(200.0f, 8.0f, true);
    ASSERT_EQ(editor->GetPoints().size(), 2u);
    // The playback a quarter down the falling side, the segment that wraps to the next period.
    mModel.Change(kPhase, 0.25f);
    mModel.Change(kNextSegment, 2.0f / static_cast<float>(kSegments - 1));
    const auto disc = editor->PlaybackPosition(0);
    ASSERT_TRUE(disc.has_value());
    // Ctrl-drag over the empty top-right corner: the rubber band stays until the mouse-up.
    MouseEventSpec spec;
    spec.mX = 380.0f;
    spec.mY = 60.0f;
    spec.mMouseDownX = 300.0f;
    spec.mMouseDownY = 15.0f;
    spec.mEventComponent = editor;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier;
    editor->mouseDrag(MakeMouseEvent(spec));
    ASSERT_EQ(editor->GetRubberBand(), juce::Rectangle<int>(300, 15, 80, 45));
    ASSERT_TRUE(WaitForFrames(3));
    EXPECT_FALSE(editor->IsPathDirty()) << "the OpenGL pass built the vertex list";

    const juce::Image shot = Screenshot("function-editor-opengl.png");
    ASSERT_TRUE(shot.isValid());
    EXPECT_GT(CountNear(shot, {kLeft, kTop, 400, 240}, kCurve, 60), 300) << "the curve and its fill";
    // Half-opaque white over the black background.
    const juce::Colour band = shot.getPixelAt(kLeft + 340, kTop + 37);
    EXPECT_TRUE(NearColour(band, juce::Colour(0xFF808080u), 20)) << band.toString();
    EXPECT_TRUE(NearColour(shot.getPixelAt(kLeft + 340, kTop + 100), juce::Colours::black, 20))
        << "outside the band and above the curve";
    // The disc in the curve colour on the playback position.
    const juce::Point<int> at(kLeft + static_cast<int>(disc->x), kTop + static_cast<int>(disc->y));
    EXPECT_EQ(at.x, kLeft + 296) << "on the falling side";
    EXPECT_GT(CountNear(shot, {at.x - 6, at.y - 6, 12, 12}, kCurve, 60), 120) << at.x << "," << at.y;
    // With OpenGL live the software painting leaves the curve out (it would be drawn twice).
    const juce::Image painted = editor->createComponentSnapshot(editor->getLocalBounds(), false);
    EXPECT_EQ(CountNear(painted, painted.getBounds(), kCurve, 60), 0);
    // The points come from the container's texture.
    EXPECT_GT(CountNear(shot, {kLeft + 192, kTop, 16, 16}, juce::Colour(0xFF30FF30u), 60), 10)
        << "the peak point";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
