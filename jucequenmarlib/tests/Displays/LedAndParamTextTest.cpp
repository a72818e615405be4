// The lamp and the parameter text: blank until the first update, the drawn
// disc and the faded image following the value, and the text of value and
// data parameters, read back from a window on the screen.

#include <cstdlib>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "widgets/displays/Led.h"
#include "widgets/displays/ParamTextDisplay.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kScreenX = 60;
constexpr int kScreenY = 50;
constexpr juce::uint32 kOuter = 0xFF202020u;
constexpr juce::uint32 kInner = 0xFF30E030u;
constexpr juce::uint32 kWindow = 0xFF808080u;

class LedTest : public ButtonFixture
{
protected:
    Led& Lamp(int paramId, int x)
    {
        return Build<Led>(R"(<led x=")" + std::to_string(x) + R"(" y="10" w="40" h="40" param=")" +
                          std::to_string(paramId) + R"(" bg-color="0xFF202020" fg-color="0xFF30E030"/>)");
    }

    juce::Image Screen(const std::string& file)
    {
        mRoot->SetBackgroundColour(juce::Colour(kWindow));
        mDesktop.setBounds(kScreenX, kScreenY, kRootWidth, kRootHeight);
        mDesktop.addAndMakeVisible(mRoot.get());
        mDesktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mDesktop.setVisible(true);
        DeclarativeUI::Testing::PumpMessages(250);
        const std::filesystem::path screen = PictureFolder() / file;
        std::filesystem::remove(screen);
        EXPECT_EQ(std::system(("import -window root " + screen.string()).c_str()), 0);
        return juce::ImageFileFormat::loadFrom(juce::File(juce::String(screen.string())));
    }

    static juce::Colour At(const juce::Image& screen, const juce::Component& c, int x, int y)
    {
        return screen.getPixelAt(kScreenX + c.getX() + x, kScreenY + c.getY() + y);
    }

    juce::Component mDesktop;
};

TEST_F(LedTest, TheDiscFollowsTheValueAndStaysBlankBeforeTheFirstUpdate)
{
    Led& never = Lamp(1, 10);
    Led& off = Lamp(2, 60);
    Led& half = Lamp(3, 110);
    Led& full = Lamp(4, 160);
    mModel.Change(2, 0.0f);
    mModel.Change(3, 0.5f);
    mModel.Change(4, 1.0f);
    EXPECT_FALSE(never.IsUpdated());
    const juce::Image screen = Screen("leds_screen.png");
    ASSERT_TRUE(screen.isValid());
    EXPECT_EQ(At(screen, never, 20, 20), juce::Colour(kWindow)) << "nothing before the first update";
    EXPECT_EQ(At(screen, off, 20, 20), juce::Colour(kOuter));
    EXPECT_EQ(At(screen, off, 20, 3), juce::Colour(kOuter)) << "the outer disc";
    EXPECT_EQ(At(screen, full, 20, 20), juce::Colour(kInner));
    // The inner disc is inset by 15 % of the width on every side: 6 pixels of 40.
    EXPECT_EQ(At(screen, full, 20, 4), juce::Colour(kOuter)) << "inside the inset, vertically too";
    EXPECT_EQ(At(screen, full, 20, 8), juce::Colour(kInner));
    const juce::Colour mixed = At(screen, half, 20, 20);
    EXPECT_NEAR(mixed.getGreen(), (0x20 + 0xE0) / 2, 3) << "half the value, half the alpha";
    SavePng(mRoot->createComponentSnapshot(juce::Rectangle<int>(0, 0, 210, 60)), "leds_window.png");
}

TEST_F(LedTest, AnUpdateEmitsTheValueAndAMissingImageFailsTheBuild)
{
    Led& led = Lamp(5, 10);
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(led.GetSignal("ParameterValueChanged", entry));
    std::vector<double> seen;
    boost::any_cast<boost::signals2::signal<void(double)>*>(entry.mValue)
        ->connect([&](double value) { seen.push_back(value); });
    mModel.Change(5, 0.25f);
    EXPECT_EQ(seen, std::vector<double>{0.25});
    EXPECT_NE(BuildError(R"(<led x="0" y="0" w="10" h="10" param="6" image="no-such-lamp.png"/>)")
                  .find("Can't find image no-such-lamp.png for Led "),
              std::string::npos);
}

/// A value parameter that prints itself, or a data parameter holding bytes.
class TextController : public FakeParameterController
{
public:
    TextController(int id, bool data, const float& value, const std::map<int, float>& others,
                   const std::string& bytes)
        : FakeParameterController(id, {}), mData(data), mValue(value), mOthers(others), mBytes(bytes)
    {
    }
    /// Bound to another parameter, as a binding slot moves a view.
    void Retarget(int id) { SetParamId(id); }
    bool IsData() const override { return mData; }
    float GetValue() const override
    {
        const auto other = mOthers.find(GetParamId());
        return other != mOthers.end() ? other->second : mValue;
    }
    std::string GetValueText() const override
    {
        return std::to_string(static_cast<int>(GetValue() * 100)) + " %";
    }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        return {reinterpret_cast<const std::uint8_t*>(mBytes.data()), mBytes.size()};
    }

private:
    bool mData;
    const float& mValue;
    const std::map<int, float>& mOthers;
    const std::string& mBytes;
};

class TextModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        mViews[id] = view;
        return std::make_unique<TextController>(id, id == kDataId, mValue, mOthers, mBytes);
    }
    void RetargetParamController(DeclarativeUI::IParameterController& controller, int id,
                                 DeclarativeUI::IViewControlled* view) override
    {
        mViews[id] = view;
        static_cast<TextController&>(controller).Retarget(id);
    }
    static constexpr int kDataId = 9;
    float mValue = 0.25f;
    /// Parameters whose value is not mValue.
    std::map<int, float> mOthers;
    std::string mBytes = std::string("/home/user/loops/drums.wav\0\0", 28);
    std::map<int, DeclarativeUI::IViewControlled*> mViews;
};

TEST_F(LedTest, TheParameterTextShowsTheValueTextOrTheDataBytes)
{
    TextModel model;
    mRegistry.SetParamControllerGenerator(&model);
    ParamTextDisplay& value = Build<ParamTextDisplay>(R"(<paramtext x="0" y="0" w="80" h="20" param="8"/>)");
    EXPECT_EQ(value.GetText(), "25 %") << "shown at creation";
    model.mValue = 0.5f;
    model.mViews[8]->UpdateViewFromModel(8);
    EXPECT_EQ(value.GetText(), "50 %");
    ParamTextDisplay& data = Build<ParamTextDisplay>(R"(<paramtext x="0" y="30" w="80" h="20" param="9"/>)");
    EXPECT_EQ(data.GetText().substr(0, 26), "/home/user/loops/drums.wav");
    mRegistry.SetParamControllerGenerator(&mModel);
}

TEST_F(LedTest, TheTextAndTheLampFollowAParameterTheyAreMovedTo)
{
    // The binding slot moves both views from parameter 8 to parameter 7:
    // what they show is then parameter 7's.
    TextModel model;
    model.mOthers[7] = 0.75f;
    mRegistry.SetParamControllerGenerator(&model);
    ParamTextDisplay& text = Build<ParamTextDisplay>(R"(<paramtext x="0" y="0" w="80" h="20" param="8"/>)");
    Led& lamp = Build<Led>(R"(<led x="0" y="30" w="20" h="20" param="8"/>)");
    DeclarativeUI::SignalSlotEntry signal;
    ASSERT_TRUE(lamp.GetSignal("ParameterValueChanged", signal));
    std::vector<double> seen;
    boost::any_cast<boost::signals2::signal<void(double)>*>(signal.mValue)
        ->connect([&](double value) { seen.push_back(value); });
    for (DeclarativeUI::SmartComponent* view : {static_cast<DeclarativeUI::SmartComponent*>(&text),
                                                static_cast<DeclarativeUI::SmartComponent*>(&lamp)})
    {
        DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(view->GetSlot("SetParamIdForIndex", slot));
        boost::any_cast<std::function<void(int, int)>>(slot.mValue)(0, 7);
    }
    EXPECT_EQ(text.GetText(), "75 %");
    EXPECT_EQ(seen, std::vector<double>{0.75});
    mRegistry.SetParamControllerGenerator(&mModel);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
