// The widgets over several parameters bound to internal parameters, whose
// ids have their top bit set and so read as negative ints, and to plug-in
// parameters: each case runs with both kinds. A change of a bound parameter
// reaches the widget, and the widget's edit reaches the parameter.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../Sliders/SliderTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/Expression.h"
#include "widgets/scales/Scales.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/JoystickPath.h"
#include "widgets/slots/DraggableSlot.h"
#include "widgets/slots/DraggableSlotContainer.h"
#include "widgets/steproll/PianoRollWithFloatParams.h"
#include "widgets/steproll/VelocityRollWithFloatParams.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::Testing::PumpMessages;

constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;

/// The kind of the bound parameters: their ids are the kind's base ORed with a number.
struct ParamKind
{
    const char* name;
    std::uint32_t base;
};
/// Names the kind in the test's description.
void PrintTo(const ParamKind& kind, std::ostream* out)
{
    *out << kind.name;
}
constexpr ParamKind kPlugIn{"PlugIn", 0u};
constexpr ParamKind kInternal{"Internal", 0x80000000u};

// Scales
constexpr int kScaleData = 10;
constexpr int kSelector = 11;
const char* const kNotes[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr int kMaskValues = 4096;
// Draggable slots
constexpr int kOrder = 20;
constexpr int kFirstPosition = 21;
constexpr int kSlots = 4;
// Expression
constexpr int kLevel = 30;
// Step rolls: two steps of one voice over eight rows
constexpr int kFirstRole = 40;
constexpr unsigned kRollSteps = 2;
constexpr int kRollVoices = 1;
constexpr int kRollRows = 8;
constexpr int kFirstVelocitySlider = 60;
// Joystick path
constexpr int kPoints = 4;
constexpr int kFirstX = 100;
constexpr int kFirstY = 104;
constexpr int kFirstSynced = 108;
constexpr int kFirstFree = 112;
constexpr int kNext = 116;
constexpr int kPosition = 117;
constexpr int kLastActive = 118;
constexpr int kEditedPoint = 119;
constexpr int kEditedX = 120;

std::vector<std::string> Numbers(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::to_string(i));
    return names;
}

std::string Param(const std::string& name, const std::string& title = {})
{
    return R"(<multiple_params param=")" + name + R"(")" +
           (title.empty() ? "" : R"( title=")" + title + R"(")") + "/>";
}

class InternalParamBindingTest : public ::testing::TestWithParam<ParamKind>
{
protected:
    ~InternalParamBindingTest() override
    {
        if (mRoot != nullptr && mRoot->isOnDesktop())
            mRoot->removeFromDesktop();
    }

    /// The id of parameter number n of the case's kind.
    static int Id(int n) { return static_cast<int>(GetParam().base | static_cast<std::uint32_t>(n)); }
    FakeParam& Add(int n, const std::string& name) { return mModel.Add(Id(n), name); }
    FakeParam& Get(int n) { return mModel.Get(Id(n)); }
    void Change(int n, float value) { mModel.SetFromHost(Id(n), value); }

    /// Builds the description's components and returns the one named name.
    template <class Widget> Widget& Build(const std::string& components, const std::string& name)
    {
        mXml = std::make_unique<SliderXml>("<components>" + components + "</components>");
        mRoot = mBuilder.BuildComponentTree(mXml->Root(), "root", 500, 420);
        for (auto& [registered, component] : mRegistry.GetComponents())
            if (auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(component))
                smart->InitAfterAllGUILoaded();
        auto* widget = dynamic_cast<Widget*>(mRoot->FindChild(name, true));
        if (widget == nullptr)
            throw std::runtime_error("no widget " + name);
        return *widget;
    }

    /// The step roll's roles, each a parameter named as its role.
    std::string AddRollRoles()
    {
        const std::vector<std::string> roles = PianoRollWithFloatParams::RoleNames(kRollSteps, kRollVoices);
        std::string params;
        for (std::size_t i = 0; i < roles.size(); ++i)
        {
            FakeParam& param = Add(kFirstRole + static_cast<int>(i), roles[i]);
            if (roles[i].rfind("Pitch", 0) == 0)
            {
                param.names = Numbers(PianoRollWithFloatParams::kNoteRange + 1);
                param.value = 1.0f;
            }
            else if (roles[i].rfind("Length", 0) == 0)
                param.names = Numbers(PianoRollWithFloatParams::kNoteRange);
            else if (roles[i] == "TrackLength")
                param.names = Numbers(static_cast<int>(kRollSteps));
            params += Param(roles[i], roles[i]);
        }
        return params;
    }
    static int RoleParam(int entry) { return kFirstRole + entry; }

    FakeParamModel mModel;
    FakeGenerator mGenerator{mModel};
    SliderRegistry mRegistry{mModel, mGenerator};
    DeclarativeUI::NodeBuilder mBuilder{mRegistry, DeclarativeUI::ComposedTagTable()};
    std::unique_ptr<SliderXml> mXml;
    std::unique_ptr<DeclarativeUI::SmartComponent> mRoot;
};

TEST_P(InternalParamBindingTest, ScalesShowTheMaskAndWriteTheClickedNote)
{
    Add(kScaleData, "ScaleData").names = Numbers(kMaskValues);
    Add(kSelector, "Selector").names = {"Major", "Dorian", "Custom"};
    Get(kSelector).value = 1.0f;
    // The mask named by the main attribute, the selector by the list after it.
    std::string xml =
        R"(<scales title="Sc" x="0" y="0" w="480" h="60" param="ScaleData">)" + Param("Selector");
    for (int note = 0; note < 12; ++note)
        xml += R"(<button title="Sc_)" + std::string(kNotes[note]) + R"(" x=")" + std::to_string(note * 40) +
               R"(" y="10" w="36" h="40"/>)";
    Scales& scales = Build<Scales>(xml + "</scales>", "Sc");
    ASSERT_TRUE(scales.HasSelector());

    const unsigned mask = 0x091; // C, E, G
    Change(kScaleData, static_cast<float>(mask) / (kMaskValues - 1));
    for (std::size_t note = 0; note < 12; ++note)
        EXPECT_EQ(scales.GetNoteButton(note)->GetToggleState(), ((mask >> note) & 1u) != 0) << note;

    ButtonBase& a = *scales.GetNoteButton(9);
    a.SetToggleState(true);
    scales.onSmartComponentClicked(&a, MouseAt(a, 5.0f, 5.0f, kLeft));
    EXPECT_NEAR(Get(kScaleData).value * (kMaskValues - 1), static_cast<float>(mask | 1u << 9), 1e-2f);
}

TEST_P(InternalParamBindingTest, DraggableSlotsFollowTheOrderAndWriteTheMovedOne)
{
    FakeParam& order = Add(kOrder, "Order");
    order.isData = true;
    order.data = {0, 1, 2, 3};
    std::string xml =
        R"(<draggable_slot_container title="Row" x="0" y="0" w="420" h="100" nb-slots="4" param="Order">)";
    for (int k = 0; k < kSlots; ++k)
    {
        Add(kFirstPosition + k, "Pos" + std::to_string(k)).names = Numbers(kSlots);
        xml += Param("Pos" + std::to_string(k));
    }
    for (int k = 0; k < kSlots; ++k)
        xml += R"(<draggable_slot title="S)" + std::to_string(k) + R"(" slot-index=")" + std::to_string(k) +
               R"(" x="0" y="0" w="100" h="100"/>)";
    auto& container = Build<DraggableSlotContainer>(xml + "</draggable_slot_container>", "Row");
    auto slot = [this](int k) -> DraggableSlot&
    { return *dynamic_cast<DraggableSlot*>(mRoot->FindChild("S" + std::to_string(k), true)); };
    auto shown = [&container]
    {
        std::string names;
        for (const DraggableSlot* shownSlot : container.GetSlots())
            names += shownSlot->getName().toStdString();
        return names;
    };

    order.data = {3, 2, 1, 0};
    Change(kOrder, 0.0f);
    EXPECT_EQ(shown(), "S3S2S1S0");
    EXPECT_FLOAT_EQ(Get(kFirstPosition + 3).value, 0.0f);
    EXPECT_FLOAT_EQ(Get(kFirstPosition).value, 1.0f);

    // Slot 0, last, taken before slot 2: the order is 3, 0, 2, 1.
    container.MoveSlot(slot(0), slot(2));
    EXPECT_EQ(shown(), "S3S0S2S1");
    EXPECT_EQ(order.data, (std::vector<std::uint8_t>{3, 0, 2, 1}));
    EXPECT_FLOAT_EQ(Get(kFirstPosition).value, 1.0f / 3.0f);
}

TEST_P(InternalParamBindingTest, AnExpressionReadsItsParameter)
{
    Add(kLevel, "Level").value = 0.1f;
    SliderXml xml(R"xml(<expression title="Twice" evaluate="a*2" type="double" a="normVal(Level)"/>)xml");
    const std::unique_ptr<Expression> expression = Expression::Create(xml.Root(), "Twice", mRegistry);
    expression->UpdateViewFromModel(DeclarativeUI::IViewControlled::kNoParam);
    EXPECT_DOUBLE_EQ(expression->GetNumbers().at("a"), 0.1f);
    Change(kLevel, 0.25f);
    EXPECT_DOUBLE_EQ(expression->GetNumbers().at("a"), 0.25);
}

TEST_P(InternalParamBindingTest, AFloatStepRollReadsItsStepsAndWritesTheClickedNote)
{
    const std::string roles = AddRollRoles();
    auto& roll = Build<PianoRollWithFloatParams>(
        R"(<pianoroll title="Roll" x="0" y="0" w="80" h="80" param-type="float" rows-count="8" )"
        R"(steps-count="2" max-steps-per-column="1">)" +
            roles + "</pianoroll>",
        "Roll");

    Get(RoleParam(roll.PitchEntry(1, 0))).value = 2.0f / PianoRollWithFloatParams::kNoteRange;
    Get(RoleParam(roll.LengthEntry(1, 0))).value = 1.0f / (PianoRollWithFloatParams::kNoteRange - 1);
    Change(RoleParam(roll.StepStateEntry(1)), 1.0f);
    EXPECT_GT(roll.GetLength(kRollRows - 1 - 2, 1), 0.0f);

    // A click on the bottom row of step 0 adds a note there.
    const juce::Point<float> cell{20.0f, 75.0f};
    roll.mouseMove(MouseAt(roll, cell.x, cell.y, 0, cell.x, cell.y));
    roll.mouseDown(MouseAt(roll, cell.x, cell.y, kLeft, cell.x, cell.y));
    roll.mouseUp(MouseAt(roll, cell.x, cell.y, kLeft, cell.x, cell.y));
    EXPECT_FLOAT_EQ(Get(RoleParam(roll.StepStateEntry(0))).value, 1.0f);
    EXPECT_FLOAT_EQ(Get(RoleParam(roll.PitchEntry(0, 0))).value, 0.0f);
}

TEST_P(InternalParamBindingTest, AVelocityRollShowsTheStepsNotesAndWritesTheTrackLength)
{
    std::string children = AddRollRoles();
    for (unsigned step = 0; step < kRollSteps; ++step)
    {
        const std::string param = "Velocity slider " + std::to_string(step);
        Add(kFirstVelocitySlider + static_cast<int>(step), param);
        children += R"(<slider title="Vel_Slider_S)" + std::to_string(step) + R"(_I0" param=")" + param +
                    R"(" type="fader" fader-size="8" x=")" + std::to_string(step * 100) +
                    R"(" y="0" w="100" h="50"/>)";
    }
    auto& roll = Build<VelocityRollWithFloatParams>(
        R"(<velocityroll title="Vel" x="0" y="0" w="200" h="100" steps-count="2" )"
        R"(max-steps-per-column="1">)" +
            children + "</velocityroll>",
        "Vel");
    ASSERT_NE(roll.GetSlider(0, 0), nullptr);
    EXPECT_FALSE(roll.GetSlider(0, 0)->isVisible());

    Get(RoleParam(roll.PitchEntry(0, 0))).value = 0.1f;
    Change(RoleParam(roll.StepStateEntry(0)), 1.0f);
    EXPECT_TRUE(roll.GetSlider(0, 0)->isVisible());

    const int trackLength =
        RoleParam(static_cast<int>(PianoRollWithFloatParams::RoleNames(kRollSteps, kRollVoices).size() - 2));
    Change(trackLength, 1.0f);
    Get(trackLength).writes.clear();
    roll.WriteModelToParams();
    EXPECT_EQ(Get(trackLength).writes, std::vector<float>{1.0f});
}

TEST_P(InternalParamBindingTest, AJoystickPathMirrorsTheEditedPointAndWritesTheAddedOne)
{
    for (int i = 0; i < kPoints; ++i)
    {
        const std::string n = std::to_string(i);
        Add(kFirstX + i, i == 0 ? "First Point X" : "X " + n).value = 0.1f * static_cast<float>(i);
        Add(kFirstY + i, i == 0 ? "First Point Y" : "Y " + n).value = 0.1f * static_cast<float>(i);
        Add(kFirstSynced + i, i == 0 ? "First Point Rate Synced" : "S " + n);
        Add(kFirstFree + i, i == 0 ? "First Point Rate UnSynced" : "F " + n);
    }
    Add(kNext, "Feedback Next Point").names = Numbers(kPoints);
    Add(kPosition, "Feedback Position In Segment");
    Add(kLastActive, "Last Active Point Index").names = Numbers(kPoints);
    Add(kEditedPoint, "Edited Point").names = Numbers(kPoints);
    Add(kEditedX, "Edited X");
    Get(kLastActive).value = 1.0f / 3.0f;
    std::string params;
    for (const char* name :
         {"First Point Y", "First Point Rate Synced", "First Point Rate UnSynced", "Feedback Next Point",
          "Feedback Position In Segment", "Last Active Point Index", "Edited Point", "Edited X"})
        params += Param(name);
    SliderXml xml(R"(<joystick-path nb-points="4" param="First Point X">)" + params + "</joystick-path>");
    const std::unique_ptr<JoystickPath> path = JoystickPath::Create(xml.Root(), "Path", mRegistry);
    ASSERT_EQ(path->RoleId(JoystickPath::kEditedX), Id(kEditedX));
    path->setBounds(0, 0, 400, 400);
    path->LayoutChildren();
    Change(kLastActive, Get(kLastActive).value);

    // The host edits point 1: the edited-point mirror follows its X.
    Change(kEditedPoint, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Get(kEditedX).value, 0.1f);
    Change(kFirstX + 1, 0.7f);
    EXPECT_FLOAT_EQ(Get(kEditedX).value, 0.7f);
    // The mirror moved from outside moves the point.
    Change(kEditedX, 0.3f);
    EXPECT_FLOAT_EQ(Get(kFirstX + 1).value, 0.3f);

    // A click in the middle adds point 2 there and edits it.
    path->mouseDown(MouseAt(*path, 200.0f, 200.0f, kLeft));
    EXPECT_EQ(path->mLastActive, 2);
    EXPECT_FLOAT_EQ(Get(kFirstX + 2).value, 0.5f);
    EXPECT_FLOAT_EQ(Get(kFirstY + 2).value, 0.5f);
    EXPECT_FLOAT_EQ(Get(kEditedPoint).value, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(Get(kEditedX).value, 0.5f);
    EXPECT_TRUE(path->mPoints[2]->isVisible());

    // In a window: the three points and their segments are drawn where the parameters put them.
    mRoot = std::make_unique<DeclarativeUI::SmartComponent>("root");
    mRoot->setSize(400, 400);
    mRoot->addAndMakeVisible(*path);
    mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    mRoot->setVisible(true);
    PumpMessages(100);
    const juce::Image shot = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
    SavePng(shot, std::string("joystick-path-") + GetParam().name + ".png");
    const int size = path->GetPointSize();
    const juce::Point<int> centre = path->mPoints[2]->getBounds().getCentre();
    EXPECT_EQ(centre, juce::Point<int>(200, 200));
    EXPECT_NE(shot.getPixelAt(centre.x, centre.y), shot.getPixelAt(size / 4, 400 - size / 4))
        << "the added point is drawn";
    mRoot->removeChildComponent(path.get());
    mRoot->removeFromDesktop();
}

INSTANTIATE_TEST_SUITE_P(Kinds, InternalParamBindingTest, ::testing::Values(kPlugIn, kInternal),
                         [](const ::testing::TestParamInfo<ParamKind>& info) { return info.param.name; });

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
