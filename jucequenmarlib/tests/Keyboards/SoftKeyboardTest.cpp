// The drawn keyboard: keys cloned from two templates and spread over its
// width, presses and glides written as velocities to one parameter per key,
// keys lit from their parameters, and the same in a real window.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../SmartComponent/ServerPointer.h"
#include "widgets/buttons/IButton.h"
#include "widgets/keyboards/KeyboardNotes.h"
#include "widgets/keyboards/SoftKeyboard.h"
#include "widgets/keyboards/SoftKeyboardWithImages.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kFirstParam = 100;

std::string KeyboardElement(const std::string& name, const std::string& extra, int width = 400,
                            int whiteWidth = 40, int blackWidth = 24)
{
    return "<components><soft-keyboard title=\"" + name + "\" param=\"" + std::to_string(kFirstParam) +
           "\" x=\"0\" y=\"0\" w=\"" + std::to_string(width) + "\" h=\"100\" " + extra +
           "><ibutton title=\"" + name + " White Key Template\" x=\"0\" y=\"0\" w=\"" +
           std::to_string(whiteWidth) +
           "\" h=\"100\" bg-color=\"0xFFF0F0F0\" active-bg-color=\"0xFF40A0FF\"/>"
           "<ibutton title=\"" +
           name + " Black Key Template\" x=\"0\" y=\"0\" w=\"" + std::to_string(blackWidth) +
           "\" h=\"60\" bg-color=\"0xFF101010\" "
           "active-bg-color=\"0xFF2060C0\"/></soft-keyboard></components>";
}

class SoftKeyboardTest : public ButtonFixture
{
protected:
    SoftKeyboard& Keyboard(const std::string& extra, int width = 400)
    {
        const std::string name = "kb" + std::to_string(mCount++);
        mBuilder.BuildComponentsNode(Parse(KeyboardElement(name, extra, width)), *mRoot, 0);
        auto* keyboard = dynamic_cast<SoftKeyboard*>(mRoot->FindChild(name, false));
        if (keyboard == nullptr)
            throw std::runtime_error("no soft keyboard built");
        return *keyboard;
    }

    static juce::MouseEvent At(juce::Component& target, float x, float y)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = x;
        spec.mY = y;
        spec.mEventComponent = &target;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    float Value(int key) { return mModel.mParams[kFirstParam + key].value; }
};

TEST(KeyboardNotesTest, ColoursNeighboursAndVelocitiesFollowTheMusicalRules)
{
    const struct
    {
        int note;
        bool black;
        int leftWhite;
    } notes[] = {{60, false, 59}, {61, true, -1},  {62, false, 60}, {64, false, 62}, {65, false, 64},
                 {66, true, -1},  {67, false, 65}, {69, false, 67}, {70, true, -1},  {71, false, 69}};
    for (const auto& n : notes)
    {
        EXPECT_EQ(KeyboardNotes::IsBlack(n.note), n.black) << n.note;
        if (!n.black)
            EXPECT_EQ(KeyboardNotes::LeftWhiteNote(n.note), n.leftWhite) << n.note;
    }
    const struct
    {
        float y, height;
        bool blackRule;
        int velocity;
    } presses[] = {
        {0.0f, 100.0f, false, 1}, // the very top still plays
        {100.0f, 100.0f, false, 127}, {50.0f, 100.0f, false, 63},
        {150.0f, 100.0f, false, 127}, {50.0f, 100.0f, true, 127}, // half a black key is already full velocity
        {25.0f, 100.0f, true, 63},    {10.0f, 0.0f, false, 127},
    };
    for (const auto& p : presses)
        EXPECT_EQ(KeyboardNotes::VelocityAt(p.y, p.height, p.blackRule), p.velocity)
            << p.y << "/" << p.height;
    EXPECT_FLOAT_EQ(KeyboardNotes::ValueOfVelocity(127), 1.0f);
    EXPECT_EQ(KeyboardNotes::ValueOfVelocity(0), 0.0f);
}

TEST_F(SoftKeyboardTest, KeysAreSpreadOverTheWidthWithTheRemainderDistributed)
{
    // 14 keys from C: 8 white keys of 40 on 400 pixels leave gaps of 11.43.
    SoftKeyboard& stretched = Keyboard(R"(nb-keys="14" first-midi-note="60")");
    ASSERT_EQ(stretched.GetKeysContainer()->GetSmartChildCount(), 14u);
    std::vector<juce::Rectangle<int>> whites;
    for (int j = 0; j < 14; ++j)
        if (KeyboardNotes::IsWhite(60 + j))
            whites.push_back(stretched.GetKey(j)->getBounds());
    ASSERT_EQ(whites.size(), 8u);
    const int expectedX[] = {0, 51, 102, 153, 205, 256, 308, 359};
    const int expectedW[] = {40, 40, 40, 41, 40, 41, 40, 41};
    for (size_t i = 0; i < whites.size(); ++i)
    {
        EXPECT_EQ(whites[i].getX(), expectedX[i]) << i;
        EXPECT_EQ(whites[i].getWidth(), expectedW[i]) << i;
    }
    EXPECT_EQ(whites.back().getRight(), 400);
    // C# sits 40 + (11 - 24) / 2 = 34 pixels after C, above the white keys.
    EXPECT_EQ(stretched.GetKey(1)->getX(), 34);
    EXPECT_EQ(stretched.GetKey(1)->getHeight(), 60);
    EXPECT_GT(stretched.GetKeysContainer()->getIndexOfChildComponent(stretched.GetKey(1)),
              stretched.GetKeysContainer()->getIndexOfChildComponent(stretched.GetKey(2)));

    SoftKeyboard& plain = Keyboard(R"(nb-keys="14" first-midi-note="60" stretch="false")");
    EXPECT_EQ(plain.GetKey(0)->getX(), 1);
    EXPECT_EQ(plain.GetKey(0)->getWidth(), 40);
    EXPECT_EQ(plain.GetKey(12)->getWidth(), 40);
}

TEST_F(SoftKeyboardTest, PressesGlidesAndReleasesWriteVelocitiesToTheKeysParameters)
{
    SoftKeyboard& keyboard = Keyboard(R"(nb-keys="14" first-midi-note="60")");
    IButton& c = *keyboard.GetKey(0);
    // Pressed at half height: velocity 63; the key lights from its parameter.
    c.mouseDown(At(c, 20.0f, 50.0f));
    EXPECT_FLOAT_EQ(Value(0), 63.0f / 127.0f);
    EXPECT_TRUE(c.GetToggleState());
    // Dragged onto the black key above the gap: C released, C# plays.
    keyboard.onSmartComponentMouseDrag(&c, At(c, 40.0f, 30.0f));
    EXPECT_EQ(Value(0), 0.0f);
    EXPECT_FLOAT_EQ(Value(1), 63.0f / 127.0f);
    EXPECT_FALSE(c.GetToggleState());
    EXPECT_TRUE(keyboard.GetKey(1)->GetToggleState());
    // Dragged off the keyboard: the note is released, the mouse-up sends nothing more.
    keyboard.onSmartComponentMouseDrag(&c, At(c, 20.0f, 300.0f));
    EXPECT_EQ(Value(1), 0.0f);
    const size_t edits = mModel.mParams[kFirstParam + 1].edits.size();
    c.mouseUp(At(c, 20.0f, 300.0f));
    EXPECT_EQ(mModel.mParams[kFirstParam + 1].edits.size(), edits);
    EXPECT_EQ(Value(0), 0.0f);

    // A plain click at the very top plays velocity 1 and releases it.
    IButton& d = *keyboard.GetKey(2);
    d.mouseDown(At(d, 10.0f, 0.0f));
    EXPECT_FLOAT_EQ(Value(2), 1.0f / 127.0f);
    d.mouseUp(At(d, 10.0f, 0.0f));
    EXPECT_EQ(Value(2), 0.0f);
    EXPECT_FALSE(d.GetToggleState());
}

TEST_F(SoftKeyboardTest, KeysFollowTheirParametersWhoeverSetsThemAndTheStartOffset)
{
    SoftKeyboard& keyboard = Keyboard(R"(nb-keys="12" nb-keys-handled="24" first-midi-note="48")");
    mModel.Change(kFirstParam + 4, 0.3f);
    EXPECT_TRUE(keyboard.GetKey(4)->GetToggleState());
    mModel.Change(kFirstParam + 4, 0.0f);
    EXPECT_FALSE(keyboard.GetKey(4)->GetToggleState());

    // Shifted by an octave, key 0 plays note 60 through the 13th parameter;
    // the lit keys are re-read from the parameters now shown.
    mModel.Change(kFirstParam + 2, 1.0f);
    mModel.mParams[kFirstParam + 15].value = 0.5f;
    keyboard.SetStartNoteOffset(12);
    EXPECT_EQ(keyboard.NoteOfKey(0), 60);
    EXPECT_FALSE(keyboard.GetKey(2)->GetToggleState());
    EXPECT_TRUE(keyboard.GetKey(3)->GetToggleState());
    IButton& key = *keyboard.GetKey(0);
    key.mouseDown(At(key, 5.0f, 100.0f));
    EXPECT_EQ(Value(12), 1.0f);
    EXPECT_EQ(Value(0), 0.0f);
    key.mouseUp(At(key, 5.0f, 100.0f));
    EXPECT_EQ(Value(12), 0.0f);
    // A parameter below the shifted range lights nothing.
    mModel.Change(kFirstParam + 5, 1.0f);
    EXPECT_FALSE(keyboard.GetKey(5)->GetToggleState());
    mModel.Change(kFirstParam + 17, 1.0f);
    EXPECT_TRUE(keyboard.GetKey(5)->GetToggleState());
}

TEST_F(SoftKeyboardTest, MissingTemplatesAndAttributesAreRefused)
{
    const struct
    {
        std::string element;
        std::string message;
    } cases[] = {
        {R"(<components><soft-keyboard title="k" param="1" x="0" y="0" w="100" h="20" first-midi-note="60"/></components>)",
         "Attribute (nb-keys) required not defined"},
        {R"(<components><soft-keyboard title="k" param="1" x="0" y="0" w="100" h="20" nb-keys="3"/></components>)",
         "Attribute (first-midi-note) required not defined"},
        {R"(<components><soft-keyboard title="k" param="1" x="0" y="0" w="100" h="20" nb-keys="3" first-midi-note="60"/></components>)",
         "Mandatory child k White Key Template not found"},
        {R"(<components><soft-keyboard title="k" param="1" x="0" y="0" w="100" h="20" nb-keys="3" first-midi-note="60">)"
         R"(<ibutton title="k White Key Template" x="0" y="0" w="10" h="20"/><smartcomponent title="k Black Key Template" x="0" y="0" w="5" h="5"/>)"
         R"(</soft-keyboard></components>)",
         "Mandatory child k Black Key Template was found but didn't have the expected type"},
    };
    for (const auto& c : cases)
    {
        mRegistry.GetComponents().clear();
        std::string error;
        try
        {
            mBuilder.BuildComponentsNode(Parse(c.element), *mRoot, 0);
        }
        catch (const std::exception& e)
        {
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        if (DeclarativeUI::SmartComponent* k = mRoot->FindChild("k", false))
            mRoot->DeleteSmartChild(k);
    }
}

TEST_F(SoftKeyboardTest, TheImageFormBuildsItsTemplatesFromTheKeyImages)
{
    // Released images of 80 x 200 (white) and 48 x 120 (black): with 8 white
    // keys on 400 pixels and a margin of 10, white keys are 50 - 10 = 40 wide,
    // black keys 48 x 40 / 80 = 24 wide and 100 x 120 / 200 = 60 high.
    WritePng(mResources / "skb" / "white_up.png", 80, 200, juce::Colours::white);
    WritePng(mResources / "skb" / "white_down.png", 80, 200, juce::Colours::blue);
    WritePng(mResources / "skb" / "black_up.png", 48, 120, juce::Colours::black);
    WritePng(mResources / "skb" / "black_down.png", 48, 120, juce::Colours::red);
    const std::string images = R"(white-pressed="skb/white_down.png" white-released="skb/white_up.png" )"
                               R"(black-pressed="skb/black_down.png" black-released="skb/black_up.png")";
    mBuilder.BuildComponentsNode(
        Parse(R"(<components><soft-keyboard title="old" param=")" + std::to_string(kFirstParam) +
              R"(" x="0" y="0" w="400" h="100" nb-keys="14" first-midi-note="60" white-margin="10" )" +
              images + "/></components>"),
        *mRoot, 0);
    auto* keyboard = dynamic_cast<SoftKeyboardWithImages*>(mRoot->FindChild("old", false));
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->GetWhiteMargin(), 10);
    auto* white = dynamic_cast<IButton*>(keyboard->FindChild("old White Key Template", false));
    auto* black = dynamic_cast<IButton*>(keyboard->FindChild("old Black Key Template", false));
    ASSERT_NE(white, nullptr);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(white->getBounds(), juce::Rectangle<int>(0, 0, 40, 100));
    EXPECT_EQ(black->getBounds(), juce::Rectangle<int>(0, 0, 24, 60));
    EXPECT_FALSE(white->isVisible());
    EXPECT_EQ(white->GetImagePath("bg-image"),
              keyboard->GetImagePath(SoftKeyboardWithImages::kWhiteReleased));
    EXPECT_EQ(black->GetImagePath("active-bg-image"),
              keyboard->GetImagePath(SoftKeyboardWithImages::kBlackPressed));

    // The keys are laid out from these templates as in the template form and
    // carry their images; a press plays as there.
    ASSERT_EQ(keyboard->GetKeysContainer()->GetSmartChildCount(), 14u);
    EXPECT_EQ(keyboard->GetKey(3)->getX(), 51 + 34); // D# after D, the 2nd white key
    EXPECT_EQ(keyboard->GetKey(5)->getBounds(), juce::Rectangle<int>(153, 0, 41, 100));
    EXPECT_EQ(keyboard->GetKey(1)->GetImagePath("bg-image"),
              keyboard->GetImagePath(SoftKeyboardWithImages::kBlackReleased));
    IButton& c = *keyboard->GetKey(0);
    c.mouseDown(At(c, 20.0f, 100.0f));
    EXPECT_FLOAT_EQ(Value(0), 1.0f);
    c.mouseUp(At(c, 20.0f, 100.0f));
    EXPECT_EQ(Value(0), 0.0f);

    // Each image attribute is required.
    std::string error;
    try
    {
        mBuilder.BuildComponentsNode(
            Parse(
                R"(<components><soft-keyboard title="bad" param="1" x="0" y="0" w="100" h="20" nb-keys="3" )"
                R"(first-midi-note="60" white-pressed="skb/white_down.png" white-released="skb/white_up.png" )"
                R"(black-pressed="skb/black_down.png"/></components>)"),
            *mRoot, 0);
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }
    EXPECT_NE(error.find("bad: Attribute (black-released) required not defined"), std::string::npos) << error;
}

/// The keyboard in a desktop window, played through the window's peer.
TEST_F(SoftKeyboardTest, ClicksInAWindowPlayAndLightKeys)
{
    constexpr int kX = 40, kY = 40, kW = 400, kH = 100;
    mRegistry.GetComponents().clear();
    auto window = mBuilder.BuildComponentTree(
        Parse(KeyboardElement("window_kb", R"(nb-keys="14" first-midi-note="60")")), "window", kW, kH);
    juce::Component desktop;
    desktop.setBounds(kX, kY, kW, kH);
    desktop.addAndMakeVisible(window.get());
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    DeclarativeUI::Testing::PumpMessages(200);
    std::int64_t time = 1000;
    auto send = [&](juce::Point<float> p, juce::ModifierKeys mods)
    { SendPeerMouse(desktop, p, mods, time += 50); };
    const juce::ModifierKeys down(juce::ModifierKeys::leftButtonModifier);
    auto& built = dynamic_cast<SoftKeyboard&>(*window->FindChild("window_kb", false));
    ASSERT_EQ(built.GetKey(4)->getBounds(), juce::Rectangle<int>(102, 0, 40, 100));
    ASSERT_EQ(built.getBounds(), juce::Rectangle<int>(0, 0, kW, kH));
    // E (key 4) pressed low on the key, and held while the picture is taken.
    juce::Component* hit = desktop.getComponentAt(120, 90);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getName().toStdString(), "window_kb_Key4");
    send({120.0f, 90.0f}, {});
    send({120.0f, 90.0f}, down);
    EXPECT_FLOAT_EQ(Value(4), 114.0f / 127.0f);
    // F# lit from the model, as a note from the host would be.
    mModel.Change(kFirstParam + 6, 1.0f);
    DeclarativeUI::Testing::PumpMessages(200);
    const juce::Image shot = window->createComponentSnapshot(window->getLocalBounds());
    SavePng(shot, "soft_keyboard_window.png");
    EXPECT_EQ(shot.getPixelAt(120, 90), juce::Colour(0xFF40A0FFu));
    EXPECT_EQ(shot.getPixelAt(20, 90), juce::Colour(0xFFF0F0F0u));
    const juce::Rectangle<int> fSharp =
        dynamic_cast<SoftKeyboard&>(*window->FindChild("window_kb", false)).GetKey(6)->getBounds();
    EXPECT_EQ(shot.getPixelAt(fSharp.getCentreX(), 30), juce::Colour(0xFF2060C0u));
    send({120.0f, 90.0f}, {});
    EXPECT_EQ(Value(4), 0.0f);
    window.reset();
    desktop.removeFromDesktop();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
