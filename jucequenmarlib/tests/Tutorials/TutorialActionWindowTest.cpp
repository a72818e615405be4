// The tutorial action showing its steps in the step text display of a real
// window: each step's text replaces the previous one's.

#include "Tutorials/Action/TutorialAction.h"
#include "TutorialPanels.h"
#include "Tutorials/Views/TutoFocusComponent.h"
#include "Tutorials/Views/TutoTextDisplay.h"

#include "../Actions/ActionTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeCore/SShared.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace juce
{
// JUCE's own message pump step (no header declares it; modal loops are off).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kWidth = 240;
constexpr int kHeight = 160;
const juce::Colour kBackground(0xFF101418u);

void PumpMessages(int milliseconds)
{
    const juce::uint32 end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(5);
}

class Backdrop : public juce::Component
{
public:
    void paint(juce::Graphics& g) override { g.fillAll(kBackground); }
};

class TutorialActionWindowTest : public ResourceFolderTest
{
protected:
    TutorialActionWindowTest()
    {
        mRegistry.SetSyntaxVersion(2);
        mText = "<tuto_text_display>"
                "<title font='DejaVu Sans' fontsize='24' text-color='0xFFFFD040' text-y='6'/>"
                "<body font='DejaVu Sans' fontsize='16' text-color='0xFFFFFFFF' text-y='6'/>"
                "</tuto_text_display>";
        mDocument.parse<0>(mText.data());
        std::unique_ptr<DeclarativeUI::SmartComponent> made =
            TutoTextDisplay::Create(*mDocument.first_node(), "Tutorial_TextDisplay", mRegistry);
        mDisplay.reset(dynamic_cast<TutoTextDisplay*>(made.release()));
        mDisplay->setBounds(0, 0, kWidth, 10);
        mRegistry.GetComponents()["Tutorial_TextDisplay"] = mDisplay.get();
        mOverlay = std::make_unique<TutoFocusComponent>("Tutorial_Focus", &mRegistry);
        mOverlay->setBounds(0, 0, 400, 300); // the zone lies below the text box
        mRegistry.GetComponents()["Tutorial_Focus"] = mOverlay.get();
        mKnob.setBounds(100, 150, 60, 40);
        mKnob.setVisible(true);
        mRegistry.GetComponents()["Cutoff"] = &mKnob;

        // Read from the tutorial folder when the whole GUI is loaded.
        const std::string folder = InResources("gui_xml/tutorials");
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/01_First_Patch.xml")
            << "<rootnode><screen cond='next' title='Oscillators'>"
               "<body style='body' text='Two oscillators feed the filter.'/></screen>"
               "<screen cond='next' title='Envelope' components='Cutoff;Nothing'>"
               "<zone x='20' y='200' w='80' h='50' id='1'/></screen></rootnode>";
        TutorialAction::Setup setup;
        setup.mName = "Tutorial";
        setup.mFolder = folder;
        mAction = std::make_unique<TutorialAction>(std::move(setup), &mModel, mRegistry, nullptr,
                                                   TutorialAction::PresetRequest());
        mAction->onAllGUILoaded();
    }
    ~TutorialActionWindowTest() override
    {
        mAction.reset();
        mWindow.removeFromDesktop();
    }

    juce::Image Show(const char* file)
    {
        mWindow.setOpaque(true);
        mWindow.setBounds(40, 40, kWidth, kHeight);
        if (mDisplay->getParentComponent() == nullptr)
            mWindow.addAndMakeVisible(*mDisplay);
        if (!mWindow.isOnDesktop())
            mWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mWindow.setVisible(true);
        mWindow.repaint();
        PumpMessages(200);
        const juce::Image shot = mWindow.createComponentSnapshot(mWindow.getLocalBounds());
        if (const char* folder = std::getenv("TARVEX_SCREENSHOTS"))
        {
            juce::FileOutputStream out(juce::File(juce::String(folder)).getChildFile(file));
            out.setPosition(0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream(shot, out);
        }
        return shot;
    }

    static int Count(const juce::Image& shot, juce::Rectangle<int> area, bool (*match)(juce::Colour))
    {
        int n = 0;
        for (int y = std::max(0, area.getY()); y < std::min(shot.getHeight(), area.getBottom()); ++y)
            for (int x = std::max(0, area.getX()); x < std::min(shot.getWidth(), area.getRight()); ++x)
                n += match(shot.getPixelAt(x, y)) ? 1 : 0;
        return n;
    }

    static bool Yellow(juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 150 && c.getBlue() < 120; }
    static bool White(juce::Colour c) { return c.getBrightness() > 0.8f && c.getSaturation() < 0.2f; }

    std::string mText;
    rapidxml::xml_document<> mDocument;
    DeclarativeUI::SShared mRegistry;
    // The display and the overlay are the window's own, the other panels bare.
    TutorialPanels mPanels{mRegistry, TutorialPanels::kOwnOverlayAndDisplay};
    ParamModel mModel;
    std::unique_ptr<TutoTextDisplay> mDisplay;
    std::unique_ptr<TutoFocusComponent> mOverlay;
    DeclarativeUI::SmartComponent mKnob{"Cutoff"};
    std::unique_ptr<TutorialAction> mAction;
    Backdrop mWindow;
};

TEST_F(TutorialActionWindowTest, EachStepShowsItsOwnTextInTheDisplay)
{
    ASSERT_TRUE(mAction->LaunchTutoByName("01_First_Patch"));
    ASSERT_EQ(mDisplay->GetSmartChildCount(), 2u);
    EXPECT_EQ(mDisplay->GetSmartChildAt(1)->getName().toStdString(), "TutoTextDisplay_body_1");
    const juce::Rectangle<int> body = mDisplay->GetSmartChildAt(1)->getBounds();
    const juce::Image first = Show("tuto_action_step1.png");
    EXPECT_GT(Count(first, mDisplay->GetSmartChildAt(0)->getBounds(), Yellow), 30) << "the title's glyphs";
    EXPECT_GT(Count(first, body, White), 60) << "the body's glyphs";

    ASSERT_TRUE(mAction->GoToStep(true));
    ASSERT_EQ(mDisplay->GetSmartChildCount(), 1u);
    const juce::Image second = Show("tuto_action_step2.png");
    EXPECT_GT(Count(second, mDisplay->GetSmartChildAt(0)->getBounds(), Yellow), 30) << "the second title";
    EXPECT_EQ(Count(second, body, White), 0) << "the first step's body is gone";
}

TEST_F(TutorialActionWindowTest, TheOverlayShowsEachStepsZonesAndFocusWhileTheTutorialRuns)
{
    EXPECT_FALSE(mOverlay->isVisible());
    ASSERT_TRUE(mAction->LaunchTutoByName("01_First_Patch"));
    EXPECT_TRUE(mOverlay->isVisible());
    EXPECT_TRUE(mOverlay->GetHoles().isEmpty()) << "the first step points at nothing";

    ASSERT_TRUE(mAction->GoToStep(true));
    ASSERT_EQ(mOverlay->GetZones().size(), 1u);
    EXPECT_EQ(mOverlay->GetZones()[0].mId, "1");
    EXPECT_TRUE(mOverlay->GetHoles().containsRectangle({20, 200, 80, 50})) << "the step's zone";
    EXPECT_TRUE(mOverlay->GetHoles().containsRectangle({100, 150, 60, 40})) << "the named component";
    EXPECT_FALSE(mOverlay->hitTest(120, 170));
    EXPECT_TRUE(mOverlay->hitTest(10, 10));

    ASSERT_TRUE(mAction->CloseTuto());
    EXPECT_FALSE(mOverlay->isVisible());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
