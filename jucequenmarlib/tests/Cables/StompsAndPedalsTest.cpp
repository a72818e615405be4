// The stomp slots (swapping effects, batch loads) and the effect-pedal chain
// (which cable pictures show for which active positions).

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "widgets/cables/EffectPedals.h"
#include "widgets/buttons/Button.h"
#include "widgets/cables/Stomps.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class StompsTest : public ButtonFixture
{
protected:
    Stomps& BuildStomps(const std::string& extra = {})
    {
        std::string xml =
            "<components><stomps title=\"S\" x=\"0\" y=\"0\" w=\"300\" h=\"100\" nb-effects=\"2\" " + extra +
            "><multiple_params param=\"1\"/><multiple_params param=\"2\"/>";
        for (int slot = 1; slot <= 2; ++slot)
            for (int effect = 0; effect < 3; ++effect)
                xml += "<smartcomponent title=\"Effect " + std::to_string(effect) + " Slot" +
                       std::to_string(slot) + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>";
        xml += "<smartcomponent title=\"Effect Nine9\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>";
        xml += "</stomps></components>";
        mBuilder.BuildComponentsNode(Parse(xml), *mRoot, 0);
        return dynamic_cast<Stomps&>(*mRoot->FindChild("S", false));
    }
};

TEST_F(StompsTest, ChoosingAnotherSlotsEffectSwapsThem)
{
    mModel.Discrete(1, 3, 0.5f);
    mModel.Discrete(2, 3, 1.0f);
    Stomps& stomps = BuildStomps();
    ASSERT_EQ(stomps.GetPanels().size(), 2u);
    EXPECT_EQ(stomps.GetPanels()[0].size(), 3u)
        << "a panel whose digit is past the slot count belongs to none";
    mModel.Change(1, 1.0f);
    EXPECT_FLOAT_EQ(mModel.mParams[2].value, 0.5f) << "slot 1 takes slot 0's former effect";
    stomps.ShowSelected();
    EXPECT_TRUE(mRoot->FindChild("Effect 2 Slot1", true)->isVisible());
    EXPECT_TRUE(mRoot->FindChild("Effect 1 Slot2", true)->isVisible());
    EXPECT_FALSE(mRoot->FindChild("Effect 1 Slot1", true)->isVisible());
}

TEST_F(StompsTest, AChoiceSwitchesItsEffectsButtonOnUnlessALoadIsRunning)
{
    // Slots 1 and 2, then the two batch markers, told apart by their names.
    mRegistry.SetParamIdResolver(
        [](const std::string&, const std::string& name, bool&) {
            return name == "Start Loading Stomps" ? 3 : name == "Stop Loading Stomps" ? 4 : -1;
        });
    mModel.Discrete(1, 3, 0.0f);
    mModel.Discrete(2, 3, 0.0f);
    std::string xml = "<components><stomps title=\"S\" x=\"0\" y=\"0\" w=\"300\" h=\"100\" nb-effects=\"2\">"
                      "<multiple_params param=\"1\"/><multiple_params param=\"2\"/>"
                      "<multiple_params param=\"3\"/><multiple_params param=\"4\"/>";
    for (int effect = 0; effect < 3; ++effect)
    {
        const std::string panel = "Effect " + std::to_string(effect) + " Slot1";
        xml += "<smartcomponent title=\"" + panel + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\">" +
               "<button title=\"" + panel + " On\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/></smartcomponent>";
    }
    xml += "</stomps></components>";
    mBuilder.BuildComponentsNode(Parse(xml), *mRoot, 0);
    auto button = [&](int effect) {
        return dynamic_cast<Button*>(
            mRoot->FindChild("Effect " + std::to_string(effect) + " Slot1 On", true));
    };
    ASSERT_NE(button(1), nullptr);

    mModel.Change(1, 0.5f);
    EXPECT_TRUE(button(1)->GetToggleState()) << "a choice of the user";
    mModel.mParams[1].loadingPreset = true;
    mModel.Change(1, 1.0f);
    EXPECT_FALSE(button(2)->GetToggleState()) << "a choice a preset brings in";
    mModel.mParams[1].loadingPreset = false;
    mModel.Change(3, 1.0f); // batch start
    mModel.Change(1, 0.0f);
    EXPECT_FALSE(button(0)->GetToggleState()) << "a choice inside a batch";
    mModel.Change(4, 1.0f); // batch end
    mModel.Change(1, 1.0f);
    EXPECT_TRUE(button(2)->GetToggleState());
}

TEST_F(StompsTest, MissingEffectCountIsADescriptionError)
{
    mModel.Discrete(1, 3);
    EXPECT_NE(BuildError("<stomps param=\"1\"/>").find("Attribute (nb-effects) required not defined"),
              std::string::npos);
    EXPECT_NE(BuildError("<stomps nb-effects=\"3\" param=\"1\"/>").find("need as many parameters"),
              std::string::npos);
}

class EffectPedalsTest : public ButtonFixture
{
protected:
    EffectPedalsTest()
    {
        for (const char* name : {"in1", "out1", "out2", "out3", "direct1", "direct2", "direct3", "link1",
                                 "link2", "nostomp", "nostompdirect"})
            WritePng(mResources / "cables" / (std::string(name) + ".png"), 20, 10, juce::Colours::orange);
        // Out mode (2 steps), pedal (2 steps), two slots (3 steps each: empty, effect 1, effect 2).
        mModel.Discrete(1, 2, 1.0f);
        mModel.Discrete(2, 2, 0.0f);
        mModel.Discrete(3, 3, 0.0f);
        mModel.Discrete(4, 3, 0.0f);
    }

    EffectPedals& BuildPedals()
    {
        const std::string xml =
            "<components><effect-pedals title=\"FX\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" nb-slots=\"3\" "
            "slot-width=\"100\" cable-in-img-path=\"cables/in\" cable-out-img-path=\"cables/out\" "
            "cable-direct-out-img-path=\"cables/direct\" cable-link-img-path=\"cables/link\" "
            "cable-nostomp-img-path=\"cables/nostomp\" "
            "cable-nostomp-direct-img-path=\"cables/nostompdirect\">"
            "<multiple_params param=\"1\"/><multiple_params param=\"2\"/><multiple_params param=\"3\"/>"
            "<multiple_params param=\"4\"/>"
            "<smartcomponent title=\"Pedal Off\" x=\"0\" y=\"100\" w=\"80\" h=\"80\"/>"
            "<smartcomponent title=\"Pedal On\" x=\"0\" y=\"100\" w=\"80\" h=\"80\"/>"
            "<smartcomponent title=\"Effect Empty\" x=\"0\" y=\"100\" w=\"80\" h=\"80\"/>"
            "<smartcomponent title=\"Effect A\" x=\"0\" y=\"100\" w=\"80\" h=\"80\"/>"
            "<smartcomponent title=\"Effect B\" x=\"0\" y=\"100\" w=\"80\" h=\"80\"/>"
            "</effect-pedals></components>";
        mBuilder.BuildComponentsNode(Parse(xml), *mRoot, 0);
        return dynamic_cast<EffectPedals&>(*mRoot->FindChild("FX", false));
    }
};

TEST_F(EffectPedalsTest, TheChainChoosesWhichCablesShow)
{
    EffectPedals& pedals = BuildPedals();
    // Three positions: links 0-1, 0-2 and 1-2 exist.
    for (auto [from, to] : {std::pair<int, int>{0, 1}, {0, 2}, {1, 2}})
        EXPECT_NE(pedals.GetLinkCable(from, to), nullptr) << from << "-" << to;
    // Everything off: one no-stomp cable, chosen by the out mode.
    pedals.UpdateViewFromModel(-1);
    EXPECT_TRUE(pedals.GetNoStompCable()->isVisible());
    EXPECT_FALSE(pedals.GetNoStompDirectCable()->isVisible());
    mModel.Change(1, 0.0f);
    EXPECT_FALSE(pedals.GetNoStompCable()->isVisible());
    EXPECT_TRUE(pedals.GetNoStompDirectCable()->isVisible());
    // Pedal on, slot 1 empty, slot 2 active: chain {0, 2}.
    mModel.Change(1, 1.0f);
    mModel.Change(2, 1.0f);
    mModel.Change(4, 1.0f);
    EXPECT_EQ(pedals.GetChain(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(pedals.GetInCable(0)->isVisible());
    EXPECT_TRUE(pedals.GetLinkCable(0, 2)->isVisible());
    EXPECT_FALSE(pedals.GetLinkCable(0, 1)->isVisible());
    EXPECT_TRUE(pedals.GetOutCable(2)->isVisible());
    EXPECT_FALSE(pedals.GetNoStompCable()->isVisible());
    // The effect slot 2 holds, chosen in slot 1, leaves slot 2.
    mModel.Change(3, 1.0f);
    EXPECT_FLOAT_EQ(mModel.mParams[4].value, 0.0f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
