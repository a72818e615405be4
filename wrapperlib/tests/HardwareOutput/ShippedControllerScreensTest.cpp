// The controller screen descriptions the instrument ships: the front end finds
// each one in the resources, each builds through the real builder over the
// instrument's own parameters, and what the keyboard would show is measured:
// labels and value texts within the keyboard's widths, full pages, the page
// walk, the encoder reaching the lit control and that control's button drawn
// apart from the others; every popup the keyboard holds is one the instrument
// sends and shows over every page; and the keyboard's shipped definition sends
// the pages' screen messages through its output port.
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/SysexTabGroup.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3BrowsePresetsScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Browser.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Popup.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Screen2L.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3SysexButtonControlled.h"
#include "wrapperlib/src/Midi/HardwareOutput/ControllerSenders.h"
#include "wrapperlib/src/Midi/HardwareOutput/SysexFrames.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include "resources/Resources.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "wrapperlib/tests/VST3Midi/RecordingMidiOutput.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace Quenmar;
using namespace Quenmar::WrapperLib;

constexpr const char* kBrowserFolder = "controllers/browser/";
constexpr const char* kSuffix = "-generated.xml";
/// The keyboard draws at most ten bytes of a button's texts.
constexpr size_t kButtonTextBytes = 10;
/// Page titles stay within a screen line of the plain-text keyboards.
constexpr size_t kLineBytes = 16;
constexpr int kKeyboardButtons = 8;
constexpr uint32_t kInstrumentId = 7101;
/// Where the value texts are measured: both ends and the middle of each range.
constexpr float kMeasuredValues[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

std::string SourcePath(const std::string& relative)
{
    const char* root = std::getenv("TARVEX_SOURCE_DIR");
    return std::string(root != nullptr ? root : TARVEX_SOURCE_DIR) + "/" + relative;
}

/// The bundle copies the resources folder whole, so its controller files are these.
std::string ResourcesFolder()
{
    return SourcePath("resources/");
}

/// The controller names that have a shipped screen description.
std::vector<std::string> ShippedControllers()
{
    std::vector<std::string> names;
    const std::string suffix = kSuffix;
    for (const auto& entry : std::filesystem::directory_iterator(ResourcesFolder() + kBrowserFolder))
    {
        const std::string file = entry.path().filename().string();
        if (file.size() > suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    return names;
}

/// The path the front end answers for a file of the resource folders, as the plug-in does.
std::string FindResource(const std::string& relative)
{
    std::string folder;
    if (!Resources::GetInstance().FindFile(relative, folder, false, ResourcesFolder(), {}))
        return {};
    return folder + relative;
}

class ShippedControllerScreensTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ProcessorDescriptors::GetInstance().Clear();
        ContentLoader loader(kInstrumentId, true, {"Generic"});
        loader.SetPath(SourcePath("resources/Tarvex3.xml"));
        ASSERT_EQ(loader.ReadContent("Test Host"), ContentLoader::kRead);
    }

    ShippedControllerScreensTest()
    {
        HardwareFrontEnd frontEnd;
        frontEnd.mFindParam = [this](const std::string& name)
        {
            mAskedNames.insert(name);
            const auto index = GetParamIdFromName(kInstrumentId, name);
            return index ? static_cast<int32_t>(*index) : kNoParam;
        };
        frontEnd.mControllerName = [this] { return mController; };
        frontEnd.mFindResource = FindResource;
        frontEnd.mSetParam = [this](int32_t id, const ParamValue& value)
        {
            if (value.IsFloat())
                mValues[id] = value.GetFloat();
            else
                RecordData(id, value);
        };
        frontEnd.mMaxDataLength = [](int32_t) { return size_t{256}; };
        frontEnd.mParamValue = [this](int32_t id) { return ParamValue(Value(id)); };
        frontEnd.mValueTexts = [](int32_t id) { return Descriptor(id).GetItemList().mItems; };
        // The same fields the plug-in's front end fills from the descriptor.
        frontEnd.mPopupParam = [](int32_t id) -> std::optional<HardwareFrontEnd::PopupParam>
        {
            const ParamDescriptor& descriptor = Descriptor(id);
            HardwareFrontEnd::PopupParam param;
            param.mTitle = descriptor.mName;
            param.mValueTexts = descriptor.GetItemList().mItems;
            const ParamDescriptor::Mapping mapping = descriptor.mMapping;
            param.mToDisplay = [mapping](float v) { return mapping.NormalizedToValue(v); };
            param.mUnit = descriptor.mUnit;
            return param;
        };
        frontEnd.mListenToParam = [this](int32_t id, IParamListener& listener)
        { mListeners[id] = &listener; };
        frontEnd.mDefaultValue = [](int32_t id) { return Descriptor(id).GetDefaultFloat(); };
        frontEnd.mApplyRelativeChange = [this](int32_t id, int32_t steps, float)
        { mValues[id] = Value(id) + 0.01f * static_cast<float>(steps); };
        mManager = std::make_unique<OutputHWManager>(std::move(frontEnd));
    }

    static const ParamDescriptor& Descriptor(int32_t id)
    {
        return InstrumentParamDescArray::GetInstance()
            .Find(kInstrumentId)
            .GetDescriptor(static_cast<uint32_t>(id));
    }
    float Value(int32_t id)
    {
        const auto found = mValues.find(id);
        return found != mValues.end() ? found->second : Descriptor(id).GetDefaultFloat();
    }

    bool Build(const std::string& controller)
    {
        mController = controller;
        return mManager->BuildSysexBrowser(controller, true);
    }
    SysexShared& Shared() { return *mManager->GetSysexShared(); }
    template <class T> std::vector<T*> All()
    {
        std::vector<T*> found;
        for (const auto& [name, component] : Shared().GetNamedComponents())
            if (auto* typed = dynamic_cast<T*>(component))
                found.push_back(typed);
        return found;
    }
    /// The pages of the sound, in the order the page group walks them.
    std::vector<Tsk3Screen2L*> SoundPages()
    {
        std::vector<Tsk3Screen2L*> pages;
        for (const auto& child : Shared().GetRoot().GetChildren().front()->GetChildren())
        {
            auto* page = dynamic_cast<Tsk3Screen2L*>(child.get());
            if (page != nullptr && dynamic_cast<Tsk3BrowsePresetsScreen*>(page) == nullptr && !IsPopup(page))
                pages.push_back(page);
        }
        return pages;
    }
    /// A popup shows over the pages, only when its event comes.
    static bool IsPopup(const SysexComponent* component)
    {
        return dynamic_cast<const Tsk3Popup*>(component) != nullptr;
    }
    /// The one page on the keyboard's screen, or "" when none or several show.
    std::string ShowingPage()
    {
        std::string showing;
        int count = 0;
        for (auto* page : All<SysexScreen>())
            if (page->IsShowing() && !IsPopup(page))
                showing = page->GetName(), ++count;
        return count == 1 ? showing : std::string();
    }
    void Press(int button)
    {
        mManager->DispatchControllerEvent(ControllerEvent::ScreenButton(button, true));
        mManager->DispatchControllerEvent(ControllerEvent::ScreenButton(button, false));
    }
    void RecordData(int32_t id, const ParamValue& value)
    {
        mData[id] = value;
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        value.GetData(bytes, length);
        if (bytes != nullptr)
            mSent.emplace_back(bytes, bytes + length);
    }
    /// Sends what the buttons of the page still hold back for their refresh period.
    static void FlushButtons(Tsk3Screen2L& page)
    {
        for (const auto& child : page.GetChildren())
            child->timerCallback(SysexComponent::kRefreshTimer);
    }
    /// The display kind each keyboard button was last sent, by button index (a button's message
    /// has the type index + 1 and the kind in field 0).
    std::map<int, uint8_t> SentButtonKinds() const
    {
        constexpr size_t kKindAt = 2;
        std::map<int, uint8_t> kinds;
        for (const std::vector<uint8_t>& message : mSent)
            if (message.size() > kKindAt && message[0] >= 1 && message[0] <= kKeyboardButtons &&
                message[1] == 0)
                kinds[message[0] - 1] = message[kKindAt];
        return kinds;
    }

    std::string mController;
    std::set<std::string> mAskedNames;
    std::map<int32_t, float> mValues;
    /// The last data value written into each parameter (the screen messages).
    std::map<int32_t, ParamValue> mData;
    /// Every data value written, in order (the screen messages one after another).
    std::vector<std::vector<uint8_t>> mSent;
    std::map<int32_t, IParamListener*> mListeners;
    std::unique_ptr<OutputHWManager> mManager;
};

TEST_F(ShippedControllerScreensTest, TheFrontEndFindsTheKeyboardsDescriptionInTheResources)
{
    const std::vector<std::string> shipped = ShippedControllers();
    EXPECT_EQ(shipped, std::vector<std::string>({"Tessark mk3"}));
    for (const std::string& controller : shipped)
        EXPECT_FALSE(FindResource(kBrowserFolder + controller + kSuffix).empty()) << controller;
    // The keyboards driven by code, and the generic controllers, have none.
    for (const char* controller : {"Tessark Dadedevor mk3", "Pocketra 3", "Generic 9 Knobs"})
        EXPECT_EQ(FindResource(std::string(kBrowserFolder) + controller + kSuffix), "") << controller;
}

TEST_F(ShippedControllerScreensTest, EachDescriptionBuildsOverTheInstrumentsParametersWithoutAnError)
{
    for (const std::string& controller : ShippedControllers())
    {
        Quenmar::Testing::SingletonLogCapture log;
        mAskedNames.clear();
        ASSERT_TRUE(Build(controller)) << controller;
        ASSERT_NE(dynamic_cast<Tsk3Browser*>(mManager->GetControllerBrowser()), nullptr) << controller;
        for (const std::string& line : log.Lines())
            EXPECT_EQ(line.find("| error |"), std::string::npos) << line;
        // Every parameter the description names is one of the instrument's.
        EXPECT_FALSE(mAskedNames.empty());
        for (const std::string& name : mAskedNames)
            EXPECT_TRUE(GetParamIdFromName(kInstrumentId, name).has_value()) << name;
    }
}

TEST_F(ShippedControllerScreensTest, PagesAreFullAndEveryTextFitsTheKeyboard)
{
    for (const std::string& controller : ShippedControllers())
    {
        ASSERT_TRUE(Build(controller)) << controller;
        const std::vector<Tsk3Screen2L*> pages = SoundPages();
        EXPECT_GE(pages.size(), 5u) << "the sound's main sections";
        std::set<int32_t> bound;
        for (Tsk3Screen2L* page : pages)
        {
            const std::string title = page->GetLine(0).mText;
            EXPECT_FALSE(title.empty()) << page->GetName();
            EXPECT_LE(title.size(), kLineBytes) << title;
            EXPECT_LE(page->GetLine(1).mText.size(), kLineBytes) << title;
            std::set<int> indexes;
            for (const auto& child : page->GetChildren())
            {
                auto* button = dynamic_cast<Tsk3SysexButton*>(child.get());
                ASSERT_NE(button, nullptr) << child->GetName();
                ASSERT_TRUE(button->GetIndex().has_value()) << child->GetName();
                EXPECT_TRUE(indexes.insert(*button->GetIndex()).second) << child->GetName();
                const std::string label = button->GetText(true);
                EXPECT_FALSE(label.empty()) << child->GetName();
                EXPECT_LE(label.size(), kButtonTextBytes) << label;
                auto* control = dynamic_cast<Tsk3SysexButtonControlled*>(button);
                if (control == nullptr)
                    continue;
                EXPECT_TRUE(bound.insert(control->GetParamId()).second) << "bound twice: " << label;
                // What the button shows beside its label, across the range: within the width, and
                // a switch's positions still tell apart once cut to the width.
                std::set<std::string> shown;
                for (float value : kMeasuredValues)
                {
                    mListeners.at(control->GetParamId())
                        ->ParamChangedNotification(control->GetParamId(), ParamValue(value), 0);
                    const std::string text = control->GetValueText();
                    EXPECT_FALSE(text.empty()) << label;
                    if (Descriptor(control->GetParamId()).GetItemList().mItems.empty())
                    {
                        EXPECT_LE(text.size(), kButtonTextBytes) << label << ": " << text;
                    }
                    shown.insert(text.substr(0, kButtonTextBytes));
                }
                const size_t items = Descriptor(control->GetParamId()).GetItemList().mItems.size();
                if (items != 0)
                {
                    EXPECT_EQ(shown.size(), std::min(items, std::size(kMeasuredValues))) << label;
                }
            }
            // Full: every keyboard button has a use on every page, and none is out of range.
            EXPECT_EQ(indexes.size(), static_cast<size_t>(kKeyboardButtons)) << title;
            EXPECT_EQ(*indexes.rbegin(), kKeyboardButtons - 1) << title;
        }
    }
}

TEST_F(ShippedControllerScreensTest, TheLastButtonWalksThePagesTheBackButtonReturnsAndTheEncoderEdits)
{
    for (const std::string& controller : ShippedControllers())
    {
        ASSERT_TRUE(Build(controller)) << controller;
        const std::vector<Tsk3Screen2L*> pages = SoundPages();
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(ShowingPage(), "Presets");
        for (Tsk3Screen2L* page : pages)
        {
            Press(kKeyboardButtons - 1);
            ASSERT_EQ(ShowingPage(), page->GetName());
            // The page's first control is lit, so the encoder edits it at once.
            auto* first = dynamic_cast<Tsk3SysexButtonControlled*>(page->GetChildren().front().get());
            ASSERT_NE(first, nullptr) << page->GetName();
            EXPECT_TRUE(first->IsToggled()) << page->GetName();
            const float before = Value(first->GetParamId());
            ControllerEvent turn;
            turn.mKind = ControllerEvent::Kind::EncoderTurn;
            turn.mValue = 3;
            EXPECT_TRUE(mManager->DispatchControllerEvent(turn)) << page->GetName();
            EXPECT_FLOAT_EQ(Value(first->GetParamId()), before + 0.03f) << page->GetName();
        }
        // The last page's button returns to the presets; back goes one page back.
        Press(kKeyboardButtons - 1);
        EXPECT_EQ(ShowingPage(), "Presets");
        Press(kKeyboardButtons - 1);
        Press(kKeyboardButtons - 1);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(ShowingPage(), pages[1]->GetName());
        mManager->DispatchControllerEvent(ControllerEvent::BackButton(1));
        mManager->DispatchControllerEvent(ControllerEvent::BackButton(0));
        EXPECT_EQ(ShowingPage(), pages[0]->GetName());
        // Another control of the page takes the encoder when its button is pressed.
        auto* second = dynamic_cast<Tsk3SysexButtonControlled*>(pages[0]->GetChildren()[1].get());
        ASSERT_NE(second, nullptr);
        Press(1);
        EXPECT_TRUE(second->IsToggled());
        EXPECT_FALSE(dynamic_cast<SysexButton*>(pages[0]->GetChildren().front().get())->IsToggled());
    }
}

TEST_F(ShippedControllerScreensTest, TheKeyboardMarksTheButtonOfTheControlTheEncoderEdits)
{
    constexpr int kControls = kKeyboardButtons - 1;
    for (const std::string& controller : ShippedControllers())
    {
        ASSERT_TRUE(Build(controller)) << controller;
        const std::vector<Tsk3Screen2L*> pages = SoundPages();
        ASSERT_FALSE(pages.empty());
        std::map<int, uint8_t> first;
        for (Tsk3Screen2L* page : pages)
        {
            mSent.clear();
            Press(kKeyboardButtons - 1);
            ASSERT_EQ(ShowingPage(), page->GetName());
            FlushButtons(*page);
            const std::map<int, uint8_t> kinds = SentButtonKinds();
            ASSERT_EQ(kinds.size(), static_cast<size_t>(kKeyboardButtons)) << page->GetName();
            // The first control is lit: its button alone looks different; the others look alike.
            for (int index = 1; index < kControls; ++index)
            {
                EXPECT_NE(kinds.at(index), kinds.at(0)) << page->GetName() << " button " << index;
                EXPECT_EQ(kinds.at(index), kinds.at(1)) << page->GetName() << " button " << index;
            }
            if (first.empty())
                first = kinds;
        }
        // Back on the first page, another control takes the mark with the encoder.
        Press(kKeyboardButtons - 1);
        Press(kKeyboardButtons - 1);
        ASSERT_EQ(ShowingPage(), pages.front()->GetName());
        FlushButtons(*pages.front());
        mSent.clear();
        Press(2);
        FlushButtons(*pages.front());
        const std::map<int, uint8_t> kinds = SentButtonKinds();
        ASSERT_EQ(kinds.count(0), 1u);
        ASSERT_EQ(kinds.count(2), 1u);
        EXPECT_EQ(kinds.at(2), first.at(0)) << "the pressed control is marked";
        EXPECT_EQ(kinds.at(0), first.at(1)) << "the control it took over from is not";
    }
}

TEST_F(ShippedControllerScreensTest, EveryPopupIsOneTheInstrumentSendsAndShowsOverEveryPage)
{
    const auto display = GetParamIdFromName(kInstrumentId, "Hardware Display");
    ASSERT_TRUE(display.has_value());
    const auto displayId = static_cast<int32_t>(*display);
    const bool partOffsets = GetParamIdFromName(kInstrumentId, "Slot1_Transpose").has_value() ||
                             GetParamIdFromName(kInstrumentId, "Slot1_TransposeOctave").has_value();
    struct Kind
    {
        int mPopup;
        ControllerEvent::Kind mEvent;
        uint8_t mType; // the screen message the popup sends
        bool mSent;    // whether the instrument ever sends the event
    };
    // A moved control's value always; a part's transposition only with the parts' parameters; no
    // split point, which nothing of the instrument reports.
    const std::vector<Kind> kinds = {
        {Tsk3Popup::kParamValue, ControllerEvent::Kind::ParameterPopup, 28, true},
        {Tsk3Popup::kPartOffset, ControllerEvent::Kind::PartOffset, 27, partOffsets},
        {Tsk3Popup::kSplitPoint, ControllerEvent::Kind::SplitPoint, 24, false},
    };
    for (const std::string& controller : ShippedControllers())
    {
        ASSERT_TRUE(Build(controller)) << controller;
        const std::vector<Tsk3Popup*> popups = All<Tsk3Popup>();
        std::set<int> held;
        for (Tsk3Popup* popup : popups)
        {
            const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                           [popup](const Kind& k) { return k.mPopup == popup->GetKind(); });
            ASSERT_NE(kind, kinds.end()) << popup->GetName() << ": a popup of two plain lines shows nothing";
            EXPECT_TRUE(kind->mSent) << popup->GetName() << ": its event never comes";
            EXPECT_TRUE(held.insert(popup->GetKind()).second) << popup->GetName() << ": a second of its kind";
        }
        EXPECT_EQ(held.count(Tsk3Popup::kParamValue), 1u) << "a moved control shows its value";

        // On the preset page and on each sound page in turn, each popup takes its event and shows.
        const size_t pages = SoundPages().size() + 1;
        for (size_t page = 0; page < pages; ++page, Press(kKeyboardButtons - 1))
        {
            const std::string showing = ShowingPage();
            ASSERT_FALSE(showing.empty()) << page;
            for (const Kind& kind : kinds)
            {
                if (held.count(kind.mPopup) == 0)
                    continue;
                ControllerEvent event;
                event.mKind = kind.mEvent;
                event.mTitle = "Cutoff";
                event.mText = "1.00 kHz";
                mData.erase(displayId);
                EXPECT_TRUE(mManager->DispatchControllerEvent(event)) << showing;
                const auto sent = mData.find(displayId);
                ASSERT_NE(sent, mData.end()) << showing;
                const uint8_t* bytes = nullptr;
                size_t length = 0;
                sent->second.GetData(bytes, length);
                ASSERT_GT(length, 0u) << showing;
                EXPECT_EQ(bytes[0], kind.mType) << showing;
            }
        }
    }
}

TEST_F(ShippedControllerScreensTest, TheKeyboardsShippedDefinitionSendsItsScreensThroughItsPort)
{
    constexpr const char* kKeyboard = "Tessark mk3";
    // Its definition's page ("patchid_global") and the screen's property ("subcommandid").
    constexpr uint8_t kGlobalPage = 0x01;
    constexpr uint8_t kScreenProperty = 32;
    auto journal = std::make_shared<WrapperLib::Testing::MidiJournal>();
    OutputMidiManager output(
        std::make_unique<WrapperLib::Testing::RecordingMidiOutputPortFactory>(1, journal));
    HardwareOutput::RegisterControllerSenders(output);
    OutputMidiManager::FrontEnd midiFrontEnd;
    // The keyboard's port as the system names it.
    midiFrontEnd.mOutputDevices = [] { return std::vector<std::string>{"Tessark mk3 MIDI"}; };
    output.SetFrontEnd(midiFrontEnd);
    OutputMidiManager::ParamResolver resolver;
    resolver.mFindParam = [](const std::string& name)
    {
        const auto index = GetParamIdFromName(kInstrumentId, name);
        return index ? static_cast<int32_t>(*index) : -1;
    };
    resolver.mValueCount = [](int32_t id) { return Descriptor(id).GetItemList().mItems.size(); };
    const std::string controllers = FindResource("controllers/controllers-common.prefmidi.xml");
    ASSERT_FALSE(controllers.empty());
    {
        Quenmar::Testing::SingletonLogCapture log;
        output.LoadMIDIControllers(controllers, resolver);
        for (const std::string& line : log.Lines())
            EXPECT_EQ(line.find("| error |"), std::string::npos) << line;
    }
    EXPECT_EQ(output.FindControllersWithConnectedOutput(), std::vector<std::string>{kKeyboard})
        << "the keyboard is recognised by its port; the generic models have none";
    ASSERT_TRUE(output.SelectControllerByName(kKeyboard));

    // The pages write their screen messages into "Hardware Display".
    const auto display = GetParamIdFromName(kInstrumentId, "Hardware Display");
    ASSERT_TRUE(display.has_value());
    const auto displayId = static_cast<int32_t>(*display);
    ASSERT_TRUE(Build(kKeyboard));
    Press(kKeyboardButtons - 1);
    const auto screen = mData.find(displayId);
    ASSERT_NE(screen, mData.end()) << "the sound page is shown";
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    screen->second.GetData(bytes, length);
    ASSERT_NE(bytes, nullptr);
    ASSERT_GT(length, 0u);
    const std::string message(reinterpret_cast<const char*>(bytes), length);

    journal->Clear();
    output.ParamChangedNotification(static_cast<ParamId>(displayId), screen->second, 2);
    while (!output.GetPendingValues().empty())
        output.RunTimerPass();
    ASSERT_EQ(journal->Entries().size(), 1u) << "one message per screen";
    const juce::MidiMessage expected =
        HardwareOutput::BuildPropertyTextFrame(kGlobalPage, kScreenProperty, message);
    const std::vector<uint8_t> expectedBytes(expected.getRawData(),
                                             expected.getRawData() + expected.getRawDataSize());
    EXPECT_EQ(journal->Entries().front().mBytes, expectedBytes)
        << "the screen leaves as the keyboard's property message, on its global page";
}

} // namespace
