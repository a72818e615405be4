// The eight-position keyboard built from a description and a key folder of
// generated images, in a window under Xvfb: the folder's naming rules, the
// position of each key from its own and its left neighbours' states, the
// velocity rules, the container's scale and a glide between keys.

#include <fstream>

#include <gmock/gmock.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "DeclarativeCore/SShared.h"
#include "../DeclarativeBinding/FakeParameterController.h"
#include "error/CException.h"
#include "widgets/keyboards/EightPositionsKeyboard.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr int kBase = 300;
constexpr int kB = 59;
constexpr int kC = 60;
constexpr int kCSharp = 61;
constexpr int kD = 62;

/// A parameter model that tells every view of a parameter (both parts of a key).
struct KeyParam
{
    float value = 0.0f;
    std::vector<DeclarativeUI::IViewControlled*> views;
    /// Gestures and writes, in order.
    std::vector<std::string> edits;
};

class KeyController : public FakeParameterController
{
public:
    KeyController(int id, KeyParam& param, DeclarativeUI::IViewControlled* view)
        : FakeParameterController(id, {}), mParam(param), mView(view)
    {
        mParam.views.push_back(view);
    }
    ~KeyController() override
    {
        mParam.views.erase(std::remove(mParam.views.begin(), mParam.views.end(), mView), mParam.views.end());
    }
    float GetValue() const override { return mParam.value; }
    bool BeginEdit() override
    {
        mParam.edits.push_back("begin");
        return true;
    }
    bool EndEdit() override
    {
        mParam.edits.push_back("end");
        return true;
    }
    void SetValue(float value, bool) override
    {
        mParam.edits.push_back("set " + std::to_string(value).substr(0, 6));
        mParam.value = value;
        for (DeclarativeUI::IViewControlled* view :
             std::vector<DeclarativeUI::IViewControlled*>(mParam.views))
            view->UpdateViewFromModel(GetParamId());
    }

private:
    KeyParam& mParam;
    DeclarativeUI::IViewControlled* mView;
};

class KeyModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        return std::make_unique<KeyController>(id, mParams[id], view);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    void Change(int id, float value)
    {
        KeyParam& param = mParams[id];
        param.value = value;
        for (DeclarativeUI::IViewControlled* view : std::vector<DeclarativeUI::IViewControlled*>(param.views))
            view->UpdateViewFromModel(id);
    }
    std::map<int, KeyParam> mParams;
};

class EightPositionsKeyboardTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    EightPositionsKeyboardTest()
    {
        mRegistry.SetParamControllerGenerator(&mModel);
        mRoot->setSize(300, 200);
        mRoot->SetBackgroundColour(juce::Colour(0xFF303030));
        mRoot->setTopLeftPosition(40, 40);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        WriteKeys(mResources / "kbd");
    }
    ~EightPositionsKeyboardTest() override { mRoot->DeleteAllSmartChildren(); }

    /// An image whose colour tells its note and position.
    static void Image(const fs::path& file, int width, int height, juce::Colour colour)
    {
        fs::create_directories(file.parent_path());
        juce::Image image(juce::Image::ARGB, width, height, true);
        juce::Graphics(image).fillAll(colour);
        juce::File out(juce::String(file.string()));
        out.deleteFile();
        juce::FileOutputStream stream(out);
        juce::PNGImageFormat().writeImageToStream(image, stream);
    }
    static juce::Colour PositionColour(int note, int position)
    {
        const bool black = note == kCSharp;
        const std::uint8_t level =
            static_cast<std::uint8_t>(black ? 20 + 10 * position : 150 + 12 * position);
        return juce::Colour(level, level, static_cast<std::uint8_t>(black ? level : 255 - 10 * position));
    }
    /// B, C (folder "key_60_old", its first image named with "upper"), C# and D.
    static void WriteKeys(const fs::path& folder)
    {
        fs::create_directories(folder);
        std::ofstream(folder / "info.txt") << "keys\n";
        for (int p = 1; p <= 8; ++p)
        {
            Image(folder / "key_59" / ("pos_" + std::to_string(p) + "_x_0.png"), 20, 100,
                  PositionColour(kB, p - 1));
            const std::string cName =
                p == 1 ? "upper_pos_1_x_20.png" : "pos_" + std::to_string(p) + "_x_20.png";
            Image(folder / "key_60_old" / cName, 20, 100, PositionColour(kC, p - 1));
            Image(folder / "key_61" / ("pos_" + std::to_string(p) + "_x_32.png"), 16, 60,
                  PositionColour(kCSharp, p - 1));
            Image(folder / "key_62" / ("pos_" + std::to_string(p) + "_x_40.png"), 20, 100,
                  PositionColour(kD, p - 1));
        }
        Image(folder / "key_60_old" / "lower_pos_3_x_12.png", 20, 100, juce::Colours::red);
    }

    rapidxml::xml_node<>& Parse(const std::string& text)
    {
        mTexts.push_back(std::make_unique<std::vector<char>>(text.begin(), text.end()));
        mTexts.back()->push_back('\0');
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        return *mDocuments.back()->first_node();
    }

    EightPositionsKeyboard& Build(const std::string& attributes = "", int width = 60, int height = 100)
    {
        mRoot->DeleteAllSmartChildren();
        mRegistry.GetComponents().clear();
        const std::string text = R"(<components><eight-positions-keyboard title="kbd" x="10" y="10" w=")" +
                                 std::to_string(width) + "\" h=\"" + std::to_string(height) +
                                 R"(" param="300" )" + attributes + "/></components>";
        mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
        auto* keyboard = dynamic_cast<EightPositionsKeyboard*>(mRoot->FindChild("kbd", true));
        if (keyboard == nullptr)
            throw std::runtime_error("no keyboard");
        keyboard->UpdateAfterChildrenLoading();
        keyboard->InitAsynchronouslyAtTheEnd();
        DeclarativeUI::Testing::PumpMessages(50);
        return *keyboard;
    }
    std::string BuildError(const std::string& attributes)
    {
        try
        {
            Build(attributes);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    static juce::MouseEvent At(juce::Component& target, float x, float y)
    {
        juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(source, {x, y}, juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, 0, 0, 0, 0, &target, &target, now,
                                {x, y}, now, 1, false);
    }
    int Position(EightPositionsKeyboard& keyboard, int note)
    {
        return keyboard.GetKeys().at(note).upperKey->position;
    }
    int ParamOf(int note) const { return kBase + note - kB; }

    KeyModel mModel;
    std::vector<std::unique_ptr<std::vector<char>>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<>>> mDocuments;
    DeclarativeUI::SShared mRegistry;
    std::unique_ptr<DeclarativeUI::SmartComponent> mRoot =
        std::make_unique<DeclarativeUI::SmartComponent>("root");
    DeclarativeUI::NodeBuilder mBuilder{mRegistry, DeclarativeUI::ComposedTagTable()};
};

TEST_F(EightPositionsKeyboardTest, TheFolderNamesTheNotesPartsPositionsAndPlaces)
{
    EightPositionsKeyboard& keyboard = Build(R"(img-path="kbd" midi-first="59" nb-keys="4")");
    const auto& keys = keyboard.GetKeys();
    ASSERT_EQ(keys.size(), 4u);
    // "upper_pos_1" and "pos_N" fill the Upper part; "lower_pos_3_x_12" the Lower part's third position.
    EXPECT_THAT(keys.at(kC).upperPaths[0], HasSubstr("upper_pos_1_x_20.png"));
    EXPECT_THAT(keys.at(kC).upperPaths[1], HasSubstr("pos_2_x_20.png"));
    EXPECT_THAT(keys.at(kC).lowerPaths[2], HasSubstr("lower_pos_3_x_12.png"));
    // Both parts of a position share its x: the Upper image, read after the Lower one, sets it.
    EXPECT_EQ(keys.at(kC).x[2], 20);
    // Without a first Lower image a white key has no Lower part.
    EXPECT_EQ(keys.at(kC).lowerKey, nullptr);
    EXPECT_EQ(keyboard.GetTotalWidth(), 60);
    EXPECT_EQ(keys.at(kCSharp).upperKey->getBounds(), juce::Rectangle<int>(32, 0, 16, 60));

    const struct
    {
        const char* attributes;
        const char* error;
    } errors[] = {
        {R"(midi-first="59" nb-keys="4")", "kbd: Attribute (img-path) required not defined"},
        {R"(img-path="kbd" nb-keys="4")", "kbd: Attribute (midi-first) required not defined"},
        {R"(img-path="kbd" midi-first="59")", "kbd: Attribute (nb-keys) required not defined"},
        {R"(img-path="kbd" midi-first="59" nb-keys="5")",
         "Nb keys in xml (5) is different of nb resources files (4)"},
        {R"(img-path="kbd" midi-first="58" nb-keys="4")",
         "Nb keys in xml (4) is different of nb resources files (3)"},
        {R"(img-path="nowhere" midi-first="59" nb-keys="4")",
         "Nb keys in xml (4) is different of nb resources files (0)"},
    };
    for (const auto& c : errors)
    {
        SCOPED_TRACE(c.attributes);
        EXPECT_THAT(BuildError(c.attributes), HasSubstr(c.error));
    }
    Image(mResources / "bad" / "key_60" / "pos_1.png", 4, 4, juce::Colours::red);
    std::ofstream(mResources / "bad" / "info.txt") << "keys\n";
    EXPECT_THAT(BuildError(R"(img-path="bad" midi-first="60" nb-keys="1")"),
                HasSubstr("EightPositionsKeyboard bitmap name not well formed : "
                          "key_up_MIDI_bounds_POSXSTART_POSXEND "));
}

TEST_F(EightPositionsKeyboardTest, AKeyShowsItsOwnAndItsLeftNeighboursStates)
{
    EightPositionsKeyboard& keyboard = Build(R"(img-path="kbd" midi-first="59" nb-keys="4")");
    const struct
    {
        std::vector<int> down;
        int note;
        int position;
    } cases[] = {
        {{}, kC, 0},
        {{kB}, kC, 4},
        {{kB, kC}, kC, 5},
        {{kCSharp}, kD, 2},
        {{kC}, kD, 4},
        {{kC, kCSharp}, kD, 6},
        {{kC, kCSharp, kD}, kD, 7},
        // Black keys never get neighbour flags.
        {{kC}, kCSharp, 0},
        {{kC, kCSharp}, kCSharp, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.note);
        for (int note : c.down)
            mModel.Change(ParamOf(note), 0.5f);
        EXPECT_EQ(Position(keyboard, c.note), c.position);
        for (int note : c.down)
            mModel.Change(ParamOf(note), 0.0f);
        EXPECT_EQ(Position(keyboard, c.note), 0);
    }
    mModel.Change(ParamOf(kB), 0.5f);
    mModel.Change(ParamOf(kCSharp), 0.5f);
    DeclarativeUI::Testing::PumpMessages(50);
    const juce::Image shot = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
    SavePng(shot, "eight_positions_keyboard.png");
    // D shows its image of position 2 (C# down on its left).
    EXPECT_EQ(shot.getPixelAt(10 + 55, 10 + 90), PositionColour(kD, 2));
    mModel.Change(ParamOf(kB), 0.0f);
    mModel.Change(ParamOf(kCSharp), 0.0f);
}

TEST_F(EightPositionsKeyboardTest, PressesPlayWithVelocityAndGlideAcrossTheScaledContainer)
{
    EightPositionsKeyboard& keyboard =
        Build(R"(img-path="kbd" midi-first="59" nb-keys="4" black-key-height="60")", 30, 120);
    EXPECT_FLOAT_EQ(keyboard.GetContainerScale(), 0.5f);
    EXPECT_FLOAT_EQ(keyboard.GetBlackKeyRatio(), 0.5f);
    int y = 30;
    int height = 120;
    EXPECT_EQ(keyboard.ComputeVelocity(true, false, y, height), 63);
    EXPECT_EQ(keyboard.ComputeVelocity(true, true, y, height), 31);

    EightPositionsKeyboardKey& black = *keyboard.GetKeys().at(kCSharp).upperKey;
    black.mouseDown(At(black, 8, 15));
    EXPECT_FLOAT_EQ(mModel.mParams[ParamOf(kCSharp)].value, 63.0f / 127.0f);
    EXPECT_TRUE(black.GetToggleState());
    EXPECT_TRUE(LoggedEndingWith(" velocity:0.496063"));
    black.mouseUp(At(black, 8, 15));
    EXPECT_FLOAT_EQ(mModel.mParams[ParamOf(kCSharp)].value, 0.0f);
    // The press and the release are each one gesture of the key's parameter.
    EXPECT_EQ(mModel.mParams[ParamOf(kCSharp)].edits,
              (std::vector<std::string>{"begin", "set 0.4960", "end", "begin", "set 0.0000", "end"}));

    // A drag from B to key-relative x 45 is looked up at keyboard x 22, on D.
    EightPositionsKeyboardKey& b = *keyboard.GetKeys().at(kB).upperKey;
    b.mouseDown(At(b, 10, 50));
    EXPECT_GT(mModel.mParams[ParamOf(kB)].value, 0.0f);
    b.mouseDrag(At(b, 45, 90));
    EXPECT_FLOAT_EQ(mModel.mParams[ParamOf(kB)].value, 0.0f);
    EXPECT_FLOAT_EQ(mModel.mParams[ParamOf(kD)].value, 114.0f / 127.0f);
    b.mouseUp(At(b, 45, 90));
    EXPECT_FLOAT_EQ(mModel.mParams[ParamOf(kD)].value, 0.0f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
