// The preset loader widget built from a GUI description over a browser
// controller and a preset manager: its mode, its preset and name, the
// edited mark, what it tells while hovered and the menu a press opens.

#include <gtest/gtest.h>

#include "BrowserWindowFixture.h"
#include "PresetBrowser/Views/PresetLoaderComponent.h"

#include <cstring>
#include <typeinfo>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kWidth = 400;
constexpr int kHeight = 120;

const char* const kDescription = R"(<components>
  <presetloader title="Loader" x="10" y="10" w="200" h="28" text="" text-color="0xFFE6E6E6"
      bg-color="0xFF303038"/>
  <presetloader title="Quiet Loader" x="10" y="50" w="200" h="28" text="Fixed" mode="single"
      display-preset-name="0" bg-color="0xFF303038"/>
  <presetloader title="Veiled Loader" x="220" y="10" w="160" h="28" text="Veiled" text-color="0xFFE6E6E6"
      bg-color="0xFF303038" disable-color="0xC0FF0000"/>
</components>)";

template <class... Args>
boost::signals2::signal<void(Args...)>& SignalOf(DeclarativeUI::SmartComponent& widget,
                                                 const std::string& name)
{
    widget.CreateSignal(name);
    DeclarativeUI::SignalSlotEntry entry;
    if (!widget.GetSignal(name, entry))
        throw std::runtime_error("no signal " + name);
    return *boost::any_cast<boost::signals2::signal<void(Args...)>*>(entry.mValue);
}

class PresetLoaderComponentTest : public BrowserWindowFixture
{
protected:
    PresetLoaderComponentTest()
    {
        FillBrowser();
        mManager.GetCurrentPreset().mId.mInstrumentId = kProductInstrumentId;
        ShowWindow(kDescription, kWidth, kHeight, {}, 100);
    }

    PresetLoaderComponent& Loader(const std::string& name = "Loader")
    {
        auto* loader = dynamic_cast<PresetLoaderComponent*>(mWindow->FindChild(name, true));
        if (loader == nullptr)
            throw std::runtime_error("no " + name);
        return *loader;
    }
};

TEST(PresetLoaderComponentModes, OnlyTheExactModeNamesCount)
{
    const std::pair<const char*, int> cases[] = {
        {"single", PresetPopupMenu::eModeSingle}, {"multi", PresetPopupMenu::eModeMulti},
        {"all", PresetPopupMenu::eModeAll},       {"Single", PresetPopupMenu::eModeAll},
        {"", PresetPopupMenu::eModeAll},          {"multiple", PresetPopupMenu::eModeAll},
    };
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(PresetLoaderComponent::ParseMode(text), mode) << text;
}

TEST_F(PresetLoaderComponentTest, ASetPresetShowsItsNameWhenAskedAndIsAnnounced)
{
    struct Case
    {
        const char* mLoader;
        const char* mShown;
    };
    const Case cases[] = {{"Loader", "Cobalt Lead"}, {"Quiet Loader", "Fixed"}};
    PresetDataId id;
    id.mName = "Cobalt Lead";
    id.mPack = "Voltage Garden";
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mLoader);
        PresetLoaderComponent& loader = Loader(each.mLoader);
        std::vector<std::string> changed;
        // Scoped: the widget outlives the vector its listener fills.
        const boost::signals2::scoped_connection listening =
            SignalOf<const std::string&>(loader, "ComponentChanged")
                .connect([&](const std::string& name) { changed.push_back(name); });
        loader.SetPreset(id, false);
        EXPECT_TRUE(changed.empty()) << "no announcement without notify";
        loader.SetPreset(id, true);
        EXPECT_EQ(loader.GetText(), each.mShown);
        EXPECT_EQ(changed, std::vector<std::string>{each.mLoader});
        EXPECT_EQ(loader.GetMenu().GetSelectedPreset().mName, "Cobalt Lead");
    }
    EXPECT_EQ(Loader("Quiet Loader").GetMenu().GetItemTable().size(), 0u);
}

TEST_F(PresetLoaderComponentTest, TheEditedMarkIsAddedOnceAndHoveringTellsTheName)
{
    PresetLoaderComponent& loader = Loader();
    PresetDataId id;
    id.mName = "Amber Bass";
    id.mPack = "Voltage Garden";
    loader.SetPreset(id, false);
    loader.RefreshModifiedMark();
    EXPECT_EQ(loader.GetText(), "Amber Bass") << "not edited: no mark";
    mManager.SetPresetModified(0, -1);
    DeclarativeUI::Testing::PumpMessages(20);
    const std::string mark = mManager.GetEditedMark();
    ASSERT_FALSE(mark.empty());
    loader.RefreshModifiedMark();
    loader.RefreshModifiedMark();
    EXPECT_EQ(loader.GetText(), "Amber Bass" + mark);
    loader.SetText("");
    loader.RefreshModifiedMark();
    EXPECT_EQ(loader.GetText(), "Amber Bass" + mark) << "an empty text gets the name and the mark";

    // The pointer may rest where an earlier window left it, over the widget:
    // it starts off the widget so that the move onto it is an entry.
    SendMouse({kWidth - 3.0f, kHeight - 3.0f}, {});
    DeclarativeUI::Testing::PumpMessages(20);
    std::vector<std::string> hovered;
    // Scoped: the window's end moves the pointer off the widget once more.
    const boost::signals2::scoped_connection listening =
        SignalOf<const std::string&>(loader, PresetLoaderComponent::kHoveredSignal)
            .connect([&](const std::string& text) { hovered.push_back(text); });
    const juce::Point<float> centre =
        mWindow->getLocalPoint(&loader, loader.getLocalBounds().getCentre()).toFloat();
    SendMouse(centre, {});
    SendMouse({kWidth - 3.0f, kHeight - 3.0f}, {});
    EXPECT_EQ(hovered, (std::vector<std::string>{"Amber Bass", ""}));
}

// A multi preset is told with the label its instrument gives the chosen part;
// a single preset by its name alone, whatever part was chosen.
TEST_F(PresetLoaderComponentTest, HoveringAMultiPresetTellsItsNameAndTheChosenPartsLabel)
{
    struct Case
    {
        const char* mName;
        std::int32_t mMode;
        std::int32_t mInstrument;
        int mPart;
        const char* mHovered;
    };
    const Case cases[] = {
        {"Amber Bass", PresetPopupMenu::eModeSingle, kProductInstrumentId, 1, "Amber Bass"},
        {"Split Stack", PresetPopupMenu::eModeMulti, 1, 1, "Split Stack Part 1"},
        {"Split Stack", PresetPopupMenu::eModeMulti, 1, 2, "Split Stack Part 2"},
        {"Patch Pair", PresetPopupMenu::eModeMulti, 4, 1, "Patch Pair Patch 2"},
        {"Organ Duo", PresetPopupMenu::eModeMulti, 7, 1, "Organ Duo Lower"},
    };
    PresetLoaderComponent& loader = Loader();
    const juce::Point<float> off{kWidth - 3.0f, kHeight - 3.0f};
    const juce::Point<float> centre =
        mWindow->getLocalPoint(&loader, loader.getLocalBounds().getCentre()).toFloat();
    SendMouse(off, {});
    DeclarativeUI::Testing::PumpMessages(20);
    std::vector<std::string> hovered;
    const boost::signals2::scoped_connection listening =
        SignalOf<const std::string&>(loader, PresetLoaderComponent::kHoveredSignal)
            .connect([&](const std::string& text) { hovered.push_back(text); });
    for (const Case& each : cases)
    {
        PresetDataId id;
        id.mName = each.mName;
        id.mMode = each.mMode;
        id.mInstrumentId = each.mInstrument;
        loader.GetMenu().SetSelectedPreset(id, each.mPart);
        hovered.clear();
        SendMouse(centre, {});
        SendMouse(off, {});
        EXPECT_EQ(hovered, (std::vector<std::string>{each.mHovered, ""})) << each.mHovered;
    }
}

TEST_F(PresetLoaderComponentTest, APressSignalsAndOpensThePackMenuWhoseChoiceBecomesThePreset)
{
    PresetLoaderComponent& loader = Loader();
    std::vector<std::string> opened;
    const boost::signals2::scoped_connection openListener =
        SignalOf<const std::string&>(loader, PresetLoaderComponent::kOpenPopupSignal)
            .connect([&](const std::string& name) { opened.push_back(name); });
    std::vector<std::string> changed;
    const boost::signals2::scoped_connection changeListener =
        SignalOf<const std::string&>(loader, "ComponentChanged")
            .connect([&](const std::string& name) { changed.push_back(name); });
    const juce::Point<float> centre =
        mWindow->getLocalPoint(&loader, loader.getLocalBounds().getCentre()).toFloat();
    SendMouse(centre, {});
    SendMouse(centre, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ(opened, std::vector<std::string>{"Loader"});
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return ShownMenuWindow() != nullptr; }))
        << "the pack menu shows";
    juce::Component* menu = ShownMenuWindow();
    SavePng(menu->createComponentSnapshot(menu->getLocalBounds()), "preset_loader_menu.png");
    EXPECT_GT(loader.GetMenu().GetItemTable().size(), 0u);
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return ShownMenuWindow() == nullptr; }));
    SendMouse(centre, {});
    EXPECT_TRUE(changed.empty()) << "a dismissed menu changes nothing";

    // What a choice does once the menu closed with an item.
    const int id = 3;
    ASSERT_GE(loader.GetMenu().GetItemTable().size(), static_cast<std::size_t>(id));
    const std::string name = loader.GetMenu().GetItemTable()[id - 1].mId.mName;
    ASSERT_EQ(loader.GetMenu().ChooseResult(id), id);
    loader.SetPreset(loader.GetMenu().GetSelectedPreset(), true);
    EXPECT_EQ(loader.GetText(), name);
    EXPECT_EQ(changed, std::vector<std::string>{"Loader"});

    // A disabled loader ignores presses altogether.
    loader.setEnabled(false);
    opened.clear();
    SendMouse(centre, juce::ModifierKeys::leftButtonModifier);
    SendMouse(centre, {});
    DeclarativeUI::Testing::PumpMessages(50);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ShownMenuWindow(), nullptr);
}

TEST_F(PresetLoaderComponentTest, ADisabledLoaderIsCoveredWithItsDisableColourAndSaysSo)
{
    PresetLoaderComponent& loader = Loader("Veiled Loader");
    std::vector<int> states;
    const boost::signals2::scoped_connection listener =
        SignalOf<int>(loader, "EnablementChanged").connect([&](int enabled) { states.push_back(enabled); });
    // A corner of a loader, clear of its text.
    const auto pixel = [&](const juce::Component& of)
    {
        DeclarativeUI::Testing::PumpMessages(50);
        const juce::Point<int> corner = mDesktop.getLocalPoint(&of, juce::Point<int>(3, 3));
        return mDesktop.createComponentSnapshot(mDesktop.getLocalBounds()).getPixelAt(corner.x, corner.y);
    };
    const juce::Colour enabled = pixel(loader);
    EXPECT_EQ(juce::Colour(0xFF303038), enabled);
    Snapshot("preset_loader_enabled.png");

    loader.setEnabled(false);
    const juce::Colour disabled = pixel(loader);
    Snapshot("preset_loader_disabled.png");
    EXPECT_GT(disabled.getRed(), 0xA0) << "covered with the red disable colour";
    EXPECT_LT(disabled.getGreen(), 0x30);
    EXPECT_EQ(juce::Colour(0xFF303038), pixel(Loader("Quiet Loader"))) << "the others stay as they are";

    loader.setEnabled(true);
    EXPECT_EQ(enabled, pixel(loader));
    EXPECT_EQ((std::vector<int>{0, 1}), states);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
