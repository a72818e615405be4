// The modulation manager in a real window under Xvfb: the pointer moves and
// clicks through the window's peer, as the window system delivers them, on
// the built source buttons, destination selectors and knobs.

#include <gmock/gmock.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "../SmartComponent/ServerPointer.h"
#include "ActionTestSupport.h"
#include "actions/ModulationManager.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/sliders/features/ModulationManagerDest.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using ::testing::ElementsAre;

constexpr int kSources = 2;
constexpr int kCurrentSrc = 1;
constexpr int kCurrentDest = 2;
constexpr int kFirstAmount = 1000;
constexpr int kFirstActivated = 1100;
constexpr int kKnobParam = 10;
constexpr float kNeutral = 0.5f;
constexpr float kModulating = 0.8f;
constexpr juce::uint32 kAssignedColour = 0xFFE0A020;
constexpr juce::uint32 kDefaultColour = 0xFF304050;
constexpr int kWindowWidth = 200;
const std::string kKnobLook = R"(center-color="ff606870" center-value-color="ffffffff")";
constexpr int kWindowHeight = 240;

/// The amount (or switch) of source s on destination d.
int Pair(int first, int s, int d)
{
    return first + d * kSources + s;
}

class HoverRecorder : public Slots
{
public:
    HoverRecorder()
    {
        RegisterSlot<int>("Record", std::function<void(int)>([this](int v) { mValues.push_back(v); }));
    }
    ~HoverRecorder() override { EndConnections(); }
    std::vector<int> mValues;
};

class ModulationManagerWindowTest : public ActionTest
{
protected:
    ModulationManagerWindowTest()
    {
        mModel.Add(kCurrentSrc, "CurrentSrc").names = {"None", "LFO", "Env"};
        mModel.Add(kCurrentDest, "CurrentDest").names = {"None", "Cutoff", "Reso"};
        for (int d = 0; d < 2; ++d)
        {
            mModel.Add(kKnobParam + d, "Knob" + std::to_string(d)).value = 0.3f;
            for (int s = 0; s < kSources; ++s)
            {
                mModel.Add(Pair(kFirstAmount, s, d), "Amount").value = kNeutral;
                mModel.Add(Pair(kFirstActivated, s, d), "Activated").value = 1.0f;
            }
        }
        // Source 1 modulates destination 1.
        mModel.Get(Pair(kFirstAmount, 1, 1)).value = kModulating;
        // The buttons get an opaque background: a button without one lets the pointer through.
        std::string components = "<components>";
        for (int i = 0; i < 2; ++i)
        {
            const std::string n = std::to_string(i);
            const std::string x = std::to_string(10 + i * 90);
            components += "<buttoncontrolled title=\"src" + n + "\" param=\"1\" x=\"" + x +
                          "\" y=\"10\" w=\"80\" h=\"30\" bg-color=\"0xFF505860\"/>";
            components += "<buttoncontrolled title=\"sel" + n + "\" param=\"2\" x=\"" + x +
                          "\" y=\"50\" w=\"80\" h=\"30\" bg-color=\"0xFF505860\"/>";
            components += "<softknob title=\"knob" + n + "\" param=\"" + std::to_string(kKnobParam + i) +
                          "\" type=\"modulation\" x=\"" + x + "\" y=\"90\" w=\"80\" h=\"60\" " + kKnobLook +
                          ">"
                          "<multiple_params param=\"1000\" title=\"mod-amount\"/></softknob>";
            components += "<softknob title=\"amt" + n + "\" param=\"1000\" x=\"" + x +
                          "\" y=\"160\" w=\"80\" h=\"60\" " + kKnobLook + "/>";
        }
        BuildComponents(components + "</components>");
        // Source 0 may only go to destinations of its group: destination 0.
        BuildActions(
            R"(<actions><modulationmanager title="mm" hover-on-src="1" src-color-assigned="ffe0a020" )"
            R"(src-color-default="ff304050">)"
            R"(<multiple_params param="1000" title="first-amount"/>)"
            R"(<multiple_params param="1" title="current-mod-src"/>)"
            R"(<multiple_params param="2" title="current-mod-dest"/>)"
            R"(<multiple_params param="1100" title="first-activated"/>)"
            R"(<src title="src0" amount="amt0" only-assign-to-groups="1"/>)"
            R"(<src title="src1" amount="amt1"/>)"
            R"(<dest title="knob0" select="sel0" group="1"/><dest title="knob1" select="sel1"/>)"
            "</modulationmanager></actions>");
        mManager = &ActionNamed<ModulationManager>("mm");
        mRoot->setSize(kWindowWidth, kWindowHeight);
        mRoot->setOpaque(true);
        mRoot->setTopLeftPosition(20, 20);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        mShowing = PumpMessagesUntil([this] { return mRoot->isShowing() && mRoot->getPeer() != nullptr; });
    }

    ~ModulationManagerWindowTest() override
    {
        if (mRoot != nullptr)
            mRoot->removeFromDesktop();
    }

    /// Moves the pointer to the centre of a widget through the window's peer.
    void MoveTo(const std::string& name)
    {
        SmartComponent* target = Component(name);
        ASSERT_NE(target, nullptr) << name;
        mAt = mRoot->getLocalPoint(target, target->getLocalBounds().getCentre()).toFloat();
        // The X pointer goes there too (Send): a button judges a release a
        // click only when the real pointer is over it.
        Send(0);
    }

    /// Presses and releases the left button where the pointer is.
    void Click(const std::string& name)
    {
        MoveTo(name);
        Send(juce::ModifierKeys::leftButtonModifier);
        Send(0);
        PumpMessages(20);
    }

    /// The fake model tells only the view that wrote a value; the plug-in's
    /// front end tells every view of the parameter, the manager among them.
    void Broadcast(int id) { mModel.SetFromHost(id, mModel.Get(id).value); }

    juce::Colour PixelOf(const juce::Image& image, const std::string& name)
    {
        SmartComponent* widget = Component(name);
        return image.getPixelAt(widget->getX() + 6, widget->getY() + 6);
    }

    bool Enabled(const std::string& name) { return Component(name)->isEnabled(); }
    int BoundId(const std::string& name, std::size_t entry)
    {
        return dynamic_cast<IViewControlled*>(Component(name))->GetParamIdFromIdx(entry);
    }

    void Send(int buttons)
    {
        JuceQuenmarLib::Testing::SendPeerMouse(*mRoot, mAt, juce::ModifierKeys(buttons), mTime += 30);
    }

    ModulationManager* mManager = nullptr;
    bool mShowing = false;
    juce::Point<float> mAt;
    juce::int64 mTime = 1000;
};

TEST_F(ModulationManagerWindowTest, ClicksSelectTheSourceThenTheDestinationAndHoverFollows)
{
    ASSERT_TRUE(mShowing);
    HoverRecorder hovered;
    HoverRecorder focused;
    ASSERT_TRUE(SignalConnector(*mManager, hovered).Connect("HoveredDest", "Record"));
    ASSERT_TRUE(SignalConnector(*mManager, focused).Connect("FocusedSrc", "Record"));

    // Hovering destination 1's knob reports it once the hover timer has run.
    MoveTo("knob1");
    ASSERT_TRUE(PumpMessagesUntil([&] { return !hovered.mValues.empty(); }));
    EXPECT_EQ(hovered.mValues.back(), 2);
    MoveTo("sel0");
    ASSERT_TRUE(PumpMessagesUntil([&] { return hovered.mValues.back() == 1; }));

    // A click on source 1's button selects it: the destination knobs show its amounts.
    Click("src1");
    EXPECT_FLOAT_EQ(mModel.Get(kCurrentSrc).value, 1.0f);
    Broadcast(kCurrentSrc);
    EXPECT_EQ(mManager->GetState().GetCurrentSource(), 1);
    EXPECT_THAT(focused.mValues, ::testing::Contains(2));
    const auto amountEntry = static_cast<std::size_t>(
        dynamic_cast<ModulationManagerDest*>(Component("knob0"))->GetAmountParamIndex());
    EXPECT_EQ(BoundId("knob0", amountEntry), Pair(kFirstAmount, 1, 0));
    EXPECT_EQ(BoundId("knob1", amountEntry), Pair(kFirstAmount, 1, 1));

    // A click on destination 1's selector follows: the source is cleared, the
    // per-source amounts point at destination 1, source 0 (restricted to its
    // group) is disabled there, and the source buttons show who modulates it.
    Click("sel1");
    EXPECT_FLOAT_EQ(mModel.Get(kCurrentDest).value, 1.0f);
    Broadcast(kCurrentDest);
    EXPECT_EQ(mManager->GetState().GetCurrentDestination(), 1);
    EXPECT_EQ(mManager->GetState().GetCurrentSource(), -1);
    EXPECT_FLOAT_EQ(mModel.Get(kCurrentSrc).value, 0.0f);
    // The source buttons learn of the cleared source from the front end.
    for (const char* button : {"src0", "src1"})
        dynamic_cast<IViewControlled*>(Component(button))->UpdateViewFromModel(kCurrentSrc);
    EXPECT_EQ(BoundId("amt0", 0), Pair(kFirstAmount, 0, 1));
    EXPECT_EQ(BoundId("amt1", 0), Pair(kFirstAmount, 1, 1));
    EXPECT_FALSE(Enabled("amt0"));
    EXPECT_TRUE(Enabled("amt1"));

    PumpMessages(100);
    const juce::Image picture = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
    JuceQuenmarLib::Testing::SavePng(picture, "modulation_manager_dest1.png");
    EXPECT_EQ(PixelOf(picture, "src0").getARGB(), kDefaultColour);
    EXPECT_EQ(PixelOf(picture, "src1").getARGB(), kAssignedColour);

    // Destination 0 instead: nobody modulates it, and source 0 may go there.
    Click("sel0");
    Broadcast(kCurrentDest);
    EXPECT_EQ(mManager->GetState().GetCurrentDestination(), 0);
    EXPECT_TRUE(Enabled("amt0"));
    PumpMessages(100);
    const juce::Image second = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
    JuceQuenmarLib::Testing::SavePng(second, "modulation_manager_dest0.png");
    EXPECT_EQ(PixelOf(second, "src1").getARGB(), kDefaultColour);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
