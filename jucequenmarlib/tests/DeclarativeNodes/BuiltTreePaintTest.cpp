// A small GUI description built into a real window: the tree the node
// builder makes is painted as described (placed by the sibling variables,
// coloured, with its texts), stand-ins included.

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

class BuiltTreePaintTest : public SmartComponentTest
{
protected:
    static constexpr int kScreenX = 40;
    static constexpr int kScreenY = 30;
};

TEST_F(BuiltTreePaintTest, ABuiltDescriptionPaintsInAWindow)
{
    std::string text = R"(<components>
        <smartcomponent title="header" x="10" y="10" w="PW - 20" h="40" bg-color="0xFF2060C0"
                        text="Header" text-color="0xFFFFFFFF"/>
        <smartcomponent title="left" x="10" y="PYE + 10" w="180" h="120" bg-color="0xFF30A040">
          <label title="badge" x="10" y="10" w="PW - 20" h="30" bg-color="0xFFFFFFFF" text="Badge"
                 text-color="0xFF000000"/>
        </smartcomponent>
        <tuto-list title="dial" x="PXE + 10" y="PYB" w="PW - PXE - 20" h="PYE - PYB" bg-color="0xFFC06020"
              text="Knob" text-color="0xFFFFFFFF"/>
      </components>)";
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> document;
    document.parse<0>(buffer.data());

    SShared registry;
    NodeBuilder builder(registry, ComposedTagTable());
    std::unique_ptr<SmartComponent> root =
        builder.BuildComponentTree(*document.first_node(), "root", 400, 200);
    root->SetBackgroundColour(juce::Colour(0xFF202020));
    root->setTopLeftPosition(kScreenX, kScreenY);
    root->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    root->setVisible(true);

    // The window as the X server shows it.
    const auto headerAndDial = [](const juce::Image& screen)
    {
        return screen.getPixelAt(kScreenX + 15, kScreenY + 15) == juce::Colour(0xFF2060C0) &&
               screen.getPixelAt(kScreenX + 205, kScreenY + 65) == juce::Colour(0xFFC06020);
    };
    const juce::Image onScreen = ScreenOnceDrawn("built_tree_screen.png", headerAndDial);
    ASSERT_TRUE(onScreen.isValid());
    EXPECT_EQ(onScreen.getPixelAt(kScreenX + 15, kScreenY + 15), juce::Colour(0xFF2060C0));
    EXPECT_EQ(onScreen.getPixelAt(kScreenX + 205, kScreenY + 65), juce::Colour(0xFFC06020));

    EXPECT_EQ(root->FindChild("dial", false)->getBounds(), juce::Rectangle<int>(200, 60, 190, 120));
    const juce::Image shot = root->createComponentSnapshot(root->getLocalBounds());
    JuceQuenmarLib::Testing::SavePng(shot, "built_tree.png");
    EXPECT_EQ(shot.getPixelAt(15, 15), juce::Colour(0xFF2060C0));
    EXPECT_EQ(shot.getPixelAt(15, 175), juce::Colour(0xFF30A040));
    EXPECT_EQ(shot.getPixelAt(25, 75), juce::Colour(0xFFFFFFFF));
    EXPECT_EQ(shot.getPixelAt(205, 65), juce::Colour(0xFFC06020));
    EXPECT_EQ(shot.getPixelAt(195, 100), juce::Colour(0xFF202020));
    root->removeFromDesktop();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
