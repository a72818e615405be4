// The keyboard selector built from descriptions into a window under Xvfb:
// its construction checks, the zone set from slots and kept ordered, the
// keys under the mouse, edge, zone and real-keyboard presses and drags, and
// its drawing.

#include <gmock/gmock.h>

#include "../Buttons/ButtonTestSupport.h"
#include "widgets/keyboards/KeyboardSelector.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::EndsWith;
using ::testing::HasSubstr;

constexpr int kFirst = 20;
constexpr int kLast = 21;
constexpr int kRoot = 22;
constexpr int kLow = 23;
constexpr int kHigh = 24;
constexpr int kPressed = 200;

std::string Param(int id, const char* role)
{
    return "<multiple_params param=\"" + std::to_string(id) + "\" title=\"" + role + "\"/>";
}

const std::string kZone = Param(kFirst, "FirstNote") + Param(kLast, "LastNote");
const std::string kColours =
    R"(white-inactive="0xFF808080" white-active="0xFFF0F0F0" black-inactive="0xFF202020" black-active="0xFF000000")";

std::string Selector(const std::string& attributes, const std::string& params = "", int width = 300,
                     int height = 60)
{
    return "<components><smartcomponent title=\"host\" x=\"0\" y=\"0\" w=\"400\" h=\"300\" "
           "bg-color=\"0xFF304050\">"
           "<keyboardselector title=\"kbd\" x=\"10\" y=\"10\" w=\"" +
           std::to_string(width) + "\" h=\"" + std::to_string(height) + "\" " + kColours + " " + attributes +
           ">" + params + "</keyboardselector></smartcomponent></components>";
}

float Note(int note)
{
    return static_cast<float>(note) / 127.0f;
}

class KeyboardSelectorTest : public ButtonFixture
{
protected:
    KeyboardSelectorTest()
    {
        mRoot->SetBackgroundColour(juce::Colour(0xFF304050));
        mRoot->setTopLeftPosition(40, 40);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
    }
    ~KeyboardSelectorTest() override { mRoot->DeleteAllSmartChildren(); }

    KeyboardSelector& Build(const std::string& attributes, const std::string& params = "", int width = 300,
                            int height = 60)
    {
        mRoot->DeleteAllSmartChildren();
        mRegistry.GetComponents().clear();
        mBuilder.BuildComponentsNode(Parse(Selector(attributes, params, width, height)), *mRoot, 0);
        auto* selector = dynamic_cast<KeyboardSelector*>(mRoot->FindChild("kbd", true));
        if (selector == nullptr)
            throw std::runtime_error("no keyboard selector");
        selector->InitAfterAllGUILoaded();
        DeclarativeUI::Testing::PumpMessages(50);
        return *selector;
    }
    std::string BuildError(const std::string& attributes, const std::string& params)
    {
        try
        {
            Build(attributes, params);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    static juce::MouseEvent MouseEvent(juce::Component& component, juce::Point<int> at, juce::Point<int> down,
                                       juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
    {
        juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(source, at.toFloat(), modifiers, juce::MouseInputSource::defaultPressure, 0,
                                0, 0, 0, &component, &component, now, down.toFloat(), now, 1, false);
    }
    static void Press(juce::Component& component, juce::Point<int> at)
    {
        component.mouseDown(MouseEvent(component, at, at));
        component.mouseUp(MouseEvent(component, at, at, {}));
    }
    static void Drag(juce::Component& component, juce::Point<int> from, juce::Point<int> to)
    {
        component.mouseDown(MouseEvent(component, from, from));
        constexpr int kSteps = 4;
        for (int step = 1; step <= kSteps; ++step)
            component.mouseDrag(MouseEvent(component, from + (to - from) * step / kSteps, from));
        component.mouseUp(MouseEvent(component, to, from, {}));
    }
    /// The x at the middle of a key.
    static int XOf(const KeyboardSelector& selector, int note)
    {
        return selector.GetKeyBounds(note).getCentreX();
    }
    float Value(int id) { return mModel.mParams[id].value; }

    /// Records every emission of the widget's two-note signal.
    static bool Connect(DeclarativeUI::SmartComponent& component, const std::string& name,
                        std::vector<std::pair<int, int>>& emitted)
    {
        DeclarativeUI::SignalSlotEntry entry;
        if (!component.GetSignal(name, entry))
            return false;
        auto* signal = boost::any_cast<boost::signals2::signal<void(int, int)>*>(entry.mValue);
        signal->connect([&emitted](int first, int last) { emitted.emplace_back(first, last); });
        return true;
    }
};

TEST_F(KeyboardSelectorTest, KeysMustStartAndEndWhiteAndFitTheMidiRange)
{
    const struct
    {
        std::string attributes;
        std::string params;
        const char* error;
    } cases[] = {
        {R"(first-key="4" nb-keys="13")", "", ""},
        {R"(first-key="1" nb-keys="12")", "", "kbd: first key must be white"},
        {R"(first-key="120" nb-keys="9")", "", "kbd: last key must be white"},
        {R"(first-key="120" nb-keys="12")", "", "kbd: keys must be in [0,127]"},
        {R"(nb-keys="200")", "", "kbd: attribute nb-keys too big: 200 (max 128)"},
        {R"(first-key="0")", "", "kbd: Attribute (nb-keys) required not defined"},
        {R"(nb-keys="12" is-real-kbd="1")", "", "kbd: Can't be real kbd if no note linked"},
        {R"(nb-keys="12")", Param(kLow, "LowFading"),
         "kbd: You need to provide both 2 fading parameters or none"},
        {R"(nb-keys="12")", Param(kPressed, "NotePressed") + Param(kRoot, "RootNote"),
         "kbd: NotePressed must be the last parameter."},
        {R"(nb-keys="12")", Param(kFirst, "FirstNote"),
         "kbd: KeyboardSelector require both FirstNote and LastNote parameters, or none of them."},
        {R"(nb-keys="12")", Param(kFirst, "Middle"), "unsupported parameter Middle"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes + c.params);
        const std::string error = BuildError(c.attributes, c.params);
        if (*c.error == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_THAT(error, HasSubstr(c.error));
    }
}

TEST_F(KeyboardSelectorTest, TheZoneFromSlotsAndParametersStaysOrdered)
{
    {
        KeyboardSelector& selector = Build(R"(nb-keys="25" first-key="48")");
        selector.SetActiveZone(200, 200);
        EXPECT_EQ(selector.GetFirstNote(), 127);
        EXPECT_EQ(selector.GetLastNote(), 0);
    }
    mModel.mParams[kFirst].value = Note(10);
    mModel.mParams[kLast].value = Note(20);
    KeyboardSelector& selector = Build(R"(nb-keys="25" first-key="48")", kZone);
    selector.RefreshAllParams();
    EXPECT_EQ(selector.GetFirstNote(), 10);
    EXPECT_EQ(selector.GetLastNote(), 20);
    selector.SetActiveZone(70, 80);
    EXPECT_EQ(selector.GetFirstNote(), 70);
    EXPECT_EQ(selector.GetLastNote(), 80);
    EXPECT_FLOAT_EQ(Value(kFirst), Note(70));
    EXPECT_FLOAT_EQ(Value(kLast), Note(80));
    // A first note set above the last pushes the last along; the other way round likewise.
    mModel.Change(kFirst, Note(90));
    EXPECT_EQ(selector.GetLastNote(), 90);
    mModel.Change(kLast, Note(50));
    EXPECT_EQ(selector.GetFirstNote(), 50);
}

// The colour slots read hexadecimal ARGB texts only; any other text, a
// colour name included, leaves the colour unset.
TEST_F(KeyboardSelectorTest, ColourSlotsReadHexadecimalTexts)
{
    mModel.mParams[kFirst].value = Note(52);
    mModel.mParams[kLast].value = Note(67);
    KeyboardSelector& selector = Build(R"(nb-keys="25" first-key="48")", kZone, 300, 100);
    selector.RefreshAllParams();
    const auto shown = [&](const std::string& text)
    {
        DeclarativeUI::SignalSlotEntry entry;
        EXPECT_TRUE(selector.GetSlotsPart()->GetSlot("SetWhiteActiveColor", entry));
        boost::any_cast<std::function<void(const std::string&)>>(entry.mValue)(text);
        return selector.createComponentSnapshot(selector.getLocalBounds()).getPixelAt(XOf(selector, 57), 95);
    };
    EXPECT_EQ(shown("0xFF00FF00"), juce::Colour(0xFF00FF00));
    EXPECT_EQ(shown("FF0000FF"), juce::Colour(0xFF0000FF));
    // A colour name is no hexadecimal text: the keys of the zone lose their fill.
    const juce::Colour unset = shown("red");
    EXPECT_NE(unset, juce::Colours::red);
    EXPECT_NE(unset, juce::Colour(0xFF0000FF));
}

TEST_F(KeyboardSelectorTest, BlackKeysWinWhereTheyOverlapAndYDoesNotCount)
{
    KeyboardSelector& selector = Build(R"(nb-keys="25" first-key="48")");
    // 15 white keys on 300 pixels: 20 each, black keys 14 wide centred at 0.95 and 2.05 widths.
    EXPECT_EQ(selector.GetKeyBounds(48), juce::Rectangle<int>(0, 0, 19, 60));
    EXPECT_EQ(selector.GetKeyBounds(49), juce::Rectangle<int>(12, 0, 14, 30));
    EXPECT_EQ(selector.GetKeyBounds(51), juce::Rectangle<int>(34, 0, 14, 30));
    const struct
    {
        int x;
        int note;
    } cases[] = {{5, 48}, {12, 48}, {13, 49}, {26, 49}, {28, 50}, {33, 50}, {35, 51}, {299, 72}, {400, 73}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(selector.NoteAt(c.x), c.note);
    }
    // With both fading parameters the keys take the lower 80 %.
    KeyboardSelector& faded = Build(R"(nb-keys="25" first-key="48")",
                                    kZone + Param(kLow, "LowFading") + Param(kHigh, "HighFading"), 300, 100);
    EXPECT_FLOAT_EQ(faded.GetTopBandRatio(), 0.2f);
    EXPECT_EQ(faded.GetKeyBounds(48).getHeight(), 80);
}

TEST_F(KeyboardSelectorTest, DraggingAnEdgePushesTheOtherAndTheZoneMovesWithinTheRange)
{
    mModel.mParams[kFirst].value = Note(50);
    mModel.mParams[kLast].value = Note(60);
    KeyboardSelector& selector = Build(R"(nb-keys="25" first-key="48")", kZone);
    selector.RefreshAllParams();
    std::vector<std::pair<int, int>> zones;
    ASSERT_TRUE(Connect(selector, "ActiveZoneDragged", zones));
    Drag(selector, {XOf(selector, 50), 50}, {XOf(selector, 64), 50});
    EXPECT_EQ(selector.GetFirstNote(), 64);
    EXPECT_EQ(selector.GetLastNote(), 64);
    ASSERT_FALSE(zones.empty());
    EXPECT_EQ(zones.back(), std::make_pair(127, 0));

    // A one-note zone dragged two keys right in one event stays one note wide.
    mModel.Change(kFirst, Note(60));
    mModel.Change(kLast, Note(60));
    selector.mouseDown(MouseEvent(selector, {XOf(selector, 60), 50}, {XOf(selector, 60), 50}));
    selector.mouseDrag(MouseEvent(selector, {XOf(selector, 62), 50}, {XOf(selector, 60), 50}));
    selector.mouseUp(MouseEvent(selector, {XOf(selector, 62), 50}, {XOf(selector, 60), 50}, {}));
    EXPECT_EQ(selector.GetFirstNote(), 62);
    EXPECT_EQ(selector.GetLastNote(), 62);

    // Moving the zone at the top stops when its last note reaches 127.
    mModel.mParams[kFirst].value = Note(100);
    mModel.mParams[kLast].value = Note(120);
    KeyboardSelector& high = Build(R"(nb-keys="32" first-key="96")", kZone, 380, 60);
    high.RefreshAllParams();
    high.mouseDown(MouseEvent(high, {XOf(high, 110), 50}, {XOf(high, 110), 50}));
    EXPECT_EQ(high.GetMouseMode(), KeyboardSelector::kModeMove);
    high.mouseDrag(MouseEvent(high, {379, 50}, {XOf(high, 110), 50}));
    EXPECT_EQ(high.GetFirstNote(), 107);
    EXPECT_EQ(high.GetLastNote(), 127);
    const std::size_t writes = mModel.mParams[kFirst].edits.size();
    high.mouseDrag(MouseEvent(high, {378, 50}, {XOf(high, 110), 50}));
    EXPECT_EQ(mModel.mParams[kFirst].edits.size(), writes);
    high.mouseUp(MouseEvent(high, {378, 50}, {XOf(high, 110), 50}, {}));
}

TEST_F(KeyboardSelectorTest, TheRealKeyboardPlaysOneNoteParameterPerKey)
{
    KeyboardSelector& selector =
        Build(R"(nb-keys="25" first-key="36" is-real-kbd="1")", Param(kPressed, "NotePressed"));
    Press(selector, {XOf(selector, 38), 50});
    EXPECT_THAT(mModel.mParams[kPressed + 2].edits, ::testing::ElementsAre("set 1.0000", "set 0.0000"));
    selector.mouseDown(MouseEvent(selector, {XOf(selector, 36), 50}, {XOf(selector, 36), 50}));
    EXPECT_TRUE(selector.IsPressed(36));
    selector.mouseDrag(MouseEvent(selector, {XOf(selector, 37), 10}, {XOf(selector, 36), 50}));
    EXPECT_FALSE(selector.IsPressed(36));
    EXPECT_TRUE(selector.IsPressed(37));
    selector.mouseUp(MouseEvent(selector, {XOf(selector, 37), 10}, {XOf(selector, 36), 50}, {}));
    EXPECT_FALSE(selector.IsPressed(37));
}

TEST_F(KeyboardSelectorTest, DrawsTheZoneTheRootAndTheFadesOrNothingWhenAllIsAvailable)
{
    mModel.mParams[kFirst].value = Note(52);
    mModel.mParams[kLast].value = Note(67);
    mModel.mParams[kRoot].value = Note(60);
    mModel.mParams[kLow].value = Note(3);
    mModel.mParams[kHigh].value = Note(4);
    KeyboardSelector& selector = Build(
        R"(nb-keys="25" first-key="48" fading-color="0x8040A0FF" root-active="0xFFFF4040")",
        kZone + Param(kRoot, "RootNote") + Param(kLow, "LowFading") + Param(kHigh, "HighFading"), 300, 100);
    selector.RefreshAllParams();
    EXPECT_EQ(selector.GetLowFadeNote(), 55);
    EXPECT_EQ(selector.GetHighFadeNote(), 63);
    EXPECT_FALSE(selector.GetRootMarkerBounds().isEmpty());
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = selector.createComponentSnapshot(selector.getLocalBounds());
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "keyboard_selector.png");
    // Inside the zone the white keys are light, outside grey.
    EXPECT_EQ(shot.getPixelAt(XOf(selector, 57), 95), juce::Colour(0xFFF0F0F0));
    EXPECT_EQ(shot.getPixelAt(XOf(selector, 48), 95), juce::Colour(0xFF808080));
    EXPECT_EQ(shot.getPixelAt(selector.GetRootMarkerBounds().getCentreX(),
                              selector.GetRootMarkerBounds().getCentreY()),
              juce::Colour(0xFFFF4040))
        << "over keys of the zone the root marker takes the root-active colour";
    KeyboardSelector& all =
        Build(R"(nb-keys="25" first-key="48" dontDisplayIfAllRangeAvailable="1" bg-color="0xFF112233")");
    const juce::Image blank = all.createComponentSnapshot(all.getLocalBounds());
    for (const juce::Point<int> at :
         {juce::Point<int>(5, 50), juce::Point<int>(150, 10), juce::Point<int>(299, 59)})
        EXPECT_EQ(blank.getPixelAt(at.x, at.y), juce::Colour(0xFF112233));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
