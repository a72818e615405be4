// The image keyboard: key images read from their names, keys laid out and
// spaced, presses, glides and releases written to one parameter per key,
// keys lit from their parameters, and the keyboard in a real window.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "widgets/keyboards/Keyboard.h"
#include "widgets/keyboards/KeyboardNotes.h"
#include "../SmartComponent/ServerPointer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kBase = 300;
const juce::Colour kWhiteUp(0xFFF0F0F0u), kWhiteDown(0xFF40A0FFu), kBlackUp(0xFF101010u),
    kBlackDown(0xFF2060C0u);

/// A key image: white keys 40 wide, black keys 24 wide and opaque in their top 60 %.
void WriteKey(const std::filesystem::path& folder, int note, bool down, int x)
{
    const bool black = KeyboardNotes::IsBlack(note);
    juce::Image image(juce::Image::ARGB, black ? 24 : 40, 100, true);
    const juce::Colour colour = black ? (down ? kBlackDown : kBlackUp) : (down ? kWhiteDown : kWhiteUp);
    image.clear(black ? juce::Rectangle<int>(0, 0, 24, 60) : image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    WriteBytes(folder / ("key_" + std::string(down ? "down" : "up") + "_" + std::to_string(note) +
                         "_bounds_" + std::to_string(x) + "_" + std::to_string(x + 40) + ".png"),
               std::string(static_cast<const char*>(out.getData()), out.getDataSize()));
}

class KeyboardTest : public ButtonFixture
{
protected:
    KeyboardTest()
    {
        // C4 to G4: whites 41 pixels apart (gaps of 1), blacks over the gaps.
        const int x[] = {0, 28, 41, 69, 82, 123, 151, 164};
        for (int i = 0; i < 8; ++i)
        {
            WriteKey(mResources / "kb", 60 + i, false, x[i]);
            WriteKey(mResources / "kb", 60 + i, true, x[i]);
        }
    }

    Keyboard& Build(const std::string& extra = {})
    {
        Keyboard& keyboard = ButtonFixture::Build<Keyboard>(
            R"(<keyboard img-path="kb" midi-first="60" nb-keys="8" param=")" + std::to_string(kBase) +
            R"(" x="0" y="0" w="204" h="100" )" + extra + "/>");
        keyboard.InitAsynchronouslyAtTheEnd();
        return keyboard;
    }

    static juce::MouseEvent At(juce::Component& target, int x, int y)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = static_cast<float>(x);
        spec.mY = static_cast<float>(y);
        spec.mEventComponent = &target;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    float Value(int note) { return mModel.mParams[kBase + note - 60].value; }
};

TEST_F(KeyboardTest, ImageNamesGiveNotesStatesAndPositions)
{
    Keyboard& keyboard = Build();
    ASSERT_EQ(keyboard.GetKeys().size(), 8u);
    EXPECT_EQ(keyboard.GetXOffset(), 0);
    EXPECT_EQ(keyboard.GetKey(62)->getX(), 41);
    EXPECT_EQ(keyboard.GetKey(61)->getName().toStdString(), keyboard.getName().toStdString() + "_61");

    const std::filesystem::path folder = mResources / "names";
    const struct
    {
        std::vector<std::string> files;
        const char* error;
        int keys;
        int releasedX, pressedX;
    } cases[] = {
        {{"key_up_60_bounds_120_180.png", "key_down_60_bounds_118_180.png"}, nullptr, 1, 120, 118},
        {{"key_up_60_bounds_120.png", "key_down_60_bounds_120_180_x_y.png", "key_up_60.png"},
         nullptr,
         1,
         120,
         120},
        {{"key_up_60_bounds_1_2.png", "key_up_70_bounds_1_2.png"}, nullptr, 1, 1, 0},
        {{"kez_up_60_bounds_1_2.png"}, Keyboard::kBadName, 0, 0, 0},
        {{"key_left_60_bounds_1_2.png"}, Keyboard::kBadName, 0, 0, 0},
        {{"key_up_60_bounds_1_2_middle.png"}, Keyboard::kBadHalf, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        std::filesystem::remove_all(folder);
        for (const std::string& file : c.files)
            WritePng(folder / file, 4, 4, juce::Colours::white);
        Keyboard::Settings settings;
        settings.midiFirst = 60;
        settings.nbKeys = 2;
        Keyboard probe("probe", &mModel, settings);
        std::string error;
        try
        {
            probe.ReadFolder(folder.string(), "p");
        }
        catch (const CException& e)
        {
            error = e.what();
        }
        SCOPED_TRACE(c.files.front());
        if (c.error != nullptr)
        {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
        ASSERT_EQ(probe.GetKeys().size(), static_cast<std::size_t>(c.keys));
        if (c.keys > 0)
        {
            EXPECT_EQ(probe.GetKeys().at(60).releasedX, c.releasedX);
            EXPECT_EQ(probe.GetKeys().at(60).pressedX, c.pressedX);
        }
    }
}

TEST_F(KeyboardTest, DescriptionErrors)
{
    const struct
    {
        const char* element;
        const char* message;
    } cases[] = {
        {R"(<keyboard midi-first="60" nb-keys="8" param="300"/>)",
         "Attribute (img-path) required not defined"},
        {R"(<keyboard img-path="kb" nb-keys="8" param="300"/>)",
         "Attribute (midi-first) required not defined"},
        {R"(<keyboard img-path="kb" midi-first="60" param="300"/>)",
         "Attribute (nb-keys) required not defined"},
        {R"(<keyboard img-path="kb" midi-first="60" nb-keys="9" param="300"/>)",
         "Nb keys in xml (9) is different of nb resources files (8)"},
        {R"(<keyboard img-path="nowhere" midi-first="60" nb-keys="2" param="300"/>)",
         "Nb keys in xml (2) is different of nb resources files (0)"},
    };
    for (const auto& c : cases)
        EXPECT_NE(BuildError(c.element).find(c.message), std::string::npos) << c.element;
    // A discrete parameter would make the top of the keys inactive.
    mModel.Discrete(kBase, 2);
    EXPECT_THROW(KeyboardKey("k", 60, &mModel, kBase), CException);
}

TEST_F(KeyboardTest, PressesAndGlidesWriteVelocitiesAndKeysFollowTheirParameters)
{
    Keyboard& keyboard = Build();
    KeyboardKey& c = *keyboard.GetKey(60);
    // The very top of a key plays velocity 1; half of a black key already 127.
    c.mouseDown(At(c, 10, 0));
    EXPECT_FLOAT_EQ(Value(60), 1.0f / 127.0f);
    EXPECT_TRUE(c.GetToggleState());
    c.mouseUp(At(c, 10, 0));
    EXPECT_EQ(Value(60), 0.0f);
    KeyboardKey& cSharp = *keyboard.GetKey(61);
    cSharp.mouseDown(At(cSharp, 5, 50));
    EXPECT_FLOAT_EQ(Value(61), 1.0f);
    cSharp.mouseUp(At(cSharp, 5, 50));

    // A glide from C across D, E and F: each passed key is released in turn,
    // and the release reaches the key last reached.
    c.mouseDown(At(c, 10, 80));
    for (int x : {60, 100, 140})
    {
        keyboard.onSmartComponentMouseDrag(&c, At(c, x, 80));
        const int note = x == 60 ? 62 : x == 100 ? 64 : 65;
        EXPECT_GT(Value(note), 0.0f) << x;
        EXPECT_EQ(Value(60), 0.0f);
    }
    EXPECT_EQ(Value(62), 0.0f);
    EXPECT_EQ(Value(64), 0.0f);
    c.mouseUp(At(c, 140, 80));
    EXPECT_EQ(Value(65), 0.0f);
    EXPECT_TRUE(keyboard.GetPressedNotes().empty());

    // Automation lights a key with its pressed image's bounds, and releases it.
    mModel.Change(kBase + 4, 0.5f);
    EXPECT_TRUE(keyboard.GetKey(64)->GetToggleState());
    mModel.Change(kBase + 4, 0.0f);
    EXPECT_FALSE(keyboard.GetKey(64)->GetToggleState());
}

TEST_F(KeyboardTest, AdjustedSpacingMakesTheWhiteGapsEqual)
{
    const struct
    {
        int minimal;
        int expectedGap;
    } cases[] = {{3, 3}, {0, 1}};
    for (const auto& c : cases)
    {
        Keyboard& keyboard =
            Build(R"(adjust-spacing="1" minimal-spacing=")" + std::to_string(c.minimal) + R"(")");
        const auto& keys = keyboard.GetKeys();
        for (unsigned note : {62u, 64u, 65u, 67u})
        {
            const auto& info = keys.at(note);
            const auto& left =
                keys.at(static_cast<unsigned>(KeyboardNotes::LeftWhiteNote(static_cast<int>(note))));
            EXPECT_EQ(info.pressedBoundsX - (left.pressedBoundsX + left.pressedWidth), c.expectedGap)
                << note << " minimal " << c.minimal;
        }
    }
}

// The numbers of the description are expressions over the GUI's constants,
// as every widget's numbers are.
TEST_F(KeyboardTest, NumbersAreExpressionsOverTheGuiConstants)
{
    mRegistry.SetDoubleConstant("KEYS", 8.0);
    mRegistry.SetDoubleConstant("ON", 1.0);
    mRegistry.SetDoubleConstant("GAP", 3.0);
    mRegistry.SetDoubleConstant("SCALE", 2.0);

    const Keyboard& counted = ButtonFixture::Build<Keyboard>(
        R"(<keyboard img-path="kb" midi-first="60" nb-keys="KEYS" param="300" x="0" y="0" w="204" h="100"/>)");
    EXPECT_EQ(counted.GetKeys().size(), 8u) << "nb-keys KEYS is the folder's 8 keys";

    const auto& spaced = Build(R"(adjust-spacing="ON" minimal-spacing="GAP")").GetKeys();
    const auto& d = spaced.at(62u);
    const auto& c = spaced.at(60u);
    EXPECT_EQ(d.pressedBoundsX - (c.pressedBoundsX + c.pressedWidth), 3) << "adjust-spacing ON";

    EXPECT_EQ(Build(R"(scale-keys-pos-x="SCALE")").GetKeys().at(62u).releasedX, 82);
}

// A number that no int (or float) holds is refused naming its attribute,
// never wrapped into another.
TEST_F(KeyboardTest, ANumberBeyondItsTypeIsRefusedWithItsName)
{
    const struct
    {
        const char* name;
        const char* value;
        const char* message;
    } cases[] = {
        {"nb-keys", "99999999999", "attribute nb-keys too big: 99999999999"},
        {"minimal-spacing", "99999999999", "attribute minimal-spacing too big: 99999999999"},
        {"drag-margin", "-99999999999", "attribute drag-margin too small: -99999999999"},
        {"transparency", "99999999999", "attribute transparency too big: 99999999999"},
        {"adjust-spacing", "-99999999999", "attribute adjust-spacing too small: -99999999999"},
        {"scale-keys-pos-x", "1000000000000000000000 * 1000000000000000000",
         "attribute scale-keys-pos-x too big: "},
        {"scale-keys-pos-x", "0/0", "attribute scale-keys-pos-x is not a number"},
        {"minimal-spacing", "0/0", "attribute minimal-spacing is not a number"},
    };
    for (const auto& c : cases)
    {
        const std::string nbKeys = std::string(c.name) == "nb-keys" ? "" : R"( nb-keys="8")";
        const std::string error =
            BuildError(R"(<keyboard img-path="kb" midi-first="60" param="300" x="0" y="0" w="204" h="100")" +
                       nbKeys + " " + c.name + "=\"" + c.value + "\"/>");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

/// The keyboard in a desktop window, played through the window's peer.
TEST_F(KeyboardTest, ClicksInAWindowPlayAndLightKeys)
{
    Keyboard& keyboard = Build();
    juce::Component window;
    window.setBounds(40, 40, 204, 100);
    window.addAndMakeVisible(keyboard);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    DeclarativeUI::Testing::PumpMessages(200);
    std::int64_t time = 1000;
    auto send = [&](juce::Point<float> p, juce::ModifierKeys mods)
    { SendPeerMouse(window, p, mods, time += 50); };
    // E pressed low on the key and held while the picture is taken; G# lit from the model.
    send({100.0f, 90.0f}, {});
    send({100.0f, 90.0f}, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ(Value(64), 114.0f / 127.0f);
    mModel.Change(kBase + 6, 1.0f);
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
    SavePng(shot, "image_keyboard_window.png");
    EXPECT_EQ(shot.getPixelAt(100, 90), kWhiteDown);
    EXPECT_EQ(shot.getPixelAt(10, 90), kWhiteUp);
    // Lower notes lie in front: a black key shows where the white key above it is behind.
    EXPECT_EQ(shot.getPixelAt(170, 30), kBlackDown);
    EXPECT_EQ(shot.getPixelAt(45, 30), kBlackUp);
    send({100.0f, 90.0f}, {});
    EXPECT_EQ(Value(64), 0.0f);
    window.removeChildComponent(&keyboard);
    window.removeFromDesktop();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
