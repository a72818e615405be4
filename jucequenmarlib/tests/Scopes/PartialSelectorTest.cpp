// The partial selector: the state of each item from the active item, the
// on/off group and the two disabling groups; the selection written back to
// the parameters; blinking; and the item images of image mode.

#include <gtest/gtest.h>

#include "../Displays2/Displays2TestSupport.h"
#include "graphics/QuenmarImageManager.h"
#include "widgets/scopes/PartialSelector.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

const juce::Colour kDefault{0xFF101010};
const juce::Colour kHover{0xFF202020};
const juce::Colour kOn{0xFF3030FF};
const juce::Colour kActive{0xFFFF3030};

class PartialSelectorTest : public Displays2Fixture
{
protected:
    ~PartialSelectorTest() override { QuenmarImageManager::Destroy(); }

    /// A selector of count items: active on 1 (count + 1 values), group A on
    /// 11.., group B on 21.., group C on 31.. when asked; "nb-partial" is
    /// countText when given, else count; itemLook goes on every item.
    PartialSelector& Selector(int count, bool groups, const std::string& look = {},
                              const std::string& countText = {}, const std::string& itemLook = {})
    {
        mModel.Discrete(1, count + 1, 0.0f);
        const std::string name = "b" + std::to_string(mCount);
        std::string xml =
            R"(<partialselector x="0" y="0" w="340" h="30" nb-partial=")" +
            (countText.empty() ? std::to_string(count) : countText) + R"(" )" +
            (look.empty() ? R"(partial-default-color="0xFF101010" partial-hover-color="0xFF202020" )"
                            R"(partial-selected-color="0xFF3030FF" partial-active-color="0xFFFF3030")"
                          : look) +
            R"(><multiple_params param="1"/>)";
        for (int group = 1; group <= (groups ? 3 : 1); ++group)
            for (int i = 0; i < count; ++i)
                xml += R"(<multiple_params param=")" + std::to_string(10 * group + 1 + i) + R"("/>)";
        for (int i = 1; i <= count; ++i)
            xml += R"(<smartcomponent title=")" + name + "_Item_" + std::to_string(i) + R"(" x=")" +
                   std::to_string(20 * (i - 1)) + R"(" y="0" w="18" h="18" )" + itemLook + "/>";
        xml += "</partialselector>";
        PartialSelector& selector = Build<PartialSelector>(xml);
        selector.InitAfterAllGUILoaded();
        return selector;
    }

    /// The status the selector announces for the item when asked through its slot.
    static int Status(PartialSelector& selector, int item)
    {
        DeclarativeUI::SignalSlotEntry signal;
        DeclarativeUI::SignalSlotEntry slot;
        if (!selector.GetSignal("PartialSelect_ItemStatus", signal) ||
            !selector.GetSlot("PartialSelect_UpdateItemStatus", slot))
            throw std::runtime_error("no item status signal or slot");
        int status = -1;
        const boost::signals2::scoped_connection connection =
            boost::any_cast<boost::signals2::signal<void(int, int)>*>(signal.mValue)
                ->connect([&](int announced, int value) { status = announced == item ? value : status; });
        boost::any_cast<std::function<void(int, int)>>(slot.mValue)(item, 0);
        return status;
    }

    static juce::Colour Look(PartialSelector& selector, int item)
    {
        return selector.GetItems()[static_cast<std::size_t>(item)].item->GetBackground().GetColour();
    }
};

TEST_F(PartialSelectorTest, EachItemShowsItsState)
{
    PartialSelector& selector = Selector(4, true);
    struct Case
    {
        const char* what;
        int item;
        int status;
        juce::Colour look;
    };
    mModel.Change(11, 1.0f);
    mModel.Change(22, 1.0f);
    selector.GetItems()[3].item->SetSimulatedHover(true);
    selector.UpdateItem(3);
    const Case cases[] = {
        {"on", 0, PartialSelector::kStatusOn, kOn},
        {"disabled by group B", 1, PartialSelector::kStatusDisabled, kDefault},
        {"default", 2, PartialSelector::kStatusDefault, kDefault},
        {"hovered", 3, PartialSelector::kStatusHover, kHover},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Status(selector, c.item), c.status);
        EXPECT_EQ(Look(selector, c.item), c.look);
    }
    mModel.Change(1, 3.5f / 5.0f);
    EXPECT_EQ(Status(selector, 2), PartialSelector::kStatusActive) << "value index 3 is item 2";
    EXPECT_EQ(Look(selector, 2), kActive);
}

// The count, read with the GUI constants, tells how many on/off flags a
// selection rewrites.
TEST_F(PartialSelectorTest, TheItemCountIsAnExpressionOfTheGuiConstants)
{
    mRegistry.AddDoubleConstant("PARTIALS", 2.0, false);
    PartialSelector& selector = Selector(4, false, {}, "PARTIALS * 2");
    EXPECT_EQ(selector.GetCount(), 4);
    mModel.Change(11, 1.0f);
    selector.onSmartComponentClicked(selector.GetItems()[2].item,
                                     At(*selector.GetItems()[2].item, 5.0f, 5.0f));
    selector.SetLastActive(selector.GetLastActive());
    const float expected[] = {0.0f, 0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(mModel.mParams[11 + i].value, expected[i]) << "item " << i;
}

TEST_F(PartialSelectorTest, OneGroupCItemAtOneDisablesEveryItemWithoutGroupC)
{
    // Disabled and default share status 0: the disabled image tells them apart.
    for (int i = 1; i <= 4; ++i)
        for (const char* suffix : {"_off", "_x"})
            WritePng(mResources / "parts" / (std::to_string(i) + suffix + ".png"), 4, 4, juce::Colours::grey);
    // A preset holds item 2 at 1.0 when the editor opens.
    mModel.mParams[33].value = 1.0f;
    PartialSelector& selector =
        Selector(4, true, R"(partial-img-path="parts" partial-default-img="_off" partial-disabled-img="_x")");
    const auto image = [&selector](int item)
    {
        const std::string path =
            selector.GetItems()[static_cast<std::size_t>(item)].item->GetImagePath("bg-image");
        return path.substr(path.rfind('/') + 1);
    };
    EXPECT_EQ(image(0), "1_x.png") << "disabled from the opening";
    mModel.mParams[32].value = 0.5f;
    mModel.Change(33, 1.0f);
    EXPECT_EQ(Status(selector, 0), PartialSelector::kStatusDisabled);
    EXPECT_EQ(image(0), "1_x.png") << "group C 0: disabled, whatever B says";
    EXPECT_EQ(image(1), "2_off.png") << "0.5 is neither forced nor counted";
    EXPECT_EQ(image(2), "3_off.png") << "the item at 1.0 itself";
    mModel.Change(33, 0.5f);
    EXPECT_EQ(Status(selector, 0), PartialSelector::kStatusDefault);
    EXPECT_EQ(image(0), "1_off.png") << "no item at 1.0 any more";
}

TEST_F(PartialSelectorTest, SelectingItemsWritesTheActiveItemAndTheOnFlags)
{
    PartialSelector& selector = Selector(4, false);
    selector.onSmartComponentClicked(selector.GetItems()[2].item,
                                     At(*selector.GetItems()[2].item, 5.0f, 5.0f));
    selector.SetLastActive(selector.GetLastActive());
    EXPECT_FLOAT_EQ(mModel.mParams[1].value, 3.0f / 4.0f) << "(i + 1) / (values - 1)";
    const float expected[] = {0.0f, 0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(mModel.mParams[11 + i].value, expected[i]) << "item " << i;
    selector.SetLastActive(4);
    EXPECT_FLOAT_EQ(mModel.mParams[1].value, 3.0f / 4.0f) << "past the last item: nothing";
}

// The selection is written back to the on flags: the items a preset or the
// host holds on, when the editor opens or later, stay on and a Ctrl-click
// adds to them.
TEST_F(PartialSelectorTest, TheSelectionFollowsTheOnFlagsAndACtrlClickAddsToThem)
{
    mModel.mParams[12].value = 1.0f;
    mModel.mParams[14].value = 1.0f;
    PartialSelector& selector = Selector(4, false);
    const auto flags = [this]
    {
        std::vector<float> values;
        for (int i = 0; i < 4; ++i)
            values.push_back(mModel.mParams[11 + i].value);
        return values;
    };
    const auto ctrlClick = [&selector](int item)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = 5.0f;
        spec.mY = 5.0f;
        spec.mEventComponent = selector.GetItems()[static_cast<std::size_t>(item)].item;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier;
        selector.onSmartComponentClicked(selector.GetItems()[static_cast<std::size_t>(item)].item,
                                         DeclarativeUI::MakeMouseEvent(spec));
        selector.SetLastActive(selector.GetLastActive());
    };
    EXPECT_EQ(flags(), (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f})) << "after opening";
    EXPECT_EQ(Status(selector, 1), PartialSelector::kStatusOn);
    ctrlClick(0);
    EXPECT_EQ(flags(), (std::vector<float>{1.0f, 1.0f, 0.0f, 1.0f})) << "after the Ctrl-click";
    EXPECT_FLOAT_EQ(mModel.mParams[1].value, 1.0f / 4.0f) << "the clicked item is the active one";
    mModel.Change(12, 0.0f);
    mModel.Change(13, 1.0f);
    ctrlClick(1);
    EXPECT_EQ(flags(), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f})) << "after the host's change";
}

// The host moves the active item alone: the former one loses the active look.
TEST_F(PartialSelectorTest, AnActiveItemSetFromOutsideIsTheOnlyOneShownActive)
{
    PartialSelector& selector = Selector(4, false);
    mModel.Change(1, 3.0f / 4.0f);
    ASSERT_EQ(Look(selector, 2), kActive);
    mModel.Change(1, 1.0f / 4.0f);
    EXPECT_EQ(Look(selector, 0), kActive);
    EXPECT_EQ(Look(selector, 2), kDefault) << "item 2 is no longer active";
}

TEST_F(PartialSelectorTest, BlinkingStopsByItselfAndSkipsItemsPastTheTwelfth)
{
    PartialSelector& selector = Selector(16, false);
    selector.Blink(12);
    EXPECT_FALSE(selector.isTimerRunning()) << "item 13 never blinks";
    selector.Blink(1);
    EXPECT_EQ(selector.GetBlinkRemaining(1), PartialSelector::kBlinkMs);
    ASSERT_TRUE(selector.isTimerRunning());
    int ticks = 0;
    while (selector.isTimerRunning() && ticks < 100)
    {
        selector.timerCallback();
        ++ticks;
    }
    EXPECT_EQ(ticks, 5) << "four 200 ms steps, then the normal look";
    EXPECT_EQ(Look(selector, 1), kDefault);
}

TEST_F(PartialSelectorTest, ImageModeNamesTheImageByItemNumberAndState)
{
    WritePng(mResources / "parts" / "3_on.png", 4, 4, juce::Colours::blue);
    WritePng(mResources / "parts" / "3_off.png", 4, 4, juce::Colours::grey);
    PartialSelector& selector = Selector(
        4, false, R"(partial-img-path="parts" partial-default-img="_off" partial-selected-img="_on")");
    mModel.Change(13, 1.0f);
    const std::string path = selector.GetItems()[2].item->GetImagePath("bg-image");
    EXPECT_NE(path.find("parts/3_on.png"), std::string::npos) << path;
    EXPECT_NE(BuildError(R"(<partialselector x="0" y="0" w="10" h="10" param="1" partial-img-path="p"/>)")
                  .find("Partial Editor - Missing default image suffix"),
              std::string::npos);
}

// With "uses-alphas" each item keeps the overlay and background it was
// given: the active item shows its overlay over its overlay colour at three
// quarters of its alpha, an on item its own background, the others neither.
TEST_F(PartialSelectorTest, InAlphaModeTheActiveItemShowsItsOwnOverlay)
{
    const juce::Colour overlay{0x80FF0000};
    const juce::Colour background{0xFF2040C0};
    const juce::Colour none{0x00FFFFFF};
    PartialSelector& selector = Selector(3, false, R"(uses-alphas="1" partial-default-color="0xFF101010")",
                                         {}, R"(bg-color="0xFF2040C0" fg-color="0x80FF0000")");
    const auto overlayOf = [&selector](int item)
    { return selector.GetItems()[static_cast<std::size_t>(item)].item->GetOverlay().GetColour(); };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(overlayOf(i), none) << "no item active yet: item " << i;
    mModel.Change(11, 1.0f);
    mModel.Change(1, 3.0f / 3.0f);
    const struct
    {
        const char* what;
        int item;
        int status;
        juce::Colour overlay;
        juce::Colour background;
    } cases[] = {
        {"on: its own background", 0, PartialSelector::kStatusOn, none, background},
        {"default", 1, PartialSelector::kStatusDefault, none, kDefault},
        {"active: its overlay, and beneath it at 0x60", 2, PartialSelector::kStatusActive, overlay,
         juce::Colour(0x60FF0000)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Status(selector, c.item), c.status);
        EXPECT_EQ(overlayOf(c.item), c.overlay);
        EXPECT_EQ(Look(selector, c.item), c.background);
    }
    const juce::Image screen = Screen("partial-selector-alphas.png", juce::Colours::black);
    ASSERT_TRUE(screen.isValid());
    EXPECT_EQ(Pixel(screen, *selector.GetItems()[0].item, 9, 9), background);
    const juce::Colour active = Pixel(screen, *selector.GetItems()[2].item, 9, 9);
    // On black: 0x60 of red beneath, then half of the red overlay over it.
    EXPECT_NEAR(active.getRed(), 0x60 + (0xFF - 0x60) / 2, 3) << "the overlay over its fainter copy";
    EXPECT_LT(active.getBlue(), 0x10) << "nothing of the item's own blue background";
    mModel.Change(1, 2.0f / 3.0f);
    EXPECT_EQ(overlayOf(2), none) << "no longer active: the overlay goes";
    EXPECT_EQ(overlayOf(1), overlay);
}

TEST_F(PartialSelectorTest, TheItemsAreColouredInAWindow)
{
    PartialSelector& selector = Selector(4, false);
    mModel.Change(11, 1.0f);
    mModel.Change(1, 3.5f / 5.0f);
    const juce::Image screen = Screen("partial-selector.png", juce::Colours::black);
    ASSERT_TRUE(screen.isValid());
    const juce::Colour expected[] = {kOn, kDefault, kActive, kDefault};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Pixel(screen, *selector.GetItems()[static_cast<std::size_t>(i)].item, 9, 9), expected[i])
            << "item " << i;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
