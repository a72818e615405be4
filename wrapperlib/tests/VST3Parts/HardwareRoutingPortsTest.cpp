// The routing of the keyboards' reserved controls alone, on fakes of the
// parameters, the services, the host, the edits' decoding, the keyboard
// browsing and the held part buttons, with a real hardware manager, output
// MIDI manager and undo history where their answers decide: which control
// goes where, the relative encoder steps, the sources each reaction ignores,
// the hardware manager taking the encoder first, the encoders a fixed
// browsing definition swaps by shift, and the undo and redo buttons.
#include "tests/VST3Midi/MidiPortFakes.h"

#include "wrapperlib/src/Midi/ControllerDefinition.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/Tskm3Browser.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/VST3/ControllerHardwareRouting.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/VST3/UndoSystem.h"
#include "basictools/tests/TestFolders.h"

#include "Midi/MidiControllerNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{

const int kKeyboard = OriginCode(ChangeOrigin::kMidiLearn);
const int kHost = OriginCode(ChangeOrigin::kHost);
const int kProgram = OriginCode(ChangeOrigin::kProgram);

/// The maker's relative encoders rest on 64.
float Encoder(int controllerValue)
{
    return static_cast<float>(controllerValue) / 127.0f;
}

/// Relative encoders around 64 and plain buttons, as the edits read the compact keyboard.
class FakeSteps : public IControllerStepDecoding
{
public:
    std::pair<int32_t, float> DecodeControllerStep(ParamId, float value) override
    {
        return {static_cast<int32_t>(std::lround(value * 127.0f)) - 64, 0.0f};
    }
    float DecodeButtonValue(ParamId, float value) override { return value; }
};

/// Records the browsing steps the routing asks for.
class FakeBrowsing : public IRoutedBrowsing
{
public:
    bool IsHardwareBrowseChangeIgnored(int source) const override { return mIgnored.count(source) != 0; }
    void BrowsePresetFromHardware(int32_t steps, float) override
    {
        mCalls.push_back("browse preset " + std::to_string(steps));
    }
    void BrowseFilterFromHardware(int32_t steps, float, bool fromEncoder) override
    {
        mCalls.push_back("browse filter " + std::to_string(steps) + (fromEncoder ? " encoder" : ""));
    }
    void ValidateFilterFromHardware(bool pressed) override
    {
        mCalls.push_back(std::string("validate filter ") + (pressed ? "1" : "0"));
    }
    void ShowBrowserStateOnHardware() override { mCalls.push_back("show state"); }
    void SetShiftHeld(bool held) override
    {
        mShift = held;
        mCalls.push_back(std::string("shift ") + (held ? "1" : "0"));
    }
    bool IsShiftHeld() const override { return mShift; }
    void OnPartButton(bool pressed) override
    {
        mCalls.push_back(std::string("part button ") + (pressed ? "1" : "0"));
    }
    void StepPartTransposeOrOctave(int32_t part, int32_t delta, bool transpose) override
    {
        mCalls.push_back(std::string(transpose ? "transpose " : "octave ") + std::to_string(part) + " " +
                         std::to_string(delta));
    }
    std::pair<size_t, size_t> ValueIndex(ParamId) const override { return {0, 0}; }

    std::set<int> mIgnored;
    bool mShift = false;
    std::vector<std::string> mCalls;
};

class FakePartButtons : public IHeldPartButtons
{
public:
    bool IsPartButtonHeld(uint32_t part) override { return mHeld.count(part) != 0; }

    std::set<uint32_t> mHeld;
};

/// No preset manager; the output managers the test installs.
class RoutingServices : public FakeMidiServices
{
public:
    OutputMidiManager* GetMidiOutputManager() const override { return mOutput; }
    OutputHWManager* GetMidiHardwareManager() const override { return mHardware; }

    OutputMidiManager* mOutput = nullptr;
    OutputHWManager* mHardware = nullptr;
};

/// A hardware manager for a keyboard of that name, recording the front end's validation and
/// filter walk.
struct RecordedKeyboard
{
    explicit RecordedKeyboard(std::string name)
    {
        HardwareFrontEnd frontEnd;
        frontEnd.mControllerName = [name] { return name; };
        frontEnd.mValidatePreset = [this](int32_t pressed)
        { mCalls.push_back("validate preset " + std::to_string(pressed)); };
        frontEnd.mBrowseFilter = [this](int32_t steps, float, bool)
        { mCalls.push_back("keyboard filter " + std::to_string(steps)); };
        mManager = std::make_unique<OutputHWManager>(std::move(frontEnd));
    }
    std::vector<std::string> mCalls;
    std::unique_ptr<OutputHWManager> mManager;
};

class HardwareRoutingPortsTest : public ::testing::Test
{
protected:
    HardwareRoutingPortsTest()
    {
        ParamId next = 100;
        for (const char* name : {"HardwareDisplayControl1", "HardwareDisplayControl2", "Browse Preset",
                                 "Validate Preset", "Browse Filter", "Validate Filter", "HW Controller Shift",
                                 "Oct Minus", "Oct Plus", "HardwareUndoControl", "HardwareRedoControl"})
        {
            const auto index = ReservedParams::FindReservedVstIndex(name);
            EXPECT_TRUE(index.has_value()) << name;
            mParams.mVst[static_cast<uint32_t>(*index)] = mParams.Add(next++);
        }
        for (const char* name : {"TransposePlus", "TransposeMinus", "MapControllerTab"})
        {
            const auto index = ReservedParams::FindReservedIndex(name);
            EXPECT_TRUE(index.has_value()) << name;
            mParams.AddGeneral(static_cast<uint32_t>(*index), next++);
        }
        mParams.Add(kPlainParam);
    }

    ParamId Vst(const char* name) const
    {
        return mParams.mVst.at(static_cast<uint32_t>(*ReservedParams::FindReservedVstIndex(name)));
    }
    ParamId Reserved(const char* name) const
    {
        return mParams.mGeneral.at(static_cast<uint32_t>(*ReservedParams::FindReservedIndex(name)));
    }
    bool Route(ParamId id, float value, int origin)
    {
        return mRouting.RouteHardwareControl(id, ParamValue(value), origin);
    }

    static constexpr ParamId kPlainParam = 7;

    FakeMidiParams mParams;
    RoutingServices mServices;
    FakeMidiHost mHost;
    FakeSteps mSteps;
    FakeBrowsing mBrowsing;
    FakePartButtons mPartButtons;
    UndoSystem mHistory;
    ControllerHardwareRouting mRouting{
        {mParams, mServices, mHost, mSteps, mBrowsing, mPartButtons, mHistory}};
};

// Each control reaches its own reaction; a release, a centred encoder and other parameters
// reach none, and only the reserved controls count as routed.
TEST_F(HardwareRoutingPortsTest, EachControlGoesToItsReaction)
{
    mPartButtons.mHeld = {2};
    struct Case
    {
        const char* mWhat;
        ParamId mId;
        float mValue;
        bool mRouted;
        std::vector<std::string> mCalls;
    };
    const std::vector<Case> cases = {
        {"two steps up", Vst("Browse Preset"), Encoder(66), true, {"browse preset 2"}},
        {"one step down", Vst("Browse Preset"), Encoder(63), true, {"browse preset -1"}},
        {"the encoder at rest is no turn", Vst("Browse Preset"), Encoder(64), true, {}},
        {"the filter encoder", Vst("Browse Filter"), Encoder(65), true, {"browse filter 1 encoder"}},
        {"its click", Vst("Validate Filter"), 1.0f, true, {"validate filter 1"}},
        {"its release", Vst("Validate Filter"), 0.0f, true, {"validate filter 0"}},
        {"no hardware manager validates no preset", Vst("Validate Preset"), 1.0f, true, {}},
        {"shift", Vst("HW Controller Shift"), 1.0f, true, {"shift 1"}},
        {"shift let go", Vst("HW Controller Shift"), 0.0f, true, {"shift 0"}},
        {"the part button", Reserved("MapControllerTab"), 1.0f, true, {"part button 1"}},
        {"octave up moves the held part", Vst("Oct Plus"), 1.0f, true, {"octave 2 1"}},
        {"the octave button's release", Vst("Oct Plus"), 0.0f, true, {}},
        {"transpose down moves the held part", Reserved("TransposeMinus"), 1.0f, true, {"transpose 2 -1"}},
        {"a screen button without a hardware manager", Vst("HardwareDisplayControl1"), 1.0f, false, {}},
        {"another parameter", kPlainParam, 1.0f, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        EXPECT_EQ(Route(c.mId, c.mValue, kKeyboard), c.mRouted);
        EXPECT_EQ(std::exchange(mBrowsing.mCalls, {}), c.mCalls);
    }
    EXPECT_FALSE(mRouting.RouteHardwareControl(Vst("Browse Preset"), ParamValue("a", 1), kKeyboard))
        << "a value that is no number";
    EXPECT_EQ(mHost.mUsageEvents, (std::vector<std::string>{"HW/Oct Plus", "HW/Transpose Minus"}));
}

// The octave and transpose buttons move every held part, and none when none is held.
TEST_F(HardwareRoutingPortsTest, PartStepsFollowTheHeldPartButtons)
{
    const std::vector<std::pair<std::set<uint32_t>, std::vector<std::string>>> cases = {
        {{}, {}},
        {{1}, {"octave 1 -1"}},
        {{1, 2}, {"octave 1 -1", "octave 2 -1"}},
    };
    for (const auto& [held, calls] : cases)
    {
        mPartButtons.mHeld = held;
        EXPECT_TRUE(Route(Vst("Oct Minus"), 1.0f, kKeyboard));
        EXPECT_EQ(std::exchange(mBrowsing.mCalls, {}), calls) << held.size() << " held";
    }
}

// Browsing answers what the browsing does not veto; the keyboard's buttons only its own presses.
// Either way the control is the routing's: nothing else may take it.
TEST_F(HardwareRoutingPortsTest, EachReactionIgnoresTheSourcesItIsNotFor)
{
    mPartButtons.mHeld = {1};
    mBrowsing.mIgnored = {kProgram};
    struct Case
    {
        const char* mWhat;
        ParamId mId;
        float mValue;
        int mOrigin;
        std::vector<std::string> mCalls;
    };
    const std::vector<Case> cases = {
        {"a vetoed turn", Vst("Browse Preset"), Encoder(66), kProgram, {}},
        {"the host's turn browses", Vst("Browse Preset"), Encoder(66), kHost, {"browse preset 2"}},
        {"a vetoed filter click", Vst("Validate Filter"), 1.0f, kProgram, {}},
        {"a vetoed shift", Vst("HW Controller Shift"), 1.0f, kProgram, {}},
        {"an automated octave button", Vst("Oct Plus"), 1.0f, kHost, {}},
        {"an automated part button", Reserved("MapControllerTab"), 1.0f, kHost, {}},
        {"a restored transpose", Reserved("TransposePlus"), 1.0f, kProgram, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        EXPECT_TRUE(Route(c.mId, c.mValue, c.mOrigin));
        EXPECT_EQ(std::exchange(mBrowsing.mCalls, {}), c.mCalls);
    }
    EXPECT_TRUE(mHost.mUsageEvents.empty());
}

// The screen buttons are the hardware manager's, pressed from the keyboard only; the encoder goes
// to the manager first and to the browsing only when the manager does not take it.
TEST_F(HardwareRoutingPortsTest, TheHardwareManagerTakesTheScreenButtonsAndTheEncoderFirst)
{
    RecordedKeyboard compact(JuceQuenmarLib::MidiControllerNames::kCompactThirdGenKeyboard);
    mServices.mHardware = compact.mManager.get();
    const Tskm3Browser& state = compact.mManager->GetTskm3Browser();
    EXPECT_TRUE(Route(Vst("HardwareDisplayControl1"), 1.0f, kHost));
    EXPECT_EQ(state.GetId(), Tskm3Browser::kBrowsingPresets) << "an automated screen button is no press";
    EXPECT_TRUE(Route(Vst("HardwareDisplayControl1"), 1.0f, kKeyboard));
    EXPECT_EQ(state.GetId(), Tskm3Browser::kBrowsingFilters);
    EXPECT_TRUE(Route(Vst("Browse Preset"), Encoder(65), kKeyboard));
    EXPECT_EQ(compact.mCalls, std::vector<std::string>{"keyboard filter 1"});
    EXPECT_TRUE(mBrowsing.mCalls.empty()) << "the compact keyboard took the turn";

    RecordedKeyboard other("Another Keyboard");
    mServices.mHardware = other.mManager.get();
    EXPECT_TRUE(Route(Vst("Browse Preset"), Encoder(65), kKeyboard));
    EXPECT_EQ(mBrowsing.mCalls, std::vector<std::string>{"browse preset 1"});
    EXPECT_TRUE(Route(Vst("Validate Preset"), 1.0f, kKeyboard));
    EXPECT_EQ(other.mCalls, std::vector<std::string>{"validate preset 1"}) << "the manager's validation";
}

// A definition that fixes its browsing controls has one encoder for both walks: shift chooses
// the filter walk, else the preset walk. Other definitions keep each encoder to its walk.
TEST_F(HardwareRoutingPortsTest, AFixedBrowsingDefinitionSwapsTheEncodersByShift)
{
    Quenmar::Testing::TempFolder folder;
    OutputMidiManager output;
    OutputMidiManager::ParamResolver resolver;
    resolver.mFindParam = [](const std::string&) { return -1; };
    resolver.mValueCount = [](int32_t) -> size_t { return 0; };
    output.LoadMIDIControllers(
        folder.Write("controllers.xml", "<?xml version=\"1.0\"?><rootnode><defaultcontroller name=\"Plain\"/>"
                                        "<controller name=\"Plain\" midiname=\"Plain\" openoutput=\"0\"/>"
                                        "<controller name=\"Fixed\" midiname=\"Fixed\" openoutput=\"0\">"
                                        "<flags fix_browsing_params=\"1\"/></controller></rootnode>"),
        resolver);
    mServices.mOutput = &output;
    RecordedKeyboard keyboard("Another Keyboard");
    mServices.mHardware = keyboard.mManager.get();

    struct Case
    {
        const char* mController;
        bool mShift;
        const char* mControl;
        float mValue;
        std::vector<std::string> mBrowsing;
        std::vector<std::string> mKeyboard;
    };
    const std::vector<Case> cases = {
        {"Plain", false, "Browse Filter", Encoder(65), {"browse filter 1 encoder"}, {}},
        {"Plain", true, "Browse Preset", Encoder(65), {"browse preset 1"}, {}},
        {"Fixed", false, "Browse Filter", Encoder(65), {"browse preset 1"}, {}},
        {"Fixed", false, "Validate Filter", 1.0f, {}, {"validate preset 1"}},
        {"Fixed", false, "Browse Preset", Encoder(65), {"browse preset 1"}, {}},
        {"Fixed", true, "Browse Preset", Encoder(65), {"browse filter 1 encoder"}, {}},
        {"Fixed", true, "Validate Preset", 1.0f, {"validate filter 1"}, {}},
        {"Fixed", true, "Browse Filter", Encoder(65), {"browse filter 1 encoder"}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mController) + (c.mShift ? " shifted " : " ") + c.mControl);
        ASSERT_TRUE(output.SelectControllerByName(c.mController));
        mBrowsing.mShift = c.mShift;
        EXPECT_TRUE(Route(Vst(c.mControl), c.mValue, kKeyboard));
        EXPECT_EQ(std::exchange(mBrowsing.mCalls, {}), c.mBrowsing);
        EXPECT_EQ(std::exchange(keyboard.mCalls, {}), c.mKeyboard);
    }
}

// The keyboard's undo and redo act on their release from the keyboard, and only when the
// history can; a press or an automated release changes nothing.
TEST_F(HardwareRoutingPortsTest, UndoAndRedoActOnTheKeyboardsRelease)
{
    std::vector<std::string> replays;
    mHistory.AddLambdaChange(
        [&replays]
        {
            replays.push_back("redo");
            return true;
        },
        [&replays]
        {
            replays.push_back("undo");
            return true;
        },
        "edit");
    ASSERT_TRUE(mHistory.CanUndo());
    struct Case
    {
        const char* mWhat;
        const char* mControl;
        float mValue;
        int mOrigin;
        std::vector<std::string> mReplays;
    };
    const std::vector<Case> cases = {
        {"the undo button's press", "HardwareUndoControl", 1.0f, kKeyboard, {}},
        {"an automated release", "HardwareUndoControl", 0.0f, kHost, {}},
        {"the redo button with nothing to redo", "HardwareRedoControl", 0.0f, kKeyboard, {}},
        {"the undo button's release", "HardwareUndoControl", 0.0f, kKeyboard, {"undo"}},
        {"nothing left to undo", "HardwareUndoControl", 0.0f, kKeyboard, {}},
        {"the redo button's release", "HardwareRedoControl", 0.0f, kKeyboard, {"redo"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        EXPECT_TRUE(Route(Vst(c.mControl), c.mValue, c.mOrigin));
        EXPECT_EQ(std::exchange(replays, {}), c.mReplays);
    }
}

} // namespace
