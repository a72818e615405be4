// The processor-load meter built from its element into a real window: the
// bound value as a whole percentage, changed only when the number changes,
// painted over its background colour.

#include <gmock/gmock.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "../WidgetsText/ModelParameters.h"
#include "DeclarativeCore/SShared.h"
#include "Editor/Builder/Nodes/CpuMeter.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

constexpr int kLoadParam = 12;
constexpr juce::uint32 kBackground = 0xFF183048;

class CpuMeterTest : public SmartComponentTest
{
protected:
    CpuMeterTest()
    {
        mRegistry.SetParamControllerGenerator(&mGenerator);
        const std::string text = R"(<components>
            <cpumeter title="cpu" x="10" y="10" w="120" h="40" param=")" +
                                 std::to_string(kLoadParam) + R"(" bg-color="0xFF183048"
                      text-color="0xFFFFFFFF" font-size="22"/>
          </components>)";
        mBuffer.assign(text.begin(), text.end());
        mBuffer.push_back('\0');
        mDocument.parse<0>(mBuffer.data());
        mRoot = mBuilder.BuildComponentTree(*mDocument.first_node(), "root", 140, 60);
        mMeter = dynamic_cast<CpuMeter*>(mRoot->FindChild("cpu", false));
    }

    void Show(float load) { mGenerator.ChangeFromModel(kLoadParam, load); }

    JuceQuenmarLib::Testing::ModelGenerator mGenerator;
    SShared mRegistry;
    NodeBuilder mBuilder{mRegistry, ComposedTagTable()};
    std::vector<char> mBuffer;
    rapidxml::xml_document<> mDocument;
    std::unique_ptr<SmartComponent> mRoot;
    CpuMeter* mMeter = nullptr;
};

TEST_F(CpuMeterTest, ShowsTheLoadAsATruncatedPercentage)
{
    ASSERT_NE(mMeter, nullptr);
    struct Case
    {
        float load;
        const char* shown;
    };
    const Case cases[] = {{0.004f, "0%"}, {0.999f, "99%"}, {0.5f, "50%"}, {1.0f, "100%"}, {0.0f, "0%"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.load);
        Show(c.load);
        EXPECT_EQ(mMeter->GetText(), c.shown);
    }
}

TEST_F(CpuMeterTest, AChangeInsideOnePercentLeavesTheTextAlone)
{
    ASSERT_NE(mMeter, nullptr);
    Show(0.501f);
    EXPECT_EQ(mMeter->GetText(), "50%");
    // Overwritten here so that any rewrite would show.
    mMeter->SetText("marker");
    Show(0.509f);
    EXPECT_EQ(mMeter->GetText(), "marker");
    Show(0.51f);
    EXPECT_EQ(mMeter->GetText(), "51%");
}

TEST_F(CpuMeterTest, PaintsItsBackgroundAndItsText)
{
    ASSERT_NE(mMeter, nullptr);
    Show(0.42f);
    mRoot->SetBackgroundColour(juce::Colour(0xFF000000));
    mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    mRoot->setVisible(true);
    PumpMessages(200);
    const juce::Image shot = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
    JuceQuenmarLib::Testing::SavePng(shot, "cpu_meter.png");
    EXPECT_EQ(shot.getPixelAt(12, 12), juce::Colour(kBackground));
    int light = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 130; ++x)
            light += shot.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
    // "42%" in 22-pixel white type covers some tens of pixels, never the whole meter.
    EXPECT_GT(light, 40);
    EXPECT_LT(light, 120 * 40 / 3);
    mRoot->removeFromDesktop();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
