// The hardware output manager on a fake front end whose parameters record
// every change: display payloads cut to the display parameter, a burst of
// screens paced to one per short period with the last one kept, soft
// connect, the undo, redo, screen-button and transpose LEDs, browsing from
// the keyboard's encoder through a preset browser, and that nothing it does
// before the preset browser exists (or when the preset side fails inside a
// timer or the undo callback) leaves the manager as an exception. The display
// road is also followed through a real output manager to the exact
// system-exclusive bytes on a recording port.
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "jucequenmarlib/tests/PresetBrowser/IdleBrowserPanel.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/Tskm3Browser.h"
#include "wrapperlib/src/Midi/HardwareOutput/ControllerSenders.h"
#include "wrapperlib/src/Midi/HardwareOutput/ScreenPayload.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/tests/EngineHost/LogCapture.h"
#include "wrapperlib/tests/VST3Midi/RecordingMidiOutput.h"

#include "basictools/tests/TestFolders.h"
#include "jucequenmarlib/tests/Preset/QuietPresetHost.h"
#include "encoding/Accessibility.h"
#include "Midi/MidiControllerNames.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{

using JuceQuenmarLib::PresetBrowserController;
using JuceQuenmarLib::PresetData;
using JuceQuenmarLib::PresetDataId;
using JuceQuenmarLib::PresetManager;

/// Slot 0's parameters by name; a change is recorded only when the value differs, as the front end
/// does. Their ids are internal ones, with the top bit set, as the reserved parameters' are.
size_t Index(int32_t id)
{
    return static_cast<size_t>(static_cast<uint32_t>(id) - 0x80000000u);
}
int32_t IdOf(size_t index)
{
    return static_cast<int32_t>(0x80000000u + static_cast<uint32_t>(index));
}

class FakeParams
{
public:
    struct Change
    {
        std::string mName;
        ParamValue mValue;
    };

    int32_t Add(const std::string& name, std::vector<std::string> texts = {},
                ParamValue value = ParamValue(0.0f))
    {
        const int32_t id = IdOf(mNames.size());
        mNames.push_back(name);
        mTexts.push_back(std::move(texts));
        mValues.push_back(std::move(value));
        return id;
    }
    int32_t Find(const std::string& name) const
    {
        for (size_t i = 0; i < mNames.size(); ++i)
            if (mNames[i] == name)
                return IdOf(i);
        return -1;
    }
    void Set(int32_t id, const ParamValue& value)
    {
        if (mValues[Index(id)] == value && mValues[Index(id)].GetKind() == value.GetKind())
            return;
        mValues[Index(id)] = value;
        mChanges.push_back({mNames[Index(id)], value});
        if (mOnChange)
            mOnChange(id, value);
    }
    void SetFloat(const std::string& name, float value) { mValues[Index(Find(name))] = ParamValue(value); }

    std::vector<Change> TakeChanges() { return std::exchange(mChanges, {}); }
    /// The data values written to the parameter, as texts.
    std::vector<std::string> TakeTexts(const std::string& name)
    {
        std::vector<std::string> texts;
        for (const Change& change : TakeChanges())
        {
            if (change.mName != name || change.mValue.IsFloat())
                continue;
            const uint8_t* bytes = nullptr;
            size_t length = 0;
            change.mValue.GetData(bytes, length);
            texts.emplace_back(reinterpret_cast<const char*>(bytes), length);
        }
        return texts;
    }
    std::vector<std::pair<std::string, float>> TakeFloats()
    {
        std::vector<std::pair<std::string, float>> floats;
        for (const Change& change : TakeChanges())
            if (change.mValue.IsFloat())
                floats.emplace_back(change.mName, change.mValue.GetFloat());
        return floats;
    }

    std::vector<std::string> mNames;
    std::vector<std::vector<std::string>> mTexts;
    std::vector<ParamValue> mValues;
    std::vector<Change> mChanges;
    std::function<void(int32_t, const ParamValue&)> mOnChange;
};

struct FakeUndo
{
    bool Can(bool undo) const
    {
        if (mThrow)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        return undo ? mCanUndo : mCanRedo;
    }
    bool mCanUndo = false;
    bool mCanRedo = false;
    bool mThrow = false;
};

/// A port whose device cannot speak back (the soft disconnect is for it).
class MutePort : public IMidiOutputPort
{
public:
    bool LockPort() override { return true; }
    bool UnlockPort() override { return true; }
    bool SendMidiMessage(const juce::MidiMessage&) override { return true; }
    bool SendMidiBuffer(const juce::MidiBuffer&) override { return true; }
    bool SendSoftDisconnect() override
    {
        ++mDisconnects;
        return true;
    }
    bool CanSpeak() override { return false; }
    int32_t GetLockState() override { return 0; }
    int mDisconnects = 0;
};

/// A browser over a fixed list of presets: the highlight moves by whole steps, a load takes the
/// highlighted one.
class SteppingBrowser : public PresetBrowserController
{
public:
    SteppingBrowser(const std::string& database, JuceQuenmarLib::IPresetManager* manager)
        : PresetBrowserController(database, manager, {"Tarvex3"})
    {
    }
    PresetDataId GetRelativePreset(int steps, float) override
    {
        mHighlight = std::clamp(mHighlight + steps, 0, static_cast<int>(mNames.size()) - 1);
        return PresetDataId("Bank", mNames[static_cast<size_t>(mHighlight)], "Keys", "Me");
    }
    void LoadSelectedPreset() override { mLoaded.push_back(mNames[static_cast<size_t>(mHighlight)]); }

    std::vector<std::string> mNames{"Alpha", "Beta", "Gamma", "Delta", "Omega"};
    int mHighlight = 0;
    std::vector<std::string> mLoaded;
};

/// The plain-text preset screen the manager shows for a preset.
std::string PresetScreen(const std::string& instrument, const std::string& marked, const std::string& type,
                         const std::string& liked = "")
{
    return HardwareOutput::EncodeScreenFields({{1, instrument}, {2, marked}, {3, type}, {4, liked}});
}

class OutputHWManagerTest : public ::testing::Test
{
protected:
    OutputHWManagerTest()
    {
        mDisplay = mParams.Add(OutputHWManager::kDisplayParam, {}, ParamValue("", 0));
        mParams.Add(OutputHWManager::kSendSoftConnectParam);
        mParams.Add(OutputHWManager::kUndoLedParam, {"off", "on", "pressed"});
        mParams.Add(OutputHWManager::kRedoLedParam, {"off"});
        for (const char* name : OutputHWManager::kScreenButtonLedParams)
            mParams.Add(name, {"a", "b", "c", "d"});
        mParams.mTexts[Index(mParams.Find("HardwareDisplayLEDControl4"))] = {"a", "b", "c"};
    }

    HardwareFrontEnd FrontEnd()
    {
        HardwareFrontEnd frontEnd;
        frontEnd.mFindParam = [this](const std::string& name) { return mParams.Find(name); };
        frontEnd.mValueTexts = [this](int32_t id) { return mParams.mTexts[Index(id)]; };
        frontEnd.mParamValue = [this](int32_t id) { return mParams.mValues[Index(id)]; };
        frontEnd.mSetParam = [this](int32_t id, const ParamValue& value) { mParams.Set(id, value); };
        frontEnd.mMaxDataLength = [this](int32_t) { return mDisplaySize; };
        frontEnd.mControllerName = [this] { return mControllerName; };
        frontEnd.mControllerFlags = [this] { return mFlags; };
        frontEnd.mIsStandaloneHost = [this] { return mStandalone; };
        frontEnd.mOutputPort = [this]() -> IMidiOutputPort* { return &mPort; };
        frontEnd.mCanUndoOrRedo = [this](bool undo) { return mUndo.Can(undo); };
        frontEnd.mPresetManager = [this] { return mPresets.get(); };
        return frontEnd;
    }
    std::vector<std::string> Screens() { return mParams.TakeTexts(OutputHWManager::kDisplayParam); }

    FakeParams mParams;
    int32_t mDisplay = -1;
    size_t mDisplaySize = 256;
    std::string mControllerName = "Some Keyboard";
    uint32_t mFlags = 0;
    bool mStandalone = false;
    MutePort mPort;
    FakeUndo mUndo;
    std::unique_ptr<PresetManager> mPresets;
};

} // namespace

TEST_F(OutputHWManagerTest, ABurstOfScreensLeavesAtOncePerPeriodAndTheLastOneIsKept)
{
    OutputHWManager manager(FrontEnd());
    manager.QueueScreen("fields A", "", "buttons A");
    EXPECT_EQ(Screens(), (std::vector<std::string>{"fields A", "buttons A"})) << "the first goes out at once";
    EXPECT_TRUE(manager.isTimerRunning(OutputHWManager::kScreenThrottle));
    EXPECT_EQ(manager.getTimerInterval(OutputHWManager::kScreenThrottle), 33);

    manager.QueueScreen("fields B", "header B", "buttons B");
    manager.QueueScreen("fields C", "header C", "buttons C");
    EXPECT_TRUE(Screens().empty()) << "within the period nothing is sent";
    EXPECT_TRUE(manager.IsScreenPending());

    manager.timerCallback(OutputHWManager::kScreenThrottle);
    EXPECT_EQ(Screens(), (std::vector<std::string>{"fields C", "header C", "buttons C"}))
        << "only the last screen of the burst, in field, header, buttons order";
    EXPECT_FALSE(manager.IsScreenPending());
    EXPECT_FALSE(manager.isTimerRunning(OutputHWManager::kScreenThrottle));

    manager.timerCallback(OutputHWManager::kScreenThrottle);
    EXPECT_TRUE(Screens().empty()) << "an expiry with nothing pending sends nothing";

    manager.QueueScreen("fields D", "", "");
    EXPECT_EQ(Screens(), std::vector<std::string>{"fields D"})
        << "after the period a screen leaves at once again";
}

TEST_F(OutputHWManagerTest, DisplayTextsAreCutToTheParameterAndRememberedForThePopupsEnd)
{
    mDisplaySize = 8;
    OutputHWManager manager(FrontEnd());
    manager.SendDisplayText("0123456789", true);
    EXPECT_EQ(Screens(), std::vector<std::string>{"01234567"});
    EXPECT_EQ(manager.GetLastDisplayText(), "0123456789");

    manager.SendDisplayText("popup", false);
    EXPECT_EQ(Screens(), std::vector<std::string>{"popup"});
    EXPECT_EQ(manager.GetLastDisplayText(), "0123456789") << "a text sent without remember is not kept";

    manager.timerCallback(OutputHWManager::kPopupEnd);
    EXPECT_EQ(Screens(), std::vector<std::string>{"01234567"}) << "the popup's end shows the remembered text";

    manager.SendDisplayText("0123456789", true);
    EXPECT_TRUE(Screens().empty()) << "an unchanged payload reaches the keyboard only after another one";

    mParams.mNames[Index(mDisplay)] = "Other";
    manager.SendDisplayText("gone", true);
    EXPECT_TRUE(Screens().empty());
    EXPECT_EQ(manager.GetLastDisplayText(), "0123456789") << "without the display parameter nothing changes";
}

TEST_F(OutputHWManagerTest, TheKeyboardIsToldByItsWholeName)
{
    struct Case
    {
        std::string mName;
        bool mCompact;
        bool mSmall;
        bool mThird;
    };
    const Case cases[] = {
        {JuceQuenmarLib::MidiControllerNames::kThirdGenKeyboard, false, false, true},
        {JuceQuenmarLib::MidiControllerNames::kCompactThirdGenKeyboard, true, false, false},
        {JuceQuenmarLib::MidiControllerNames::kSmallThirdGenKeyboard, false, true, false},
        {JuceQuenmarLib::MidiControllerNames::kThirdGenKeyboard + " ", false, false, false},
        {"tessark mk3", false, false, false},
        {"", false, false, false},
    };
    OutputHWManager manager(FrontEnd());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mControllerName = c.mName;
        EXPECT_EQ(manager.IsTskm3Keyboard(), c.mCompact);
        EXPECT_EQ(manager.IsPocketra3Keyboard(), c.mSmall);
        EXPECT_EQ(manager.IsTsk3Keyboard(), c.mThird);
    }
    EXPECT_FALSE(manager.CanSelectFilteringMode());
    mFlags = ControllerFlags::kCanSelectFilteringMode;
    EXPECT_TRUE(manager.CanSelectFilteringMode());
}

TEST_F(OutputHWManagerTest, SoftConnectSetsItsParameterAndDisconnectsAPortThatCannotSpeak)
{
    OutputHWManager manager(FrontEnd());
    manager.OnSoftConnect();
    EXPECT_EQ(mParams.TakeFloats(),
              (std::vector<std::pair<std::string, float>>{{"HardwareSendSoftConnect", 1.0f}}));
    EXPECT_EQ(mPort.mDisconnects, 0);

    manager.SendSoftConnect(false);
    EXPECT_EQ(mParams.TakeFloats(),
              (std::vector<std::pair<std::string, float>>{{"HardwareSendSoftConnect", 0.0f}}));
    EXPECT_EQ(mPort.mDisconnects, 1);

    mStandalone = true;
    manager.SendSoftConnect(false);
    EXPECT_EQ(mPort.mDisconnects, 1) << "the maker's standalone application keeps its ports";

    mStandalone = false;
    mParams.mNames[Index(mParams.Find("HardwareSendSoftConnect"))] = "Other";
    manager.SendSoftConnect(false);
    EXPECT_EQ(mPort.mDisconnects, 1) << "a product without the parameter does nothing";
}

TEST_F(OutputHWManagerTest, UndoAndRedoLedsFollowTheHistoryAndSendOnlyChanges)
{
    OutputHWManager manager(FrontEnd());
    manager.UndoSystemChanged();
    EXPECT_TRUE(mParams.TakeFloats().empty()) << "both start dark: a first update to dark sends nothing";

    mUndo.mCanUndo = true;
    mUndo.mCanRedo = true;
    manager.UndoSystemChanged();
    // Redo has a single value text: its value is 0 whatever the level, and the parameter already
    // holds 0.
    EXPECT_EQ(mParams.TakeFloats(),
              (std::vector<std::pair<std::string, float>>{{"HardwareUndoLEDControl", 0.5f}}));
    manager.UndoSystemChanged();
    EXPECT_TRUE(mParams.TakeFloats().empty()) << "no change, nothing sent";

    manager.UpdateUndoRedoLED(true, true);
    EXPECT_EQ(mParams.TakeFloats(),
              (std::vector<std::pair<std::string, float>>{{"HardwareUndoLEDControl", 1.0f}}));
    mUndo.mCanUndo = false;
    manager.UpdateUndoRedoLED(true, true);
    EXPECT_EQ(mParams.TakeFloats(),
              (std::vector<std::pair<std::string, float>>{{"HardwareUndoLEDControl", 0.0f}}))
        << "nothing to undo: dark even while pressed";
}

TEST_F(OutputHWManagerTest, ScreenButtonLedsTakeFourStatesAndRefuseOtherParameters)
{
    Quenmar::Testing::EngineHostLogCapture log;
    OutputHWManager manager(FrontEnd());
    struct Case
    {
        int32_t mButton;
        int32_t mState;
        std::vector<std::pair<std::string, float>> mExpected;
    };
    const Case cases[] = {
        {0, 2, {{"HardwareDisplayLEDControl1", 0.5f}}},
        {0, 1, {{"HardwareDisplayLEDControl1", 0.25f}}},
        {2, 3, {{"HardwareDisplayLEDControl3", 0.75f}}},
        {3, 1, {}},
        {4, 1, {}},
        {-1, 1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mButton);
        manager.SetHardwareScreenButtonLEDState(c.mButton, c.mState);
        EXPECT_EQ(mParams.TakeFloats(), c.mExpected);
    }
    EXPECT_EQ(log.Count("OutputHWManager hardware screen button LED States don't match with parameter values "
                        "items nb for HardwareDisplayLEDControl4"),
              1u);
}

TEST_F(OutputHWManagerTest, TransposeLedsLightTheSideOfTheOffsetInThePartsColour)
{
    mControllerName = JuceQuenmarLib::MidiControllerNames::kThirdGenKeyboard;
    mParams.Add("ControlPartShortcuts", {}, ParamValue(1.0f));
    mParams.Add("Slot1_TransposeOctave", {"-2", "-1", "0", "+1", "+2"}, ParamValue(0.7f));
    mParams.Add("Slot1_Transpose", {"-1", "0", "+1"}, ParamValue(0.0f));
    mParams.Add("Slot2_TransposeOctave", {"-1", "0", "+1"}, ParamValue(0.9f));
    mParams.Add("Slot2_Transpose", {"none"}, ParamValue(0.9f));
    for (const char* led : {"HWOctaveMinusLEDColor", "HWOctavePlusLEDColor", "HWTransposeMinusLEDColor",
                            "HWTransposePlusLEDColor"})
        mParams.Add(led, {"p1", "p2", "p1 lit", "p2 lit"}, ParamValue(-1.0f));
    OutputHWManager manager(FrontEnd());

    manager.UpdateTransposeLEDs();
    using Floats = std::vector<std::pair<std::string, float>>;
    EXPECT_EQ(mParams.TakeFloats(), (Floats{{"HWOctaveMinusLEDColor", 0.0f},
                                            {"HWOctavePlusLEDColor", 0.5f},
                                            {"HWTransposeMinusLEDColor", 0.5f},
                                            {"HWTransposePlusLEDColor", 0.0f}}));

    manager.SetTransposePart(1);
    manager.UpdateTransposeLEDs();
    // Part 2: octave at "+1" lights plus; its transpose has no "0" text, so neither side is lit.
    EXPECT_EQ(mParams.TakeFloats(), (Floats{{"HWOctaveMinusLEDColor", 0.25f},
                                            {"HWOctavePlusLEDColor", 0.75f},
                                            {"HWTransposeMinusLEDColor", 0.25f},
                                            {"HWTransposePlusLEDColor", 0.25f}}));

    mParams.SetFloat("ControlPartShortcuts", 0.5f);
    manager.SetTransposePart(0);
    manager.UpdateTransposeLEDs();
    EXPECT_TRUE(mParams.TakeFloats().empty()) << "the part shortcuts are off";
}

// The third-generation keyboard's part shortcut, held, points its octave and transpose lights at
// the part it names (one of the lights' two parts); let go, the lights are left as they are.
TEST_F(OutputHWManagerTest, ThePartShortcutHoldsItsParameterAndPointsTheTransposeLedsAtItsPart)
{
    mControllerName = JuceQuenmarLib::MidiControllerNames::kThirdGenKeyboard;
    mParams.Add("ControlPartShortcuts", {}, ParamValue(0.0f));
    // No offset parameters: every light shows the part's unlit colour, 0 or 1 of four.
    const char* lights[] = {"HWOctaveMinusLEDColor", "HWOctavePlusLEDColor", "HWTransposeMinusLEDColor",
                            "HWTransposePlusLEDColor"};
    for (const char* led : lights)
        mParams.Add(led, {"p1", "p2", "p1 lit", "p2 lit"}, ParamValue(-1.0f));
    Quenmar::Testing::TempFolder folder;
    const std::string description = (folder.Path() / "keyboard.xml").string();
    std::ofstream(description)
        << "<rootnode><syxcomponents><tsk3_browser title=\"K\"/></syxcomponents></rootnode>";
    HardwareFrontEnd frontEnd = FrontEnd();
    frontEnd.mFindResource = [&description](const std::string&) { return description; };
    OutputHWManager manager(std::move(frontEnd));
    ASSERT_TRUE(manager.BuildSysexBrowser(mControllerName, true));
    JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(manager.GetControllerBrowser()->GetSlot("PartShortcutPressed", slot));
    auto& pressed = boost::any_cast<std::function<void(int, int)>&>(slot.mValue);
    mParams.TakeChanges();

    using Floats = std::vector<std::pair<std::string, float>>;
    auto lightsAt = [&lights](float value)
    {
        Floats floats;
        for (const char* led : lights)
            floats.emplace_back(led, value);
        return floats;
    };
    struct Step
    {
        const char* mWhat;
        int mPart;
        int mValue;
        bool mHeld;
        Floats mFloats;
    };
    Floats second = lightsAt(0.25f);
    second.insert(second.begin(), {"ControlPartShortcuts", 1.0f});
    const Step steps[] = {
        {"held for the second part", 1, 1, true, second},
        {"a third part is no part of the lights: they stay on the second", 2, 1, true, {}},
        {"the first part", 0, 1, true, lightsAt(0.0f)},
        {"let go", 1, 0, false, {{"ControlPartShortcuts", 0.0f}}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhat);
        pressed(step.mPart, step.mValue);
        EXPECT_EQ(manager.IsPartShortcutHeld(), step.mHeld);
        EXPECT_EQ(mParams.TakeFloats(), step.mFloats);
    }

    mControllerName = "Some Keyboard";
    pressed(1, 1);
    EXPECT_FALSE(manager.IsPartShortcutHeld()) << "only the third-generation keyboard has the shortcut";
    EXPECT_TRUE(mParams.TakeFloats().empty());
}

TEST_F(OutputHWManagerTest, NothingBeforeThePresetBrowserExistsLeavesTheManagerAsAnError)
{
    OutputHWManager withoutPresets(FrontEnd());
    mPresets = std::make_unique<PresetManager>();
    OutputHWManager withoutBrowser(FrontEnd());
    for (OutputHWManager* manager : {&withoutPresets, &withoutBrowser})
    {
        EXPECT_NO_THROW(manager->ShowHighlightedPreset());
        EXPECT_NO_THROW(manager->BrowsePresetRelative(1, 0.0f, true));
        EXPECT_NO_THROW(manager->SetFilterCategory(1));
        EXPECT_NO_THROW(manager->RemoveSlotOnCurrentPreset(1));
        EXPECT_NO_THROW(manager->timerCallback(OutputHWManager::kBrowseLoad));
        EXPECT_NO_THROW(manager->timerCallback(OutputHWManager::kLikedEnd));
        EXPECT_FALSE(manager->isTimerRunning(OutputHWManager::kBrowseLoad)) << "no load is scheduled";
    }
    EXPECT_EQ(withoutBrowser.GetLastFilterCategory(), 0) << "a refused category is not recorded";
}

TEST_F(OutputHWManagerTest, AnErrorOfThePresetSideEndsInTheTimerOrUndoCallbackLogged)
{
    Quenmar::Testing::EngineHostLogCapture log;
    OutputHWManager manager(FrontEnd());
    manager.SendDisplayText("remembered", true);
    mParams.mOnChange = [](int32_t, const ParamValue&)
    { throw std::runtime_error("The preset Browser Controller hasn't been created yet"); };
    EXPECT_THROW(manager.SendDisplayText("other", false), std::runtime_error)
        << "the fake's error leaves a direct call, as the front end's would";

    EXPECT_NO_THROW(manager.timerCallback(OutputHWManager::kPopupEnd));
    mUndo.mThrow = true;
    EXPECT_NO_THROW(manager.UndoSystemChanged());
    EXPECT_EQ(log.Count("The preset Browser Controller hasn't been created yet"), 2u);
}

TEST_F(OutputHWManagerTest, TheEncoderShowsEachStepAndLoadsTheLastOneAfterAPause)
{
    Quenmar::Testing::TempFolder folder;
    mPresets = std::make_unique<PresetManager>();
    auto browser = std::make_shared<SteppingBrowser>((folder.Path() / "db.db3").string(), mPresets.get());
    mPresets->SetPresetBrowserController(browser);
    mPresets->GetCurrentPreset().mId = PresetDataId("Bank", "Alpha", "Keys", "Me");
    OutputHWManager manager(FrontEnd());

    manager.BrowsePresetRelative(1, 0.0f, true);
    manager.BrowsePresetRelative(1, 0.0f, true);
    manager.BrowsePresetRelative(1, 0.0f, true);
    EXPECT_EQ(Screens(), (std::vector<std::string>{PresetScreen("Preset", " Beta", "Keys"),
                                                   PresetScreen("Preset", " Gamma", "Keys"),
                                                   PresetScreen("Preset", " Delta", "Keys")}))
        << "every step is shown at once, marked as browsed";
    EXPECT_TRUE(manager.IsBrowsing());
    EXPECT_TRUE(browser->mLoaded.empty()) << "nothing loads while the encoder turns";
    EXPECT_TRUE(manager.isTimerRunning(OutputHWManager::kBrowseLoad));
    EXPECT_EQ(manager.getTimerInterval(OutputHWManager::kBrowseLoad), 300);

    manager.timerCallback(OutputHWManager::kBrowseLoad);
    EXPECT_EQ(browser->mLoaded, std::vector<std::string>{"Delta"}) << "one load, of the last preset shown";

    manager.BrowsePresetRelative(-3, 0.0f, false);
    EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen("Preset", "*Alpha", "Keys")})
        << "back on the loaded preset: marked as loaded";
    EXPECT_FALSE(manager.IsBrowsing());
    EXPECT_FALSE(manager.isTimerRunning(OutputHWManager::kBrowseLoad))
        << "a step without load schedules none";

    mPresets->GetCurrentPreset().mId.mIsFavorite = true;
    mPresets->GetCurrentPreset().mId.mName = "Alpha";
    manager.ShowCurrentPreset(false);
    EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen("Preset", "*Alpha", "Keys", "F ")});
}

TEST_F(OutputHWManagerTest, APartBeingLoadedShowsThePartsInstrumentAndNameWithTheCategoryLine)
{
    Quenmar::Testing::TempFolder folder;
    mPresets = std::make_unique<PresetManager>();
    auto browser = std::make_shared<SteppingBrowser>((folder.Path() / "db.db3").string(), mPresets.get());
    mPresets->SetPresetBrowserController(browser);
    PresetData& loaded = mPresets->GetCurrentPreset();
    loaded.mId = PresetDataId("Bank", "Alpha", "Keys", "Me");
    loaded.mId.mSubtype = "Mellow";
    loaded.mId.mIsFavorite = true;
    PresetDataId solo("Bank", "Solo", "Lead", "Me");
    solo.mInstrumentId = 3;
    loaded.mChildren = {solo, PresetDataId()};
    const std::string soloInstrument = JuceQuenmarLib::GetInstrumentName(3, false);
    ASSERT_FALSE(soloInstrument.empty());
    OutputHWManager manager(FrontEnd());

    struct Case
    {
        unsigned mPart;
        std::string mLine1;
        std::string mLine2;
        std::string mLiked;
    };
    const std::vector<Case> cases{
        {0, "Preset", "*Alpha", "F "},
        {1, "Part1 " + soloInstrument, "*Solo", ""},
        {2, "Part2 Replace", "*Browse to load", ""},
    };
    for (const Case& c : cases)
    {
        manager.SetPartMode(c.mPart);
        manager.ShowCurrentPreset(false);
        EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen(c.mLine1, c.mLine2, "Mellow", c.mLiked)})
            << "part " << c.mPart << ": the subtype is the category line; only the whole preset is liked";
    }
}

TEST_F(OutputHWManagerTest, APresetIsBrowsedWhenItsNamePackOrInstrumentDiffersFromThePartBeingLoaded)
{
    Quenmar::Testing::TempFolder folder;
    mPresets = std::make_unique<PresetManager>();
    auto browser = std::make_shared<SteppingBrowser>((folder.Path() / "db.db3").string(), mPresets.get());
    mPresets->SetPresetBrowserController(browser);
    PresetData& loaded = mPresets->GetCurrentPreset();
    loaded.mId = PresetDataId("Bank", "Alpha", "Keys", "Me");
    loaded.mId.mIsFavorite = true;
    PresetDataId solo("Bank", "Solo", "Lead", "Me");
    loaded.mChildren = {solo, PresetDataId()};
    OutputHWManager manager(FrontEnd());

    struct Case
    {
        unsigned mPart;
        PresetDataId mShown;
        bool mBrowsing;
        std::string mLine2;
    };
    PresetDataId soloRetyped("Bank", "Solo", "Pad", "Someone else");
    PresetDataId alphaUnliked("Bank", "Alpha", "Pad", "Me");
    const std::vector<Case> cases{
        {1, soloRetyped, false, "*Solo"},
        {1, PresetDataId("Bank", "Beta", "Lead", "Me"), true, " Beta"},
        {1, PresetDataId("Other", "Solo", "Lead", "Me"), true, " Solo"},
        {0, alphaUnliked, false, "*Alpha"},
        {0, PresetDataId("Bank", "Solo", "Lead", "Me"), true, " Solo"},
    };
    for (const Case& c : cases)
    {
        manager.SetPartMode(c.mPart);
        PresetData shown;
        shown.mId = c.mShown;
        manager.ShowPreset(shown, false, false);
        EXPECT_EQ(manager.IsBrowsing(), c.mBrowsing)
            << c.mShown.mPack << "/" << c.mShown.mName << " part " << c.mPart;
        EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen(c.mPart == 0 ? "Preset" : "Part1 Replace",
                                                                   c.mLine2, c.mShown.mType)})
            << c.mShown.mName << " part " << c.mPart;
    }
}

TEST_F(OutputHWManagerTest, PlainTextFilterItemsCentreTheirLinesWithTheKeyboardsArrowsAndIndicator)
{
    Quenmar::Testing::TempFolder folder;
    const JuceQuenmarLib::HardwareBrowseDisplay selected{"Keys", "Types", "", true};
    const JuceQuenmarLib::HardwareBrowseDisplay detailed{"A very long item name", "Types", "Detail", false};
    struct Case
    {
        std::string mKeyboard;
        bool mWithPresets;
        JuceQuenmarLib::HardwareBrowseDisplay mItem;
        std::map<int32_t, std::string> mFields;
    };
    const std::string small = JuceQuenmarLib::MidiControllerNames::kSmallThirdGenKeyboard;
    const std::vector<Case> cases{
        {"Some Keyboard",
         false,
         selected,
         {{1, "<    Types     >"}, {2, "     *Keys      "}, {3, "<    Types     >"}}},
        {"Some Keyboard", false, detailed, {{1, "<    Types     >"}, {2, "A very long item"}, {3, "Detail"}}},
        {small, false, selected, {{1, "Types"}, {2, "<    *Keys     >"}, {3, "Types"}}},
        {small, true, detailed, {{1, "Types"}, {2, "<A very long it>"}, {3, "Detail"}, {4, "i\x01"}}},
    };
    for (const Case& c : cases)
    {
        mControllerName = c.mKeyboard;
        mPresets.reset();
        if (c.mWithPresets)
        {
            mPresets = std::make_unique<PresetManager>();
            mPresets->SetPresetBrowserController(
                std::make_shared<SteppingBrowser>((folder.Path() / "db.db3").string(), mPresets.get()));
        }
        OutputHWManager manager(FrontEnd());
        Screens();
        manager.ShowFilterItem(c.mItem);
        EXPECT_EQ(Screens(), std::vector<std::string>{HardwareOutput::EncodeScreenFields(c.mFields)})
            << c.mKeyboard << " " << c.mItem.mItem;
    }
}

TEST_F(OutputHWManagerTest, ScreensAndLedsLeaveAsTheBoundActionsSystemExclusiveMessages)
{
    auto journal = std::make_shared<MidiJournal>();
    OutputMidiManager output(std::make_unique<RecordingMidiOutputPortFactory>(1, journal));
    HardwareOutput::RegisterControllerSenders(output);
    OutputMidiManager::FrontEnd midiFrontEnd;
    midiFrontEnd.mOutputDevices = [] { return std::vector<std::string>{"Keys"}; };
    midiFrontEnd.mParamValue = [this](int32_t id) { return mParams.mValues[Index(id)]; };
    output.SetFrontEnd(midiFrontEnd);
    OutputMidiManager::ParamResolver resolver;
    resolver.mFindParam = [this](const std::string& name) { return mParams.Find(name); };
    resolver.mValueCount = [](int32_t) -> size_t { return 0; };
    Quenmar::Testing::TempFolder folder;
    output.LoadMIDIControllers(
        folder.Write("controllers.xml",
                     "<?xml version=\"1.0\"?><rootnode><defaultcontroller name=\"K\"/>"
                     "<controller name=\"K\" midiname=\"Keys\" patchid_global=\"0x31\">"
                     "<action type=\"lcd\" version=\"2\" subcommandid=\"0\" param=\"Hardware Display\"/>"
                     "<action type=\"set_led\" version=\"1\" subcommandid=\"0\" "
                     "param=\"HardwareUndoLEDControl\" itemid=\"7\"/>"
                     "</controller></rootnode>"),
        resolver);
    ASSERT_TRUE(output.SelectControllerByName("K"));
    journal->Clear();
    // The front end tells the output manager of every change of a parameter it listens to.
    mParams.mOnChange = [&output](int32_t id, const ParamValue& value)
    { output.ParamChangedNotification(static_cast<ParamId>(id), value, 2); };
    const auto sent = [&]
    {
        while (!output.GetPendingValues().empty())
            output.RunTimerPass();
        std::vector<std::vector<uint8_t>> messages;
        for (const MidiJournal::Entry& entry : journal->Entries())
            messages.push_back(entry.mBytes);
        journal->Clear();
        return messages;
    };
    using Bytes = std::vector<uint8_t>;
    const auto lcd = [](const std::string& text)
    {
        Bytes bytes{0xF0, 0x00, 0x5A, 0x31, 0x7F, 0x42, 0x04, 0x31, 0x60};
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0xF7);
        return bytes;
    };

    OutputHWManager manager(FrontEnd());
    manager.QueueScreen("Hello", "", "");
    manager.QueueScreen("World", "", "");
    EXPECT_EQ(sent(), std::vector<Bytes>{lcd("Hello")});
    manager.timerCallback(OutputHWManager::kScreenThrottle);
    EXPECT_EQ(sent(), std::vector<Bytes>{lcd("World")}) << "the paced screen leaves when the period ends";

    mUndo.mCanUndo = true;
    manager.UndoSystemChanged();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xF0, 0x00, 0x5A, 0x31, 0x02, 0x08, 0x03, 7, 0, 0xF7}}))
        << "lit (0.5) is still under the LED's threshold";
    manager.UpdateUndoRedoLED(true, true);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xF0, 0x00, 0x5A, 0x31, 0x02, 0x08, 0x03, 7, 127, 0xF7}}));

    // Sending the current values again covers the LED on its internal parameter (the screen's
    // "lcd" action is not a value action).
    output.RefreshControllerOutput();
    ASSERT_EQ(output.GetPendingValues().size(), 1u);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xF0, 0x00, 0x5A, 0x31, 0x02, 0x08, 0x03, 7, 127, 0xF7}}));
}

namespace
{
/// A popup payload of a plain-text keyboard.
std::string Popup(const std::string& title, const std::string& value, int controller, float v)
{
    const std::string control = std::string("c") + static_cast<char>(controller) +
                                static_cast<char>(static_cast<int>(v * 127.0f)) + ";";
    return HardwareOutput::EncodeScreenFields({{1, title}, {2, value}, {3, ""}, {4, control}});
}

class ParameterPopup : public OutputHWManagerTest
{
protected:
    ParameterPopup()
    {
        mCutoff = mParams.Add("Cutoff", {}, ParamValue(0.5f));
        mWave = mParams.Add("Wave", {"Saw", "Square", "Sine"}, ParamValue(0.0f));
        mHidden = mParams.Add("Hidden");
        mDelay = mParams.Add("Delay", {}, ParamValue(0.5f));
    }

    HardwareFrontEnd PopupFrontEnd()
    {
        HardwareFrontEnd frontEnd = FrontEnd();
        frontEnd.mPopupParam = [this](int32_t id) -> std::optional<HardwareFrontEnd::PopupParam>
        {
            HardwareFrontEnd::PopupParam param;
            param.mTitle = mParams.mNames[Index(id)];
            param.mValueTexts = mParams.mTexts[Index(id)];
            param.mToDisplay = [](float v) { return v * 100.0f; };
            // The units as the instrument's description writes them: the keyboard shows the unit
            // the value is given in, never the code.
            param.mUnit = id == mDelay ? "ms-s-prec-2-1" : "Hz-kHz-prec-2-2";
            param.mPrecision = id == mDelay ? -1 : 1;
            param.mHostVisible = id != mHidden;
            param.mTooltipIndex = id == mDelay ? mTooltipIndex : -1;
            return param;
        };
        frontEnd.mFindSlotParam = [this](const std::string& name, uint32_t) { return mParams.Find(name); };
        frontEnd.mShowOverlay = [this](const std::string& text) { mOverlay.push_back(text); };
        return frontEnd;
    }

    int32_t mCutoff = -1;
    int32_t mWave = -1;
    int32_t mHidden = -1;
    int32_t mDelay = -1;
    int32_t mTooltipIndex = -1;
    std::vector<std::string> mOverlay;
};
} // namespace

TEST_F(ParameterPopup, ValueTextsOfEachKindOfParameter)
{
    struct Case
    {
        const char* mName;
        int32_t mParam;
        float mV;
        bool mCaughtUp;
        std::string mTitle;
        std::string mValue;
    };
    const Case cases[] = {
        {"mapped with its unit", mCutoff, 0.25f, true, "Cutoff", "25.0 Hz"},
        {"not caught up", mCutoff, 0.5f, false, "Cutoff", "50.0 Hz*"},
        {"discrete", mWave, 0.5f, true, "Wave", "Square"},
        {"discrete at the top", mWave, 1.0f, true, "Wave", "Sine"},
        {"two-way unit, automatic precision", mDelay, 0.1234f, true, "Delay", "12.3 ms"},
        {"automatic precision below ten", mDelay, 0.025f, true, "Delay", "2.50 ms"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        OutputHWManager manager(PopupFrontEnd());
        manager.ShowParameterValue(c.mParam, c.mV, 74, false, c.mCaughtUp);
        EXPECT_EQ(manager.GetPopupTitle(), c.mTitle);
        EXPECT_EQ(manager.GetPopupValue(), c.mValue);
        EXPECT_EQ(Screens(), std::vector<std::string>{Popup(c.mTitle, c.mValue, 74, c.mV)});
    }
}

// A keyboard knob that drives another parameter shows its mapping's name over the driven
// parameter's value; one that drives nothing says so with its raw position.
TEST_F(ParameterPopup, AKnobDrivingAParameterShowsItsNameAndTheDrivenValue)
{
    const int32_t knob = mParams.Add("HW_Knob1");
    const int32_t spare = mParams.Add("HW_Knob2");
    HardwareFrontEnd frontEnd = PopupFrontEnd();
    frontEnd.mMacroControl = [&](int32_t id) -> std::optional<HardwareFrontEnd::MacroControl>
    {
        if (id == knob)
            return HardwareFrontEnd::MacroControl{"Brightness", mWave};
        if (id == spare)
            return HardwareFrontEnd::MacroControl{"", -1};
        return std::nullopt;
    };
    {
        OutputHWManager manager(frontEnd);
        manager.ShowParameterValue(knob, 0.5f, 74, false, true);
        EXPECT_EQ(manager.GetPopupTitle(), "Brightness");
        EXPECT_EQ(manager.GetPopupValue(), "Square") << "the driven parameter's text";
        EXPECT_EQ(Screens(), std::vector<std::string>{Popup("Brightness", "Square", 74, 0.5f)});
    }
    OutputHWManager manager(frontEnd);
    manager.ShowParameterValue(spare, 0.5f, 74, false, false);
    EXPECT_EQ(manager.GetPopupTitle(), "Unassigned");
    EXPECT_EQ(manager.GetPopupValue(), "63*");
    EXPECT_EQ(Screens(), std::vector<std::string>{Popup("Unassigned", "63*", 74, 0.5f)});
}

// A knob on a macro that drives a part's macro: the popup follows the chain to the parameter
// and names the macro nearest it, the one whose mapping the value comes through.
TEST_F(ParameterPopup, AChainOfMacrosIsNamedByTheLastMacro)
{
    const int32_t hostMacro = mParams.Add("__Macro1");
    const int32_t partMacro = mParams.Add("_Slot1___Macro1");
    const int32_t idleMacro = mParams.Add("__Macro2");
    const int32_t idlePartMacro = mParams.Add("_Slot1___Macro2");
    HardwareFrontEnd frontEnd = PopupFrontEnd();
    frontEnd.mMacroControl = [&](int32_t id) -> std::optional<HardwareFrontEnd::MacroControl>
    {
        if (id == hostMacro)
            return HardwareFrontEnd::MacroControl{"Macro 1", partMacro};
        if (id == partMacro)
            return HardwareFrontEnd::MacroControl{"Part 1: Tone", mWave};
        if (id == idleMacro)
            return HardwareFrontEnd::MacroControl{"Macro 2", idlePartMacro};
        if (id == idlePartMacro)
            return HardwareFrontEnd::MacroControl{"Part 1: Spare", -1};
        return std::nullopt;
    };
    {
        OutputHWManager manager(frontEnd);
        manager.ShowParameterValue(hostMacro, 0.5f, 74, false, true);
        EXPECT_EQ(manager.GetPopupTitle(), "Part 1: Tone");
        EXPECT_EQ(manager.GetPopupValue(), "Square") << "the value of the parameter at the end";
        EXPECT_EQ(Screens(), std::vector<std::string>{Popup("Part 1: Tone", "Square", 74, 0.5f)});
    }
    OutputHWManager manager(frontEnd);
    manager.ShowParameterValue(idleMacro, 0.5f, 74, false, true);
    EXPECT_EQ(manager.GetPopupTitle(), "Unassigned") << "a chain that ends on nothing";
    EXPECT_EQ(manager.GetPopupValue(), "63");
}

TEST_F(ParameterPopup, PacedLockedToOneParameterAndEndedAfterTwoSeconds)
{
    OutputHWManager manager(PopupFrontEnd());
    manager.SendDisplayText("home", true);
    Screens();

    manager.ShowParameterValue(mCutoff, 0.25f, 74, true, true);
    EXPECT_EQ(Screens(), std::vector<std::string>{Popup("Cutoff", "25.0 Hz", 74, 0.25f)});
    EXPECT_EQ(manager.getTimerInterval(OutputHWManager::kPopupLock), 200);
    EXPECT_EQ(manager.getTimerInterval(OutputHWManager::kPopupEnd), 2000);

    manager.ShowParameterValue(mWave, 0.5f, 75, true, true);
    EXPECT_EQ(manager.GetPopupTitle(), "Cutoff") << "another parameter within 200 ms is ignored";

    manager.ShowParameterValue(mCutoff, 0.5f, 74, true, true);
    manager.ShowParameterValue(mCutoff, 0.75f, 74, true, true);
    EXPECT_TRUE(Screens().empty()) << "while it moves, the popup waits for the refresh";
    manager.timerCallback(OutputHWManager::kPopupRefresh);
    EXPECT_EQ(Screens(), std::vector<std::string>{Popup("Cutoff", "75.0 Hz", 74, 0.75f)});
    EXPECT_TRUE(manager.isTimerRunning(OutputHWManager::kPopupRefreshAgain));
    manager.timerCallback(OutputHWManager::kPopupRefreshAgain);
    EXPECT_FALSE(manager.isTimerRunning(OutputHWManager::kPopupRefreshAgain))
        << "refreshed once more, then idle";
    EXPECT_EQ(mOverlay.back(), "Cutoff 75.0 Hz") << "the editor's overlay mirrors the popup";

    manager.timerCallback(OutputHWManager::kPopupLock);
    manager.ShowParameterValue(mWave, 0.5f, 75, true, true);
    EXPECT_EQ(manager.GetPopupTitle(), "Wave") << "after the lock another parameter shows";
    EXPECT_EQ(Screens(), std::vector<std::string>{Popup("Wave", "Square", 75, 0.5f)});

    manager.timerCallback(OutputHWManager::kPopupEnd);
    EXPECT_EQ(Screens(), std::vector<std::string>{"home"}) << "the previous screen returns";
    EXPECT_EQ(mOverlay.back(), "");
}

namespace
{
std::vector<std::string>& SpokenPopups()
{
    static std::vector<std::string> spoken;
    return spoken;
}

void RecordSpokenPopup(const std::string& text)
{
    SpokenPopups().push_back(text);
}
} // namespace

TEST_F(ParameterPopup, AScreenReaderHearsTheTitleWhenItChangesAndTheValueAfterAPause)
{
    mPresets = std::make_unique<PresetManager>();
    SpokenPopups().clear();
    Quenmar::SetAnnouncementHandler(&RecordSpokenPopup);
    Quenmar::SetAccessibilityState(true);
    OutputHWManager manager(PopupFrontEnd());
    manager.ShowParameterValue(mCutoff, 0.25f, 74, true, true);
    manager.timerCallback(OutputHWManager::kPopupRefresh);
    manager.ShowParameterValue(mCutoff, 0.5f, 74, true, true);
    manager.timerCallback(OutputHWManager::kPopupRefresh);
    EXPECT_EQ(SpokenPopups(), std::vector<std::string>{"Cutoff"}) << "a moving control does not talk";
    std::this_thread::sleep_for(std::chrono::milliseconds(OutputHWManager::kAnnounceValuePauseMs + 50));
    manager.timerCallback(OutputHWManager::kPopupRefresh);
    EXPECT_EQ(SpokenPopups(), (std::vector<std::string>{"Cutoff", "50.0 Hz"})) << "after a pause, the value";

    manager.timerCallback(OutputHWManager::kPopupLock);
    manager.ShowParameterValue(mWave, 0.5f, 75, true, true);
    manager.timerCallback(OutputHWManager::kPopupRefresh);
    EXPECT_EQ(SpokenPopups().back(), "Wave") << "another parameter: its title at once";

    Quenmar::SetAccessibilityState(false);
    manager.timerCallback(OutputHWManager::kPopupLock);
    manager.ShowParameterValue(mCutoff, 0.5f, 74, true, true);
    manager.timerCallback(OutputHWManager::kPopupRefresh);
    EXPECT_EQ(SpokenPopups().size(), 3u) << "silent without the accessibility option";
    Quenmar::SetAnnouncementHandler(nullptr);
}

TEST_F(ParameterPopup, WheelsPedalsAndHiddenParametersSendNothing)
{
    for (const int controller : {1, 11, 64, 66, 67, 68, 129})
    {
        SCOPED_TRACE(controller);
        OutputHWManager manager(PopupFrontEnd());
        manager.ShowParameterValue(mCutoff, 0.5f, controller, false, true);
        EXPECT_EQ(manager.GetPopupValue(), "50.0 Hz") << "the popup follows the control";
        EXPECT_TRUE(Screens().empty());
        manager.timerCallback(OutputHWManager::kPopupRefresh);
        EXPECT_TRUE(Screens().empty());
    }
    OutputHWManager manager(PopupFrontEnd());
    manager.ShowParameterValue(mHidden, 0.5f, 74, false, true);
    EXPECT_TRUE(Screens().empty());
    EXPECT_TRUE(manager.isTimerRunning(OutputHWManager::kPopupLock));
    EXPECT_FALSE(manager.isTimerRunning(OutputHWManager::kPopupEnd)) << "no other timer is started";
    EXPECT_FALSE(manager.isTimerRunning(OutputHWManager::kPopupRefresh));
}

TEST_F(ParameterPopup, TheEnginesTextIsAwaitedAndShownWhenItArrives)
{
    mTooltipIndex = 7;
    const int32_t update = mParams.Add("TOOLTIP_UPDATE");
    const int32_t text = mParams.Add("TOOLTIP_TEXT", {}, ParamValue("", 0));
    OutputHWManager manager(PopupFrontEnd());
    manager.ShowParameterValue(mDelay, 0.5f, 74, false, true);
    EXPECT_EQ(mParams.mValues[Index(update)].GetFloat(), 7.0f) << "the engine is asked";
    EXPECT_TRUE(manager.isTimerRunning(OutputHWManager::kTooltipWait));
    EXPECT_EQ(manager.getTimerInterval(OutputHWManager::kTooltipWait), 300);
    EXPECT_TRUE(Screens().empty()) << "no value text yet: nothing to show";

    const std::string answer("1/8 dotted\0junk", 15);
    mParams.mValues[Index(text)] = ParamValue(answer.data(), answer.size());
    manager.timerCallback(OutputHWManager::kTooltipWait);
    EXPECT_EQ(manager.GetPopupValue(), "1/8 dotted") << "the text up to its first NUL";
    EXPECT_EQ(Screens(), std::vector<std::string>{Popup("Delay", "1/8 dotted", 74, 0.5f)});
}

namespace
{
/// A controller browser that keeps the popups offered to it.
class PopupBrowser : public MidiControllerBrowser
{
public:
    explicit PopupBrowser(OutputHWManager& manager) : MidiControllerBrowser("B", manager) { Activate(); }
    int64_t GetState() const override { return 0; }
    void SetState(int64_t, bool) override {}
    int64_t GetStateCount() const override { return 1; }
    bool HandleControllerEvent(const ControllerEvent& event) override
    {
        if (event.mKind != ControllerEvent::Kind::ParameterPopup)
            return false;
        mPopups.push_back(std::string(event.mTitle) + "=" + std::string(event.mText) + "/" +
                          std::to_string(event.mByte) + (event.mFlag ? " other" : " knob"));
        return true;
    }
    std::vector<std::string> mPopups;
};
} // namespace

// With a controller browser the popup is its record, offered as soon as the control moves (the
// title alone while the engine's text is awaited); no screen payload is written for it.
TEST_F(ParameterPopup, AControllerBrowserIsOfferedTheRecordAtOnce)
{
    mTooltipIndex = 7;
    mParams.Add("TOOLTIP_UPDATE");
    const int32_t text = mParams.Add("TOOLTIP_TEXT", {}, ParamValue("", 0));
    OutputHWManager manager(PopupFrontEnd());
    PopupBrowser browser(manager);
    manager.ShowParameterValue(mDelay, 0.5f, 74, true, true);
    EXPECT_EQ(browser.mPopups, std::vector<std::string>{"Delay=/63 knob"});

    const std::string answer("1/8");
    mParams.mValues[Index(text)] = ParamValue(answer.data(), answer.size());
    manager.timerCallback(OutputHWManager::kTooltipWait);
    EXPECT_EQ(browser.mPopups, (std::vector<std::string>{"Delay=/63 knob", "Delay=1/8/63 knob"}));
    EXPECT_TRUE(Screens().empty()) << "the browser's pages show the popup, not a payload";
}

TEST_F(ParameterPopup, CompactKeyboardTitlesAreShortenedFromFourteenBytes)
{
    mControllerName = JuceQuenmarLib::MidiControllerNames::kCompactThirdGenKeyboard;
    const int32_t thirteen = mParams.Add("Thirteen_char", {"On"});
    const int32_t fourteen = mParams.Add("Fourteen_chars", {"On"});
    struct Case
    {
        int32_t mParam;
        bool mKnob;
        std::string mShown;
        char mKind;
    };
    const Case cases[] = {
        {thirteen, true, "Thirteen_char", 0x14},
        {fourteen, false, "Fourteen_char...", 0x15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mShown);
        OutputHWManager manager(PopupFrontEnd());
        manager.ShowParameterValue(c.mParam, 1.0f, 20, c.mKnob, true);
        const std::string expected =
            std::string(1, c.mKind) +
            HardwareOutput::EncodeScreenFields({{1, c.mShown}, {2, "On"}, {3, std::string(1, '\x7F')}}) +
            '\x01';
        EXPECT_EQ(Screens(), std::vector<std::string>{expected});
    }

    // The value byte of a parameter at its minimum is 00: it stays the field's one byte.
    const int32_t level = mParams.Add("Level", {"Min", "Max"});
    OutputHWManager manager(PopupFrontEnd());
    manager.ShowParameterValue(level, 0.0f, 20, true, true);
    EXPECT_EQ(Screens(), std::vector<std::string>{std::string("\x14\x01Level\0\x02Min\0\x03\0\0\x01", 17)});
}

TEST_F(OutputHWManagerTest, TheSaveLedLightsForAModifiedPresetThatCanBeSaved)
{
    mControllerName = JuceQuenmarLib::MidiControllerNames::kThirdGenKeyboard;
    mParams.Add(OutputHWManager::kSaveLedParam, {"off", "on", "pressed"}, ParamValue(-1.0f));
    mPresets = std::make_unique<PresetManager>();
    OutputHWManager manager(FrontEnd());
    using Floats = std::vector<std::pair<std::string, float>>;

    manager.UpdateSaveLED(false);
    EXPECT_EQ(mParams.TakeFloats(), (Floats{{"HardwareSaveLEDControl", 0.0f}})) << "unmodified: dark";

    mPresets->PartParameterChanged(1, 0, 0);
    manager.SetPresetModified(true);
    EXPECT_EQ(mParams.TakeFloats(), (Floats{{"HardwareSaveLEDControl", 0.5f}})) << "modified and armed: lit";
    manager.UpdateSaveLED(true);
    EXPECT_EQ(mParams.TakeFloats(), (Floats{{"HardwareSaveLEDControl", 1.0f}})) << "pressed";

    mPresets->GetCurrentPreset().mId.mIsFactory = true;
    manager.UpdateSaveLED(true);
    EXPECT_EQ(mParams.TakeFloats(), (Floats{{"HardwareSaveLEDControl", 0.0f}}))
        << "a factory preset cannot be saved";

    mControllerName = "Other";
    mPresets->GetCurrentPreset().mId.mIsFactory = false;
    manager.UpdateSaveLED(true);
    EXPECT_TRUE(mParams.TakeFloats().empty()) << "only the third-generation keyboard has the LED";
}

TEST_F(OutputHWManagerTest, LikedAnimationFiltersAndRemovedPartsFromTheKeyboard)
{
    Quenmar::Testing::EngineHostLogCapture log;
    Quenmar::Testing::TempFolder folder;
    mPresets = std::make_unique<PresetManager>();
    auto browser = std::make_shared<SteppingBrowser>((folder.Path() / "db.db3").string(), mPresets.get());
    mPresets->SetPresetBrowserController(browser);
    mPresets->GetCurrentPreset().mId = PresetDataId("Bank", "Alpha", "Keys", "Me");
    OutputHWManager manager(FrontEnd());
    manager.ShowCurrentPreset(false);
    manager.QueueScreen("fields B", "", "");
    manager.QueueScreen("fields C", "", "");
    Screens();

    mPresets->GetCurrentPreset().mId.mIsFavorite = true;
    EXPECT_TRUE(manager.ShowLiked(true, "Alpha"));
    EXPECT_EQ(Screens(), std::vector<std::string>{HardwareOutput::EncodeScreenFields(
                             {{1, "Liked Alpha"}, {2, ""}, {3, "Liked Alpha"}})});
    manager.timerCallback(OutputHWManager::kScreenThrottle);
    EXPECT_TRUE(Screens().empty()) << "a screen held back before the like does not cut it short";
    EXPECT_EQ(manager.getTimerInterval(OutputHWManager::kLikedEnd), 2000);
    manager.timerCallback(OutputHWManager::kLikedEnd);
    EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen("Preset", "*Alpha", "Keys", "F ")})
        << "the preset returns after the animation, with its new mark";

    // A browsed preset liked from the keyboard comes back marked too.
    manager.BrowsePresetRelative(2, 0.0f, false);
    EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen("Preset", " Gamma", "Keys")});
    EXPECT_TRUE(manager.ShowLiked(true, "Gamma"));
    Screens();
    manager.timerCallback(OutputHWManager::kLikedEnd);
    EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen("Preset", " Gamma", "Keys", "F ")});

    mFlags = ControllerFlags::kDontDisplayLikeAnimation;
    EXPECT_FALSE(manager.ShowLiked(false, "Alpha"));
    EXPECT_TRUE(Screens().empty());

    manager.SetFilterCategory(5);
    EXPECT_EQ(log.Count("OutputHWManager - Filter category not implemented : 5"), 1u);
    EXPECT_EQ(manager.GetLastFilterCategory(), 5);
    manager.RemoveSlotOnCurrentPreset(3);
    EXPECT_EQ(log.Count("OutputHWManager - Trying to remove a slot that does not exists : 3"), 1u);
}

// The genre category walks the genres among the characteristics; the other categories leave the
// characteristic type alone.
TEST_F(OutputHWManagerTest, TheGenreCategoryBrowsesTheGenresOfTheCharacteristics)
{
    Quenmar::Testing::TempFolder folder;
    mPresets = std::make_unique<PresetManager>();
    auto browser = std::make_shared<SteppingBrowser>((folder.Path() / "db.db3").string(), mPresets.get());
    mPresets->SetPresetBrowserController(browser);
    OutputHWManager manager(FrontEnd());
    manager.SetFilterCategory(0);
    EXPECT_EQ(browser->GetCharacteristicsFilter().GetCurrentType(), "");
    manager.SetFilterCategory(1);
    EXPECT_EQ(browser->GetCharacteristicsFilter().GetCurrentType(), "Genres");
}

TEST_F(OutputHWManagerTest, RefreshingTheHardwareShowsTheLoadedPresetOnceThePresetBrowserExists)
{
    mPresets = std::make_unique<PresetManager>();
    mPresets->GetCurrentPreset().mId = PresetDataId("Bank", "Alpha", "Keys", "Me");
    OutputHWManager manager(FrontEnd());
    // Before the preset browser exists (start-up, a controller chosen early) nothing is shown
    // and nothing is thrown.
    manager.RefreshHardware(true);
    EXPECT_TRUE(Screens().empty());

    Quenmar::Testing::TempFolder folder;
    auto browser = std::make_shared<SteppingBrowser>((folder.Path() / "db.db3").string(), mPresets.get());
    mPresets->SetPresetBrowserController(browser);
    manager.BrowsePresetRelative(2, 0.0f, false);
    Screens();
    manager.RefreshHardware(true);
    EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen("Preset", "*Alpha", "Keys")});
    EXPECT_FALSE(manager.IsBrowsing());
}

TEST_F(OutputHWManagerTest, APresetLoadedOrLikedElsewhereReplacesTheLoadedPresetOnTheScreen)
{
    mPresets = std::make_unique<PresetManager>();
    mPresets->GetCurrentPreset().mId = PresetDataId("Bank", "Alpha", "Keys", "Me");
    Quenmar::Testing::TempFolder folder;
    auto browser = std::make_shared<SteppingBrowser>((folder.Path() / "db.db3").string(), mPresets.get());
    mPresets->SetPresetBrowserController(browser);
    OutputHWManager manager(FrontEnd());
    manager.ShowCurrentPreset(false);
    EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen("Preset", "*Alpha", "Keys")});

    // The editor, the host or a program change loads another preset: every load ends with the
    // refresh of the keyboard's display.
    mPresets->GetCurrentPreset().mId = PresetDataId("Bank", "Beta", "Pad", "Me");
    manager.RefreshDisplay();
    EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen("Preset", "*Beta", "Pad")});
    EXPECT_FALSE(manager.IsBrowsing());

    mPresets->GetCurrentPreset().mId.mIsFavorite = true;
    manager.RefreshPresetDisplay(false);
    EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen("Preset", "*Beta", "Pad", "F ")})
        << "the editor's like marks the loaded preset on the keyboard";

    // While the keyboard browses, a load that completes keeps the browsed preset on its screen.
    manager.BrowsePresetRelative(2, 0.0f, false);
    EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen("Preset", " Gamma", "Keys")});
    mPresets->GetCurrentPreset().mId = PresetDataId("Bank", "Delta", "Keys", "Me");
    manager.RefreshDisplay();
    EXPECT_TRUE(Screens().empty()) << "the same browsed screen again";
    EXPECT_TRUE(manager.IsBrowsing());
}

namespace
{
/// A preset browser in its filter walk, standing on the item the test gives it.
class WalkingBrowser : public SteppingBrowser
{
public:
    using SteppingBrowser::SteppingBrowser;
    JuceQuenmarLib::HardwareBrowseDisplay GetHardwareBrowseDisplay() override { return mItem; }
    JuceQuenmarLib::HardwareBrowseDisplay mItem;
};
} // namespace

// A refresh in the middle of the filter walk does not put the loaded preset back over the walk: it
// shows the walk's item while the preset steps or the preset button are held, else nothing.
TEST_F(OutputHWManagerTest, ARefreshDuringTheFilterWalkShowsTheWalkWhileItsButtonsAreHeld)
{
    using JuceQuenmarLib::HardwareBrowseDisplay;
    using JuceQuenmarLib::HardwareButton;
    mPresets = std::make_unique<PresetManager>();
    mPresets->GetCurrentPreset().mId = PresetDataId("Bank", "Alpha", "Keys", "Me");
    OutputHWManager manager(FrontEnd());
    Quenmar::Testing::TempFolder folder;
    auto browser = std::make_shared<WalkingBrowser>((folder.Path() / "db.db3").string(), mPresets.get());
    mPresets->SetPresetBrowserController(browser);
    browser->StartHardwareBrowsing();
    ASSERT_TRUE(browser->IsHardwareBrowsing());
    Screens();

    const struct
    {
        const char* what;
        HardwareButton held;
        HardwareBrowseDisplay item;
        HardwareBrowseDisplay shown;
    } cases[] = {
        {"a part tab is no browsing button", HardwareButton::kLive, {"Pads", "Types", "", false}, {}},
        {"previous", HardwareButton::kPrevious, {"Pads", "Types", "", false}, {"Pads", "Types", "", false}},
        {"next", HardwareButton::kNext, {"Keys", "Types", "", false}, {"Keys", "Types", "", false}},
        {"an item without its category",
         HardwareButton::kNext,
         {"Bass", "", "", false},
         {"Keys", "Types", "", false}},
        {"the preset button",
         HardwareButton::kValidate,
         {"Bass", "Types", "", false},
         {"Bass", "Types", "", false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        browser->mItem = c.item;
        browser->SetHardwareButtonHeld(c.held, true);
        manager.RefreshHardware(true);
        browser->SetHardwareButtonHeld(c.held, false);
        for (const std::string& screen : Screens())
            EXPECT_EQ(screen.find("Alpha"), std::string::npos) << "the loaded preset is not put back";
        EXPECT_EQ(manager.GetBrowseDisplay(), c.shown);
    }
    manager.RefreshHardware(true);
    EXPECT_TRUE(Screens().empty()) << "nothing held: nothing shown";
    EXPECT_EQ(manager.GetBrowseDisplay(), cases[4].shown);
}

namespace
{
/// A playlist whose current entry is "2 Beta" of the song "Gig", with "3 Gamma" of "Encore"
/// highlighted.
class FixedPlaylist : public JuceQuenmarLib::IPlaylistController
{
public:
    std::string GetCurrentPlaylistName() const override { return "Set"; }
    std::string GetCurrentEntryId() const override { return "2"; }
    bool HasPlaylistNamed(const std::string&) const override { return true; }
    void SetCurrentPlaylist(const std::string&) override {}
    bool SelectEntryById(const std::string&) override { return true; }
    void SelectEntry(int, int, bool) override {}
    int GetCurrentEntryIndex() const override { return 1; }
    std::string GetCurrentSongName() const override { return "Encore"; }
    std::pair<std::string, std::string> GetCurrentSongAndPreset() const override { return {"Gig", "Beta"}; }
    std::string GetEntryDisplayName(int entryIndex, bool) const override
    {
        return entryIndex == 1 ? "2 Beta" : std::string();
    }
    std::string GetHighlightedEntryDisplayName() const override { return "3 Gamma"; }
};
} // namespace

// A preset loaded from a playlist reads as the song over its entry on a plain-text keyboard; the
// same preset restored from the host's state is an ordinary preset.
TEST_F(OutputHWManagerTest, APlaylistEntryShowsItsSongAndEntry)
{
    mPresets = std::make_unique<PresetManager>();
    Quenmar::Testing::TempFolder folder;
    auto browser = std::make_shared<SteppingBrowser>((folder.Path() / "db.db3").string(), mPresets.get());
    mPresets->SetPresetBrowserController(browser);
    FixedPlaylist playlist;
    browser->SetPlaylistController(&playlist);
    PresetDataId& loaded = mPresets->GetCurrentPreset().mId;
    loaded = PresetDataId("Bank", "Beta", "Keys", "Me");
    loaded.mPlaylistPreset = 1;
    OutputHWManager manager(FrontEnd());
    const auto songScreen = [](const std::string& song, const std::string& entry) {
        return HardwareOutput::EncodeScreenFields({{1, song}, {2, entry}, {3, song}});
    };
    manager.ShowCurrentPreset(false);
    EXPECT_EQ(Screens(), std::vector<std::string>{songScreen("Gig", "2 Beta")}) << "the loaded entry's song";

    JuceQuenmarLib::PresetData browsed;
    browsed.mId = PresetDataId("Bank", "Gamma", "Keys", "Me");
    browsed.mId.mPlaylistPreset = 1;
    manager.ShowPreset(browsed, false, false);
    EXPECT_EQ(Screens(), std::vector<std::string>{songScreen("Encore", "3 Gamma")})
        << "the highlighted entry";

    loaded.mIsReadFromState = true;
    manager.ShowCurrentPreset(false);
    EXPECT_EQ(Screens(), std::vector<std::string>{PresetScreen("Preset", "*Beta", "Keys")});
    browser->SetPlaylistController(nullptr);
}

namespace
{

/// The compact keyboard with the reserved parameters its screens read, a preset browser over a
/// fixed list and "Alpha" loaded.
class CompactKeyboard : public OutputHWManagerTest
{
protected:
    CompactKeyboard()
    {
        mControllerName = JuceQuenmarLib::MidiControllerNames::kCompactThirdGenKeyboard;
        mParams.mTexts[Index(mParams.Find("HardwareDisplayLEDControl4"))] = {"a", "b", "c", "d"};
        mParams.Add(OutputHWManager::kPartLedParam, {"0", "1", "2", "3", "4", "5", "6"});
        for (const char* name : {"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote", "Slot2_HighNote",
                                 "Slot1_TransposeOctave", "Slot2_TransposeOctave", "Slot1_MidiChannel"})
            mParams.Add(name);
        mParams.Add("Slot2_MidiChannel", {"Omni", "1", "2", "3"});
        mPresets = std::make_unique<PresetManager>();
        mBrowser = std::make_shared<SteppingBrowser>((mFolder.Path() / "db.db3").string(), mPresets.get());
        mPresets->SetPresetBrowserController(mBrowser);
        mPresets->GetCurrentPreset().mId = PresetDataId("Bank", "Alpha", "Keys", "Me");
    }
    /// The last screen sent once the pacing period has ended (its three payloads).
    std::vector<std::string> LastScreen(OutputHWManager& manager)
    {
        std::vector<std::string> sent = Screens();
        manager.timerCallback(OutputHWManager::kScreenThrottle);
        for (std::string& payload : Screens())
            sent.push_back(std::move(payload));
        if (sent.size() < 3)
            return std::vector<std::string>(3);
        return {sent.end() - 3, sent.end()};
    }
    static std::string Bytes(std::initializer_list<int> bytes)
    {
        std::string out;
        for (int b : bytes)
            out.push_back(static_cast<char>(b));
        return out;
    }
    /// The buttons payload of the preset layout with the loaded preset not liked.
    static std::string PresetButtons()
    {
        return Bytes({0x03, 0x10, 0, 0, 0x11}) + "Types" +
               Bytes({0, 0x12, 0, 0,    0x20, 0, 0,    0x21, 0, 0x22, 29, 0,    0x30, 0,
                      0, 0x31, 0, 0x32, 58,   0, 0x40, 0,    0, 0x41, 0,  0x42, 57,   0});
    }
    static std::string PlainHeader() { return Bytes({0x01, 0x01, 0, 0, 0x02, 0}); }

    Quenmar::Testing::TempFolder mFolder;
    std::shared_ptr<SteppingBrowser> mBrowser;
};

} // namespace

TEST_F(CompactKeyboard, PresetScreenTellsTheLoadedPresetFromABrowsedOne)
{
    OutputHWManager manager(FrontEnd());
    manager.ShowCurrentPreset(false);
    EXPECT_EQ(Screens(), (std::vector<std::string>{Bytes({0x1C, 0x01}) + "Alpha" + Bytes({0, 0x02}) + "Keys" +
                                                       Bytes({0, 0x03, 25, 0}),
                                                   PlainHeader(), PresetButtons()}))
        << "kind 1C, name, category line and the type's screen icon; the buttons of browsing presets";

    manager.timerCallback(OutputHWManager::kScreenThrottle);
    manager.OnScreenButton(3, true);
    const int32_t arrowLed = mParams.Find("HardwareDisplayLEDControl4");
    EXPECT_EQ(mParams.mValues[Index(arrowLed)].GetFloat(), 0.5f) << "the held arrow shows highlighted";
    EXPECT_EQ(Screens(), (std::vector<std::string>{Bytes({0x1F, 0x01}) + "Beta" + Bytes({0, 0x02}) + "Keys" +
                                                       Bytes({0, 0x03, 25, 0}),
                                                   PlainHeader(), PresetButtons()}))
        << "the step shows the browsed preset at once, kind 1F";
    EXPECT_TRUE(manager.isTimerRunning(OutputHWManager::kBrowseLoad));
    manager.OnScreenButton(3, false);
    EXPECT_EQ(mParams.TakeFloats(),
              (std::vector<std::pair<std::string, float>>{{"HardwareDisplayLEDControl4", 0.25f}}))
        << "released, the LED returns to its stored state";

    mPresets->GetCurrentPreset().mId.mType = "Template";
    mPresets->GetCurrentPreset().mId.mSubtype = "Init";
    manager.ShowCurrentPreset(false);
    EXPECT_EQ(LastScreen(manager).front(),
              Bytes({0x1C, 0x01}) + "Alpha" + Bytes({0, 0x02}) + "Init" + Bytes({0, 0x03, 0, 0}))
        << "the subtype is the category line; a template has no screen icon (an icon 0 is still sent)";
}

TEST_F(CompactKeyboard, APresetLoadedElsewhereIsShownAsTheLoadedOne)
{
    OutputHWManager manager(FrontEnd());
    manager.ShowCurrentPreset(false);
    LastScreen(manager);
    mPresets->GetCurrentPreset().mId = PresetDataId("Bank", "Beta", "Pad", "Me");
    manager.RefreshDisplay();
    EXPECT_EQ(LastScreen(manager).front(),
              Bytes({0x1C, 0x01}) + "Beta" + Bytes({0, 0x02}) + "Pad" + Bytes({0, 0x03, 34, 0}));
}

TEST_F(CompactKeyboard, CategoryIconsOfFilterItemsAndPresetScreens)
{
    struct Case
    {
        const char* mType;
        uint16_t mFilter;
        uint16_t mScreen;
    };
    const Case cases[] = {{"Keys", 24, 25},  {"Bass", 3, 4},      {"Brass & Winds", 5, 6},
                          {"Vocal", 55, 56}, {"Template", 51, 0}, {"keys", 0, 0},
                          {"", 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mType);
        EXPECT_EQ(OutputHWManager::GetCategoryIcon(c.mType, true), c.mFilter);
        EXPECT_EQ(OutputHWManager::GetCategoryIcon(c.mType, false), c.mScreen);
    }

    OutputHWManager manager(FrontEnd());
    manager.ShowFilterItem({"Keys", "Types", "", false});
    EXPECT_TRUE(Screens().empty()) << "a filter item shows only while the keyboard browses filters";
    manager.OnScreenButton(0, true);
    ASSERT_EQ(manager.GetTskm3Browser().GetId(), Tskm3Browser::kBrowsingFilters);
    Screens();
    manager.timerCallback(OutputHWManager::kScreenThrottle);
    manager.ShowFilterItem({"Keys", "Bass", "", false});
    const std::string filterButtons =
        Bytes({0x03, 0x10, 0, 0,    0x11, 0,    0x12, 2, 0,    0x20, 0, 0,    0x21, 0,    0x22, 61, 0,
               0x30, 0,    0, 0x31, 0,    0x32, 59,   0, 0x40, 0,    0, 0x41, 0,    0x42, 60,   0});
    EXPECT_EQ(Screens(), (std::vector<std::string>{Bytes({0x1B, 0x01}) + "Keys" + Bytes({0, 0x03, 24, 0}),
                                                   Bytes({0x01, 0x01, 4, 0, 0x02}) + "Bass" + Bytes({0}),
                                                   filterButtons}));
}

TEST_F(CompactKeyboard, PartScreensShowTheirSettingsAndTheRemovalPrompt)
{
    mParams.SetFloat("Slot1_TransposeOctave", 0.75f);
    mParams.SetFloat("Slot2_MidiChannel", 0.0f);
    mParams.SetFloat("Slot1_MidiChannel", 0.5f);
    struct Case
    {
        const char* mWhat;
        std::function<void(OutputHWManager&)> mShow;
        std::string mFields;
        std::string mHeader;
    };
    const Case cases[] = {
        {"octave of part 1", [](OutputHWManager& m) { m.ShowPartOctave(1); },
         Bytes({0x1E, 0x01}) + "Octave" + Bytes({0, 0x02}) + "2" + Bytes({0}),
         Bytes({0x01, 0x01, 0, 0, 0x02}) + "Editing part 1" + Bytes({0})},
        {"octave of part 2 at the bottom", [](OutputHWManager& m) { m.ShowPartOctave(2); },
         Bytes({0x1E, 0x01}) + "Octave" + Bytes({0, 0x02}) + "-4" + Bytes({0}),
         Bytes({0x01, 0x01, 0, 0, 0x02}) + "Editing part 2" + Bytes({0})},
        {"octave of no such part", [](OutputHWManager& m) { m.ShowPartOctave(3); },
         Bytes({0x1E, 0x01}) + "Octave" + Bytes({0, 0x02}) + "0" + Bytes({0}),
         Bytes({0x01, 0x01, 0, 0, 0x02}) + "Editing part 3" + Bytes({0})},
        {"channel by its value text", [](OutputHWManager& m) { m.ShowPartMidiChannel(2); },
         Bytes({0x1E, 0x01}) + "Midi Ch." + Bytes({0, 0x02}) + "Omni" + Bytes({0}),
         Bytes({0x01, 0x01, 0, 0, 0x02}) + "Editing part 2" + Bytes({0})},
        {"channel without value texts", [](OutputHWManager& m) { m.ShowPartMidiChannel(1); },
         Bytes({0x1E, 0x01}) + "Midi Ch." + Bytes({0, 0x02}) + "8" + Bytes({0}),
         Bytes({0x01, 0x01, 0, 0, 0x02}) + "Editing part 1" + Bytes({0})},
        {"removal prompt", [](OutputHWManager& m) { m.ShowRemovePart2(); },
         Bytes({0x1A, 0x01}) + "Remove Part 2 ?" + Bytes({0, 0x03, 10, 0}), PlainHeader()},
    };
    OutputHWManager manager(FrontEnd());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        Screens();
        manager.timerCallback(OutputHWManager::kScreenThrottle);
        c.mShow(manager);
        const std::vector<std::string> screen = Screens();
        ASSERT_EQ(screen.size(), 3u);
        EXPECT_EQ(screen[0], c.mFields);
        EXPECT_EQ(screen[1], c.mHeader);
        EXPECT_EQ(screen[2], HardwareOutput::EncodeScreenButtons(manager.GetTskm3Browser().GetButtons()));
    }

    mControllerName = "Some Keyboard";
    manager.timerCallback(OutputHWManager::kScreenThrottle);
    manager.ShowPartOctave(1);
    manager.ShowRemovePart2();
    EXPECT_TRUE(Screens().empty()) << "other keyboards have no part screens";
}

TEST_F(CompactKeyboard, KeyRangeScreenNamesTheSplitPointOrTheEditedNote)
{
    mParams.SetFloat("Slot1_LowNote", 0.0f);
    mParams.SetFloat("Slot1_HighNote", 59.0f / 128.0f);
    mParams.SetFloat("Slot2_LowNote", 60.0f / 128.0f);
    mParams.SetFloat("Slot2_HighNote", 1.0f);
    OutputHWManager manager(FrontEnd());
    mParams.TakeChanges();

    manager.ShowPartsScreenAt(0, false);
    EXPECT_EQ(manager.GetTskm3Browser().GetId(), Tskm3Browser::kEditingParts);
    const std::vector<std::string> screen = Screens();
    ASSERT_EQ(screen.size(), 3u);
    EXPECT_EQ(screen[0], Bytes({0x1D, 1, 0, 0, 2, 59, 0, 3, 60, 0, 4, 127, 0, 5, 0, 0, 6, 0, 0}))
        << "one byte each: the notes (a top value clamped to 127), the row and the edit flag";
    EXPECT_EQ(screen[1], Bytes({0x01, 0x01, 0, 0, 0x02}) + "Split Point: B2" + Bytes({0}));
    EXPECT_EQ(screen[2], Bytes({0x03, 0x10, 0, 0, 0x11, 0, 0x12, 2, 0, 0x20, 0, 0, 0x21}) + "P1" +
                             Bytes({0, 0x22, 39, 0, 0x30, 0, 0, 0x31}) + "P2" +
                             Bytes({0, 0x32, 39, 0, 0x40, 0, 0, 0x41}) + "P2" + Bytes({0, 0x42, 10, 0}));
    EXPECT_FLOAT_EQ(mParams.mValues[Index(mParams.Find(OutputHWManager::kPartLedParam))].GetFloat(),
                    4 * 0.14285715f)
        << "the part LED shows the part edit";

    manager.OnTskm3EncoderTurn(2, 0.0f);
    manager.OnTskm3EncoderClick(true);
    EXPECT_TRUE(manager.IsPartsEditing());
    EXPECT_EQ(manager.GetPartsRow(), 2);
    EXPECT_EQ(LastScreen(manager)[1], Bytes({0x01, 0x01, 0, 0, 0x02}) + "Part 2 Start: C3" + Bytes({0}))
        << "editing, the header names the row's note";
    manager.OnTskm3EncoderTurn(-1, 0.0f);
    EXPECT_EQ(manager.GetPartsRow(), 2) << "while editing the encoder moves the note, not the row";

    manager.SetPartsEditing(false);
    mParams.SetFloat("Slot2_LowNote", 0.0f);
    mParams.SetFloat("Slot2_HighNote", 10.0f / 128.0f);
    mParams.SetFloat("Slot1_HighNote", 1.0f);
    mParams.SetFloat("Slot1_LowNote", 11.0f / 128.0f);
    manager.ShowPartsScreenAt(1, false);
    EXPECT_EQ(LastScreen(manager)[1], Bytes({0x01, 0x01, 0, 0, 0x02}) + "Split Point: B-2" + Bytes({0}))
        << "part 1 above part 2: the split is part 1's low note";
    mParams.SetFloat("Slot1_LowNote", 30.0f / 128.0f);
    manager.ShowPartsScreenAt(1, false);
    EXPECT_EQ(LastScreen(manager)[1], Bytes({0x01, 0x01, 0, 0, 0x02}) + "Multi Part" + Bytes({0}));
}

TEST_F(CompactKeyboard, PartLedFollowsTheStateAndRefusesAParameterOfAnotherSize)
{
    Quenmar::Testing::EngineHostLogCapture log;
    OutputHWManager manager(FrontEnd());
    const int32_t led = mParams.Find(OutputHWManager::kPartLedParam);
    manager.UpdatePartLEDState();
    EXPECT_EQ(manager.GetPartLedValue(), 0) << "a single preset: off";

    PresetDataId& loaded = mPresets->GetCurrentPreset().mId;
    loaded.mMode = 1;
    loaded.mInstrumentId = 60;
    loaded.mInstrumentPart1 = 3;
    loaded.mInstrumentPart2 = 4;
    manager.UpdatePartLEDState();
    EXPECT_EQ(manager.GetPartLedValue(), 1) << "a two-part multi with both parts controlled";
    EXPECT_FLOAT_EQ(mParams.mValues[Index(led)].GetFloat(), 0.14285715f);

    manager.SetPartMode(2);
    manager.GetTskm3Browser().EnterAddingOrReplacingPart();
    manager.UpdatePartLEDState();
    EXPECT_EQ(manager.GetPartLedValue(), 6) << "loading into part 2";

    mParams.mTexts[Index(led)] = {"0", "1"};
    manager.UpdatePartLEDState();
    EXPECT_EQ(manager.GetPartLedValue(), 6);
    EXPECT_EQ(
        log.Count("OutputHWManager Part button LED States don't match with parameter values items nb for "
                  "HardwarePartLEDControl"),
        1u);
}

// The preset side's reset of the part mapping hands the keyboard's part selection back to none and
// lights the part button for it, without drawing the preset screen again.
TEST_F(CompactKeyboard, ThePresetSidesPartMappingResetSelectsNoPartAndRelightsThePartButton)
{
    std::vector<int32_t> selected;
    HardwareFrontEnd frontEnd = FrontEnd();
    frontEnd.mSelectHardwareSlot = [&selected](int32_t part) { selected.push_back(part); };
    OutputHWManager manager(std::move(frontEnd));
    mBrowser->SetBrowserHardware(&manager);
    PresetDataId& loaded = mPresets->GetCurrentPreset().mId;
    loaded.mMode = 1;
    loaded.mInstrumentId = 60;
    loaded.mInstrumentPart1 = 3;
    loaded.mInstrumentPart2 = 4;
    Screens();

    mBrowser->ResetHardwarePartMapping();
    EXPECT_EQ(selected, std::vector<int32_t>{0});
    EXPECT_EQ(manager.GetPartLedValue(), 1) << "a two-part multi with both parts controlled";
    EXPECT_TRUE(Screens().empty()) << "the preset screen is not drawn again";
    EXPECT_TRUE(LastScreen(manager)[0].empty()) << "nor queued";
    mBrowser->SetBrowserHardware(nullptr);
}

TEST_F(CompactKeyboard, WithoutThePresetBrowserTheKeyboardsButtonsAndEncoderDoNothing)
{
    mPresets->SetPresetBrowserController(nullptr);
    OutputHWManager manager(FrontEnd());
    Screens();
    for (int32_t button = 0; button < 8; ++button)
    {
        EXPECT_NO_THROW(manager.OnScreenButton(button, true));
        EXPECT_NO_THROW(manager.OnScreenButton(button, false));
    }
    EXPECT_NO_THROW(manager.OnTskm3EncoderTurn(1, 0.0f));
    EXPECT_NO_THROW(manager.OnTskm3EncoderClick(true));
    EXPECT_NO_THROW(manager.ShowCurrentPreset(true));
    EXPECT_FALSE(manager.ValidateFilterFromHardware());
}

TEST_F(CompactKeyboard, WithoutThePresetBrowserTheLoadedPresetIsStillShownAsLoaded)
{
    mPresets->SetPresetBrowserController(nullptr);
    OutputHWManager manager(FrontEnd());
    Screens();
    const PresetDataId loaded = mPresets->GetCurrentPreset().mId;
    // A preset names the file of its instrument, category (factory or user), pack and name.
    PresetDataId factory = loaded;
    factory.mIsFactory = true;
    PresetDataId otherInstrument = loaded;
    otherInstrument.mInstrumentId = 3;
    PresetDataId otherPack = loaded;
    otherPack.mPack = "Other";
    PresetDataId retyped = loaded;
    retyped.mType = "Lead";
    const struct
    {
        const char* what;
        PresetDataId id;
        int kind;
    } cases[] = {
        {"the loaded preset", loaded, 0x1C}, {"the same file, another type", retyped, 0x1C},
        {"a factory preset", factory, 0x1F}, {"another instrument's", otherInstrument, 0x1F},
        {"another pack's", otherPack, 0x1F},
    };
    for (const auto& c : cases)
    {
        PresetData shown;
        shown.mId = c.id;
        manager.ShowPreset(shown, false, false);
        const std::string fields = LastScreen(manager).front();
        ASSERT_FALSE(fields.empty()) << c.what;
        EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(fields[0])), c.kind) << c.what;
    }
}

TEST_F(CompactKeyboard, TwoLinePopupsAreTheCompactKeyboards)
{
    OutputHWManager manager(FrontEnd());
    Screens();
    manager.ShowTwoLinePopup("Single part", "Long press to edit");
    EXPECT_EQ(Screens(), std::vector<std::string>{Bytes({0x17, 0x01}) + "Single part" + Bytes({0, 0x02}) +
                                                  "Long press to edit" + Bytes({0, 0x03, 0, 0})})
        << "the compact keyboard's two-line popup, icon 0 in field 3";

    mControllerName = "Some Keyboard";
    manager.ShowTwoLinePopup("A", "B");
    EXPECT_TRUE(Screens().empty()) << "two-line popups are the compact keyboard's";
}

TEST_F(CompactKeyboard, SplitPromptAndPartOffsetsKeepTheirWholeTexts)
{
    OutputHWManager manager(FrontEnd());
    Screens();
    manager.ShowSplitPointPrompt();
    EXPECT_EQ(Screens(),
              std::vector<std::string>{Bytes({0x12, 0x01}) + "Split point setting" + Bytes({0, 0x02}) +
                                       "Press a key to set split\nOr release button to edit" + Bytes({0})})
        << "the compact keyboard's fields are longer than a plain-text line and go whole";
    manager.ShowPreset(mPresets->GetCurrentPreset(), false, true);
    const std::string longName(30, 'N');
    mPresets->GetCurrentPreset().mId.mName = longName;
    manager.ShowPreset(mPresets->GetCurrentPreset(), false, true);
    EXPECT_EQ(LastScreen(manager)[0].substr(0, 2 + longName.size() + 1),
              Bytes({0x1C, 0x01}) + longName + Bytes({0}));

    mControllerName = "Some Keyboard";
    manager.ShowSplitPointPrompt();
    EXPECT_TRUE(Screens().empty()) << "the prompt is the compact keyboard's";
    struct Case
    {
        int32_t mPart;
        std::string mText;
        bool mTranspose;
        int32_t mValue;
        std::string mShown;
    };
    const Case cases[] = {
        {1, "+2", false, 2, "Part 1 Oct:\n+2"},
        {2, "-7", true, -7, "Part 2 Transp:\n-7"},
        {1, "0", true, 0, "Part 1 Transp:\n0"},
    };
    for (const Case& c : cases)
    {
        manager.ShowPartTranspose(c.mPart, c.mText, c.mTranspose, c.mValue);
        EXPECT_EQ(Screens(), std::vector<std::string>{c.mShown}) << c.mShown;
        EXPECT_EQ(manager.GetLastDisplayText(), c.mShown) << "shown again when a popup ends";
    }
}

namespace
{
/// The editor's browser view as the manager sees it: whether its filter panel and its second
/// panel show, and, in order, the home-page flag and the pages it is asked for. Like the real
/// view, the preset browser holds it only while it is bound (while the editor's browser shows).
class FilterPanesView : public JuceQuenmarLib::Testing::IdleBrowserPanel
{
public:
    explicit FilterPanesView(PresetBrowserController& browser) : mBrowser(browser) {}
    ~FilterPanesView() override { Unbind(); }
    FilterPanesView(const FilterPanesView&) = delete;
    FilterPanesView& operator=(const FilterPanesView&) = delete;

    void Bind()
    {
        // It has no filter lists: the binding reports that and keeps the view.
        try
        {
            mBrowser.setBrowserComponent(this);
        }
        catch (const std::exception&)
        {
        }
    }
    void Unbind()
    {
        if (mBrowser.GetBrowserPanel() == this)
            mBrowser.ClearBrowserComponent();
    }

    bool IsFilterPanelShowing() const override { return mFilterPanelShowing; }
    bool IsSecondFilterPanelShowing() const override { return mSecondPanelShowing; }
    void OpenGuiPage(const std::string& signal) override { mCalls.push_back(signal); }
    bool RefreshToggledPanelShowing() override
    {
        mCalls.push_back("home page flag");
        return false;
    }

    PresetBrowserController& mBrowser;
    bool mFilterPanelShowing = false;
    bool mSecondPanelShowing = false;
    std::vector<std::string> mCalls;
};
} // namespace

// The editor follows the keyboards that walk filters on their own screens: entering the walk opens
// the editor's preset browser, once per entry.
TEST_F(CompactKeyboard, EnteringTheFilterWalkOpensTheEditorsPresetBrowser)
{
    int openings = 0;
    HardwareFrontEnd frontEnd = FrontEnd();
    frontEnd.mOpenPresetBrowser = [&openings] { ++openings; };
    OutputHWManager manager(std::move(frontEnd));
    manager.SetFilterBrowsing(true);
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(manager.GetTskm3Browser().GetId(), Tskm3Browser::kBrowsingFilters);
    manager.SetFilterBrowsing(true);
    EXPECT_EQ(openings, 1) << "already walking filters";
    manager.SetFilterBrowsing(false);
    EXPECT_EQ(openings, 1) << "leaving the walk opens nothing";

    mControllerName = "Some Keyboard";
    manager.SetFilterBrowsing(true);
    EXPECT_EQ(openings, 1) << "a plain-text keyboard's walk leaves the editor as it is";
}

// Entering the walk mirrors it in the editor unless the view's filter panel shows: the editor's
// browser opens (a closed one binds its view) and the view switches to its filter pane (its
// home-page flag, then its explore page), which the third-generation keyboard leaves alone while
// the second panel shows. The keyboard's own filter walk goes on.
TEST_F(CompactKeyboard, EnteringTheFilterWalkShowsTheViewsFilterPaneUnlessAPaneShows)
{
    const std::string& compact = JuceQuenmarLib::MidiControllerNames::kCompactThirdGenKeyboard;
    const std::string& thirdGen = JuceQuenmarLib::MidiControllerNames::kThirdGenKeyboard;
    const std::vector<std::string> switched{"open browser", "home page flag", "OpenGuiPageExplore"};
    const std::vector<std::string> openedOnly{"open browser"};
    const struct
    {
        std::string mKeyboard;
        bool mBrowserOpen;
        bool mFilterPanelShowing;
        bool mSecondPanelShowing;
        std::vector<std::string> mCalls;
    } cases[] = {
        {compact, true, false, false, switched},   {compact, true, false, true, switched},
        {compact, true, true, false, {}},          {compact, true, true, true, {}},
        {compact, false, false, false, switched},  {compact, false, false, true, switched},
        {thirdGen, true, false, false, switched},  {thirdGen, true, false, true, openedOnly},
        {thirdGen, true, true, false, {}},         {thirdGen, true, true, true, {}},
        {thirdGen, false, false, false, switched}, {thirdGen, false, false, true, openedOnly},
    };
    FilterPanesView view(*mBrowser);
    for (const auto& c : cases)
    {
        const std::string label = c.mKeyboard + (c.mBrowserOpen ? ", open" : ", closed") +
                                  (c.mFilterPanelShowing ? ", filter panel" : "") +
                                  (c.mSecondPanelShowing ? ", second panel" : "");
        mControllerName = c.mKeyboard;
        HardwareFrontEnd frontEnd = FrontEnd();
        frontEnd.mOpenPresetBrowser = [&view]
        {
            view.mCalls.push_back("open browser");
            view.Bind();
        };
        OutputHWManager manager(std::move(frontEnd));
        if (c.mBrowserOpen)
            view.Bind();
        else
            view.Unbind();
        view.mFilterPanelShowing = c.mFilterPanelShowing;
        view.mSecondPanelShowing = c.mSecondPanelShowing;
        mBrowser->StartHardwareBrowsing();
        view.mCalls.clear();
        manager.SetFilterBrowsing(true);
        EXPECT_EQ(view.mCalls, c.mCalls) << label;
        EXPECT_TRUE(mBrowser->IsHardwareBrowsing()) << label << ": the keyboard keeps its filter walk";
        if (c.mKeyboard == compact)
        {
            EXPECT_EQ(manager.GetTskm3Browser().GetId(), Tskm3Browser::kBrowsingFilters) << label;
        }
    }
}

namespace
{
/// The instrument side's controller tab: the part the keyboard's controls drive (0 both, 1, 2).
class ControllerTabHost : public JuceQuenmarLib::Testing::QuietPresetHost
{
public:
    BuiltInValue GetBuiltInParam(BuiltInParam param, int) const override
    {
        if (param != BuiltInParam::kMapControllerTab)
            return {};
        return {true, mTab};
    }
    float mTab = 0.0f;
};
} // namespace

// A change of the controlled part on a two-part multi puts the compact keyboard into its
// controlling-part state with the preset shown again and the two-line popup naming the part; a
// part being loaded, a single preset or both parts controlled show the preset alone.
TEST_F(CompactKeyboard, ControllingOnePartOfAMultiShowsThePartAndTheLongPressHint)
{
    ControllerTabHost host;
    mPresets->SetHost(&host);
    PresetDataId& loaded = mPresets->GetCurrentPreset().mId;
    loaded.mMode = 1;
    loaded.mInstrumentId = 60;
    loaded.mInstrumentPart1 = 3;
    loaded.mInstrumentPart2 = 4;
    const std::string popup =
        Bytes({0x17, 0x01}) + "Controlling P2" + Bytes({0, 0x02}) + "Long press to edit" + Bytes({0});
    const struct
    {
        const char* what;
        float tab;
        unsigned loadingPart;
        bool single;
        bool controlling;
        int32_t partLed;
    } cases[] = {
        {"part 2 of a multi", 2.0f / 3.0f, 0, false, true, 3},
        {"both parts", 0.0f, 0, false, false, 1},
        {"a part being loaded", 2.0f / 3.0f, 1, false, false, 3},
        {"a single preset", 2.0f / 3.0f, 0, true, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OutputHWManager manager(FrontEnd());
        host.mTab = c.tab;
        manager.SetPartMode(c.loadingPart);
        loaded.mMode = c.single ? 0 : 1;
        Screens();
        manager.UpdateControlledPart();
        const std::vector<std::string> sent = Screens();
        EXPECT_EQ(manager.GetTskm3Browser().GetId() == Tskm3Browser::kControllingPart, c.controlling);
        EXPECT_EQ(!sent.empty() && sent.back() == popup, c.controlling);
        EXPECT_EQ(manager.GetPartLedValue(), c.partLed);
    }
    mPresets->SetHost(nullptr);
}

// The controlling-part popup is written in the compact keyboard's own layout: any other keyboard on
// a two-part multi gets its plain preset screen again, never those bytes, and the compact
// browser's state stays as it was.
TEST_F(CompactKeyboard, ControllingAPartOnAnotherKeyboardShowsThePresetWithoutTheCompactPopup)
{
    ControllerTabHost host;
    mPresets->SetHost(&host);
    host.mTab = 2.0f / 3.0f;
    PresetDataId& loaded = mPresets->GetCurrentPreset().mId;
    loaded.mMode = 1;
    loaded.mInstrumentId = 60;
    loaded.mInstrumentPart1 = 3;
    loaded.mInstrumentPart2 = 4;
    mControllerName = "Some Keyboard";
    OutputHWManager manager(FrontEnd());
    Screens();
    manager.UpdateControlledPart();
    const std::vector<std::string> sent = Screens();
    ASSERT_FALSE(sent.empty()) << "the preset is shown again";
    EXPECT_NE(sent.back().substr(0, 1), std::string(1, '\x17'));
    EXPECT_EQ(sent.back().find("Controlling P"), std::string::npos);
    EXPECT_NE(manager.GetTskm3Browser().GetId(), Tskm3Browser::kControllingPart);
    mPresets->SetHost(nullptr);
}
TEST_F(CompactKeyboard, LoadingIntoAPartEntersTheAddingStateWithItsHeader)
{
    OutputHWManager manager(FrontEnd());
    manager.SetPartMode(2);
    EXPECT_TRUE(manager.SetAddOrReplacePart(2));
    EXPECT_EQ(manager.GetTskm3Browser().GetId(), Tskm3Browser::kAddingOrReplacingPart);
    EXPECT_EQ(LastScreen(manager)[1], Bytes({0x01, 0x01, 42, 0, 0x02}) + "Adding Part 2" + Bytes({0}))
        << "the loaded preset has no part 2 yet";
    EXPECT_FALSE(manager.SetAddOrReplacePart(2)) << "already there";

    manager.SetPartMode(0);
    EXPECT_FALSE(manager.SetAddOrReplacePart(0));
    EXPECT_EQ(manager.GetTskm3Browser().GetId(), Tskm3Browser::kBrowsingPresets)
        << "no part: the loaded preset again, browsing presets";

    manager.UpdateControlledPart();
    EXPECT_EQ(manager.GetTskm3Browser().GetId(), Tskm3Browser::kBrowsingPresets)
        << "a single preset has no part to control";
    EXPECT_EQ(manager.GetPartLedValue(), 0);
}
