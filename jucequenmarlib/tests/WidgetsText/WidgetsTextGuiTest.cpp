// A GUI description with a text box, a parameter text box, a code box, a
// combo box and a custom combo box, built by the real node builder into a
// window under Xvfb and driven with synthetic mouse and keyboard events; the
// bound parameters follow, and a screenshot is saved. The editor can be torn
// down while a combo box's menu is open.

#include <filesystem>

#include <gtest/gtest.h>

#include "Editor/Tags/ComposedTags.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "ModelParameters.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "DeclarativeUI/Layout/ReferencePosition.h"
#include "DeclarativeCore/SShared.h"
#include "graphics/AFont.h"
#include "widgets/combobox/Combobox.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/combobox/ComboboxCustom.h"
#include "widgets/textbox/CodeBox.h"
#include "widgets/textbox/TextBoxControlled.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::Testing::PumpMessages;
using DeclarativeUI::Testing::PumpMessagesUntil;

/// A pop-up panel placed by a reference position (what the custom combo box opens).
class PanelWindow : public SmartComponent, public ReferencePositionHandler
{
public:
    using SmartComponent::SmartComponent;
};

class PanelBuilder : public DeclarativeUI::NodeBuilder
{
public:
    using NodeBuilder::NodeBuilder;
    std::unique_ptr<SmartComponent> CreateUnknownComponent(const Node& element, const std::string& name,
                                                           std::uint8_t& buildChildren) override
    {
        if (std::string(element.name()) != "test-panel")
            return NodeBuilder::CreateUnknownComponent(element, name, buildChildren);
        buildChildren = 1;
        return std::make_unique<PanelWindow>(name);
    }
    std::unique_ptr<SmartComponent> CreateExtraComponent(const Node& element,
                                                         const std::string& name) override
    {
        if (std::string(element.name()) != "test-panel")
            return NodeBuilder::CreateExtraComponent(element, name);
        return std::make_unique<PanelWindow>(name);
    }
};

constexpr const char* kDescription = R"(<components>
  <test-panel title="List" x="10" y="200" w="200" h="40" bg-color="0xFF303040">
    <button title="List_Item1" x="5" y="5" w="60" h="30" bg-color="0xFF606080" bg-active-color="0xFFC07020"
            text="Sine" text-color="0xFFFFFFFF"/>
    <smartcomponent title="List_Item2" x="70" y="5" w="60" h="30" bg-color="0xFF606080" text="Saw" text-color="0xFFFFFFFF"/>
    <smartcomponent title="List_Item3" x="135" y="5" w="60" h="30" bg-color="0xFF606080" text="Square" text-color="0xFFFFFFFF"/>
  </test-panel>
  <textbox title="name" x="10" y="10" w="180" h="26" editable="1" data-type="limited-string" bg-color="0xFF202830"
           text-color="0xFFE0E0E0" border-color="0xFF808080" focused-border-color="0xFF40A0FF" text="Init"/>
  <textbox title="step" x="200" y="10" w="90" h="26" editable="1" data-type="hex" param="7" bg-color="0xFF283020"
           text-color="0xFFE0FFE0"/>
  <codebox title="code" x="10" y="50" w="280" h="26" bg-color="0xFF101010" text-color="0xFFADD8E6"/>
  <combobox title="wave" x="10" y="90" w="180" h="26" param="5" bg-color="0xFF402020" text-color="0xFFFFFFFF"
            display-drop-down="1" drop-down-color="0xFFFFC040" exclude-elements="Off"/>
  <combobox title="shape" x="200" y="90" w="180" h="26" param="6" bg-color="0xFF204020" text-color="0xFFFFFFFF"
            display-order="0_1"><submenu title="More" display-order="2_3"/></combobox>
  <combobox-custom title="custom" x="10" y="130" w="180" h="26" param="8" custom-comp="List" bg-color="0xFF202040"
            text-color="0xFFFFFFFF" rf-alignment="BOLI"/>
</components>)";

class WidgetsTextGui : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    static constexpr int kScreenX = 60;
    static constexpr int kScreenY = 50;

    WidgetsTextGui()
    {
        const std::filesystem::path fonts = mResources / "fonts";
        std::filesystem::copy_file(std::filesystem::path(TARVEX_GENERATED_FONTS_DIR) / "Quenmar.ttf",
                                   fonts / "Quenmar.ttf");
        mModel.Discrete(5, {"Sine", "Saw", "Square", "Off"}, "Wave");
        mModel.Discrete(6, {"Low", "Mid", "High", "Max"}, "Shape");
        mModel.Discrete(7, std::vector<std::string>(256, "v"), "Step");
        mModel.Discrete(8, {"Sine", "Saw", "Square"}, "Custom");
        mRegistry.SetParamControllerGenerator(&mModel);
        mText.assign(kDescription, kDescription + std::strlen(kDescription) + 1);
        mDocument.parse<0>(mText.data());
    }

    // The font cache is the process's: its fonts go with the test's JUCE session.
    ~WidgetsTextGui() override { AFont::Destroy(); }

    void Build()
    {
        mRoot = mBuilder->BuildComponentTree(*mDocument.first_node(), "root", 400, 260);
        mRoot->SetBackgroundColour(juce::Colour(0xFF181818));
        mRoot->setTopLeftPosition(kScreenX, kScreenY);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        mRoot->FindChild("List", false)->setVisible(false);
        PumpMessages(200);
    }

    template <class T> T& Find(const std::string& name)
    {
        return dynamic_cast<T&>(*mRoot->FindChild(name, true));
    }

    /// A click as the mouse would make it, at a point of the component.
    static void Click(juce::Component& component, juce::Point<int> at)
    {
        juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> screen = component.localPointToGlobal(at).toFloat();
        source.setScreenPosition(screen);
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent down(source, at.toFloat(), juce::ModifierKeys::leftButtonModifier,
                                    juce::MouseInputSource::defaultPressure, 0, 0, 0, 0, &component,
                                    &component, now, at.toFloat(), now, 1, false);
        component.mouseDown(down);
        const juce::MouseEvent up(source, at.toFloat(), juce::ModifierKeys(),
                                  juce::MouseInputSource::defaultPressure, 0, 0, 0, 0, &component, &component,
                                  now, at.toFloat(), now, 1, false);
        component.mouseUp(up);
    }

    /// The menu window JUCE shows for a pop-up (the topmost modal component).
    static juce::Component* MenuWindow() { return juce::Component::getCurrentlyModalComponent(); }

    static void Press(juce::Component& target, int key) { target.keyPressed(juce::KeyPress(key)); }

    /// Types the text key by key into the editor, as the keyboard would.
    static void Type(juce::TextEditor& editor, const std::string& text)
    {
        for (const char character : text)
            editor.keyPressed(juce::KeyPress(character, juce::ModifierKeys(), character));
    }

    ModelGenerator mModel;
    DeclarativeUI::SShared mRegistry;
    std::unique_ptr<PanelBuilder> mBuilder =
        std::make_unique<PanelBuilder>(mRegistry, DeclarativeUI::ComposedTagTable());
    std::vector<char> mText;
    rapidxml::xml_document<> mDocument;
    std::unique_ptr<SmartComponent> mRoot;
};

TEST_F(WidgetsTextGui, BuiltWidgetsAreDrivenByMouseAndKeyboardAndMoveTheirParameters)
{
    Build();
    auto& name = Find<TextBox>("name");
    auto& step = Find<TextBoxControlled>("step");
    auto& code = Find<CodeBox>("code");
    auto& wave = Find<Combobox>("wave");
    auto& shape = Find<Combobox>("shape");
    auto& custom = Find<ComboboxCustom>("custom");

    // Typing in the name box: the limited alphabet drops "#", Return validates.
    Click(name, {20, 10});
    PumpMessages(50);
    EXPECT_TRUE(name.IsEditing());
    Type(name.GetEditor(), "Bass#2");
    Press(name.GetEditor(), juce::KeyPress::returnKey);
    PumpMessages(50);
    EXPECT_EQ(name.GetText(), "Bass2");
    EXPECT_FALSE(name.IsEditing());

    // The hex box writes the discrete parameter.
    Click(step, {20, 10});
    step.GetEditor().selectAll();
    Type(step.GetEditor(), "3fz");
    Press(step.GetEditor(), juce::KeyPress::returnKey);
    PumpMessages(50);
    EXPECT_FLOAT_EQ(mModel.mParameters[7].value, 63.0f / 255.0f);
    EXPECT_EQ(step.GetText(), "0x3f");

    code.SetCode("<osc wave=\"saw\"/>");

    // The combo box's menu: the keyboard picks the second item.
    Click(wave, {30, 10});
    ASSERT_TRUE(PumpMessagesUntil([] { return MenuWindow() != nullptr; }));
    EXPECT_TRUE(wave.IsDropDownOpen());
    PumpMessages(200);
    const std::filesystem::path menuScreen = PictureFolder() / "widgets_text_menu_screen.png";
    std::filesystem::remove(menuScreen);
    EXPECT_EQ(std::system(("import -window root " + menuScreen.string()).c_str()), 0);
    Press(*MenuWindow(), juce::KeyPress::downKey);
    Press(*MenuWindow(), juce::KeyPress::downKey);
    Press(*MenuWindow(), juce::KeyPress::returnKey);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !wave.IsDropDownOpen(); }));
    EXPECT_FLOAT_EQ(mModel.mParameters[5].value, 1.0f / 3.0f);
    EXPECT_EQ(wave.GetText(), "Saw");

    // A parameter change while the menu is open, then Escape: nothing chosen.
    Click(shape, {30, 10});
    ASSERT_TRUE(PumpMessagesUntil([] { return MenuWindow() != nullptr; }));
    mModel.ChangeFromModel(6, 1.0f);
    Press(*MenuWindow(), juce::KeyPress::escapeKey);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !shape.IsDropDownOpen(); }));
    EXPECT_EQ(mModel.mParameters[6].value, 1.0f);
    EXPECT_EQ(shape.GetText(), "Max");

    // The custom combo box opens its panel; a click on an item selects it.
    Click(custom, {30, 10});
    SmartComponent& panel = *mRoot->FindChild("List", false);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(custom.IsOpen());
    // The item of the value shown is on: a button through its own toggle
    // state, a plain component through its mark.
    auto* sineItem = dynamic_cast<ButtonBase*>(mRoot->FindChild("List_Item1", true));
    ASSERT_NE(sineItem, nullptr);
    EXPECT_TRUE(sineItem->GetToggleState());
    Click(*mRoot->FindChild("List_Item3", true), {10, 10});
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(custom.IsOpen());
    EXPECT_FLOAT_EQ(mModel.mParameters[8].value, 1.0f);
    EXPECT_EQ(custom.GetText(), "Square");
    EXPECT_FALSE(sineItem->GetToggleState());
    EXPECT_TRUE(static_cast<bool>(mRoot->FindChild("List_Item3", true)->getProperties()["toggle-state"]));
    Click(custom, {30, 10});
    PumpMessages(200);

    const juce::Image image = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
    SavePng(image, "widgets_text_gui.png");
    EXPECT_EQ(image.getPixelAt(5, 5), juce::Colour(0xFF181818));
    EXPECT_EQ(image.getPixelAt(12, 92), juce::Colour(0xFF402020));
    // The panel opens below the box, left-aligned with it.
    EXPECT_EQ(panel.getY(), 156);
    EXPECT_EQ(image.getPixelAt(12, 158), juce::Colour(0xFF303040));
    const std::filesystem::path screen = PictureFolder() / "widgets_text_gui_screen.png";
    std::filesystem::remove(screen);
    EXPECT_EQ(std::system(("import -window root " + screen.string()).c_str()), 0);

    mBuilder.reset();
    mRoot.reset();
}

TEST_F(WidgetsTextGui, APressTheParameterLayerTakesOpensNeitherTheMenuNorThePanel)
{
    Build();
    auto& wave = Find<Combobox>("wave");
    auto& custom = Find<ComboboxCustom>("custom");
    mModel.mParameters[5].takesPresses = true;
    mModel.mParameters[8].takesPresses = true;
    Click(wave, {30, 10});
    PumpMessages(100);
    EXPECT_EQ(MenuWindow(), nullptr);
    EXPECT_FALSE(wave.IsDropDownOpen());
    Click(custom, {30, 10});
    PumpMessages(100);
    EXPECT_FALSE(custom.IsOpen());
    EXPECT_FALSE(mRoot->FindChild("List", false)->isVisible());

    mBuilder.reset();
    mRoot.reset();
}

TEST_F(WidgetsTextGui, ClosingTheEditorWhileAComboMenuIsOpenIsSafe)
{
    Build();
    auto& wave = Find<Combobox>("wave");
    Click(wave, {30, 10});
    ASSERT_TRUE(PumpMessagesUntil([] { return MenuWindow() != nullptr; }));
    const float before = mModel.mParameters[5].value;

    // The editor goes away with the menu still open.
    mBuilder.reset();
    mRoot.reset();
    // The menu notices its target is gone and closes; its result reaches no box.
    ASSERT_TRUE(PumpMessagesUntil([] { return MenuWindow() == nullptr; }));
    PumpMessages(100);
    EXPECT_EQ(mModel.mParameters[5].value, before);
    EXPECT_TRUE(mModel.mParameters[5].views.empty());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
