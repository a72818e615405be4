// The instance's MIDI settings: the controller chosen in "MIDI Controller"
// (its configurations, its name, the output manager's current controller),
// the pick-up mode of "MIDITakeOverMode", signed RPN values, the knobs of the
// small keyboard, the refusal of the products that host instruments in parts,
// and the usage events of bank select and program changes.
#include "tests/VST3Midi/MidiFixture.h"

#include "basictools/tests/SingletonLogCapture.h"

#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"

#include <algorithm>
#include <fstream>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Steinberg;
using Mode = JuceQuenmarLib::TakeoverMode;

namespace
{
// The keyboard sits second, so that the values a host saved for the generic
// models (0, one half and 1) still choose them.
const std::vector<std::string> kControllers = {"Generic MIDI Controller", "Tessark mk3", "Generic 9 Knobs",
                                               "Generic 9 Knobs + 9 Faders"};

std::string NameParamText(const BaseController& controller)
{
    const auto id = controller.GetReservedInternalParamId(8, 0);
    if (!id)
        return "<none>";
    const auto [bytes, length] = controller.GetParamData(*id);
    return bytes == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(bytes), length);
}
} // namespace

TEST_F(MidiController, TheControllerListIsTheControllersOfTheControllersFile)
{
    const auto id = mController->GetReservedInternalParamId(ReservedParams::kMidiController, 0);
    ASSERT_TRUE(id.has_value());
    const BaseParameter* parameter = mController->FindParamInterface(*id);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->GetValueStrings(), kControllers);
    EXPECT_EQ(mController->GetMappingManager().GetControllerNames(), kControllers);

    OutputMidiManager* output = mController->GetOutputMidiManager();
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->GetControllers().size(), kControllers.size());
    EXPECT_EQ(output->GetCurrentControllerName(), "Generic MIDI Controller");
    EXPECT_EQ(mController->GetCurrentControllerName(), "Generic MIDI Controller");
    EXPECT_FLOAT_EQ(Value(*id), 0.0f) << "the generic controller is chosen at start";
    EXPECT_EQ(NameParamText(*mController), "Generic MIDI Controller");
}

// Choosing a controller makes its controller configuration current, opens its
// output, names it in "MidiControllerName", and, when the host chose it, gives
// the controller's default configuration unless the user works on one of their own.
TEST_F(MidiController, ChoosingAControllerSelectsItsConfigurations)
{
    const auto id = mController->GetReservedInternalParamId(ReservedParams::kMidiController, 0);
    ASSERT_TRUE(id.has_value());
    // "Generic 9 Knobs" defaults to a user configuration of its own.
    JuceQuenmarLib::MidiAssignmentConfig mine;
    mine.SetName("Mine", false);
    mController->AddOrReplaceMIDIConfig({"Mine", false}, mine, false);
    mController->SetControllerDefaultConfig(1, "Mine");

    struct Case
    {
        const char* mName;
        float mValue;
        int mOrigin;
        bool mEditedFirst;
        const char* mController;
        const char* mConfig;
    };
    const Case cases[] = {
        {"host picks the 9 knobs", 0.5f, OriginCode(ChangeOrigin::kHost), false, "Generic 9 Knobs", "Mine"},
        {"the editor picks the 9 knobs", 0.5f, OriginCode(ChangeOrigin::kFirstRegistered), false,
         "Generic 9 Knobs", "Generic"},
        {"host picks the 9 knobs over an edited configuration", 0.5f, OriginCode(ChangeOrigin::kHost), true,
         "Generic 9 Knobs", "Generic"},
        {"host picks the faders (no default of their own)", 1.0f, OriginCode(ChangeOrigin::kHost), false,
         "Generic 9 Knobs + 9 Faders", "Generic"},
        {"the last quarter of the range", 0.8f, OriginCode(ChangeOrigin::kHost), false,
         "Generic 9 Knobs + 9 Faders", "Generic"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), *id, ParamValue(0.0f));
        mController->SetCurrentMidiConfigName({"Generic", true});
        if (c.mEditedFirst)
            mController->SetMIDICCAssigned(static_cast<int32_t>(Id("Filter_Cutoff")), 3, 0, false, false);
        const std::string before = mController->GetCurrentMIDIConfigName();

        mController->SetParamValue(c.mOrigin, *id, ParamValue(c.mValue));
        EXPECT_EQ(mController->GetCurrentFallbackMidiConfigName(), c.mController);
        EXPECT_EQ(mController->GetOutputMidiManager()->GetCurrentControllerName(), c.mController);
        EXPECT_EQ(mController->GetCurrentControllerName(), c.mController);
        EXPECT_EQ(NameParamText(*mController), c.mController);
        if (c.mEditedFirst)
            EXPECT_EQ(mController->GetCurrentMIDIConfigName(), before)
                << "the user's edited configuration stays";
        else
            EXPECT_EQ(mController->GetCurrentMIDIConfigName(), c.mConfig);
    }

    // The editor's reset goes back to the first controller.
    mController->ResetMidiControllerParam();
    EXPECT_EQ(mController->GetCurrentFallbackMidiConfigName(), "Generic MIDI Controller");
    EXPECT_EQ(NameParamText(*mController), "Generic MIDI Controller");
}

// "Fader Pick-Up Mode" is the mode of every assignment that has none of its own.
TEST_F(MidiController, ThePickUpModeGovernsAssignmentsWithoutAModeOfTheirOwn)
{
    const auto id = mController->GetReservedInternalParamId(13, 0);
    ASSERT_TRUE(id.has_value());
    const ParamId volume = Id("Master_Volume"); // controller 7, no mode of its own
    EXPECT_EQ(mController->GetGlobalTakeoverMode(), Mode::None) << "until the user chooses one";

    struct Case
    {
        const char* mName;
        float mValue;
        Mode mMode;
        // The volume after the controller sends 0.1 then 0.2 with the volume at 0.8.
        float mAfterFirst;
        float mAfterSecond;
    };
    const Case cases[] = {
        {"None", 0.0f, Mode::None, 0.1f, 0.2f},
        {"Hook: waits for the controller to reach the volume", 0.5f, Mode::Hook, 0.8f, 0.8f},
        {"Scale: moves in proportion from the second value", 1.0f, Mode::Scale, 0.8f,
         0.8f + 0.1f * (0.2f / 0.8f) * 0.8f},
        {"None again", 0.2f, Mode::None, 0.1f, 0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Set(*id, c.mValue);
        EXPECT_EQ(mController->GetGlobalTakeoverMode(), c.mMode);
        EXPECT_EQ(mController->GetAssignmentWithFallback(7, 0, true).mTakeover, c.mMode);
        EXPECT_EQ(mController->GetAssignmentWithFallback(74, 0, true).mTakeover, Mode::Hook)
            << "an assignment's own mode stays";
        EXPECT_EQ(
            mController->GetEngineMidiAssignments()->GetAssignmentWithFallback(7, 0, true).mTakeoverMode,
            static_cast<int32_t>(c.mMode))
            << "the engine host sees it too";

        Set(volume, 0.8f);
        mController->ResetAllTakeover();
        Send(7, 0.1);
        EXPECT_NEAR(Value(volume), c.mAfterFirst, 1e-5);
        Send(7, 0.2);
        EXPECT_NEAR(Value(volume), c.mAfterSecond, 1e-5);
    }
}

// RPN data in the signed format: -1 to 1 around 8192, divided by the
// parameter's RPN scale, in the parameter's own units; a value outside the
// parameter's range is refused.
TEST_F(MidiController, SignedRpnValuesAreReadInTheParametersUnits)
{
    const ParamId pan = Id("Mixer_Pan");        // -1 .. 1, linear
    const ParamId cutoff = Id("Filter_Cutoff"); // 10 .. 20000 Hz
    const std::filesystem::path file = UserFolder() / "keys.prefmidi.xml";
    {
        std::ofstream out(file);
        out << "<rootnode version=\"2\"><midiconfig name=\"Test Keys\" readonly=\"1\">"
               "<assignment rpn=\"1\" paramid=\""
            << pan << "\" channel=\"0\"/><assignment rpn=\"2\" paramid=\"" << cutoff
            << "\" channel=\"0\"/></midiconfig></rootnode>";
    }
    ASSERT_TRUE(mController->LoadFallbackMIDIConfigs(file.string(), {}, false));
    mController->SetCurrentFallbackMidiConfigName("Test Keys");

    struct Case
    {
        const char* mName;
        int32_t mFormat;
        int mNumber;
        int mData;
        tresult mResult;
        float mPan; // expected pan afterwards (starts at 0.3)
        float mCutoff;
    };
    const Case cases[] = {
        {"plain format: data / 16383", 1, 1, 4096, kResultOk, 4096 / 16383.0f, 0.3f},
        {"signed: 0 is the centre", 0, 1, 0, kResultOk, 0.5f, 0.3f},
        {"signed: 4096 is +0.5", 0, 1, 4096, kResultOk, 0.75f, 0.3f},
        {"signed: 8192 is -1", 0, 1, 8192, kResultOk, 0.0f, 0.3f},
        {"signed: 12288 is -0.5", 0, 1, 12288, kResultOk, 0.25f, 0.3f},
        {"signed: below the cutoff's range is refused", 0, 2, 4096, kResultFalse, 0.3f, 0.3f},
        {"an unknown format is refused", 7, 1, 4096, kResultFalse, 0.3f, 0.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Set(pan, 0.3f);
        Set(cutoff, 0.3f);
        mController->GetOutputMidiManager()->SetRpnValueMode(c.mFormat);
        mController->GetMidiFrontEnd().mRpn.Clear();
        Send7(101, 0);
        Send7(100, c.mNumber);
        Send7(6, c.mData >> 7);
        EXPECT_EQ(Send7(38, c.mData & 0x7F), c.mResult);
        EXPECT_NEAR(Value(pan), c.mPan, 1e-5);
        EXPECT_NEAR(Value(cutoff), c.mCutoff, 1e-5);
    }
    mController->GetOutputMidiManager()->SetRpnValueMode(1);
}

// The eight knobs of the small keyboard follow the configuration that its
// controller would select, in their fixed controller order.
TEST_F(MidiController, KnobsOfTheSmallKeyboardFollowItsConfiguration)
{
    EXPECT_TRUE(mController->GetSmallKeyboardKnobAssignments().empty()) << "no configuration for it";
    EXPECT_EQ(mController->GetAssignedParamForController("Pocketra 3", 74), -1);

    const int32_t cutoff = static_cast<int32_t>(Id("Filter_Cutoff"));
    const int32_t resonance = static_cast<int32_t>(Id("Filter_Resonance"));
    const int32_t volume = static_cast<int32_t>(Id("Master_Volume"));
    JuceQuenmarLib::MidiAssignmentConfig factory;
    factory.SetName("Pocketra 3", true);
    factory.AssignCC(71, 0, resonance, false, false);
    factory.AssignCC(74, 0, cutoff, false, false);
    factory.AssignCC(16, 0, volume, false, false);
    // Another channel: not a knob.
    factory.AssignCC(18, 1, static_cast<int32_t>(Id("Noise_Level")), false, false);
    mController->AddOrReplaceMIDIConfig({"Pocketra 3", true}, factory, false);

    struct Case
    {
        int mController;
        int32_t mParam;
    };
    const Case cases[] = {{74, cutoff}, {71, resonance}, {16, volume}, {18, -1},
                          {76, -1},     {130, -1},       {-1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(mController->GetAssignedParamForController("Pocketra 3", c.mController), c.mParam)
            << c.mController;
    EXPECT_EQ(mController->GetAssignedParamForController("Generic 9 Knobs", 74),
              mController->GetMIDIConfig({"Generic", true}).GetParamId(74, 0))
        << "a generic controller's configuration is the generic layout's";

    const std::vector<KnobAssignment> knobs = mController->GetSmallKeyboardKnobAssignments();
    ASSERT_EQ(knobs.size(), 3u);
    EXPECT_EQ(knobs[0].mParamId, cutoff) << "controller 74 comes first";
    EXPECT_EQ(knobs[0].mName, "Filter Cutoff");
    EXPECT_EQ(knobs[1].mParamId, resonance);
    EXPECT_EQ(knobs[2].mParamId, volume);

    // A default configuration of the user's own takes over from the layout's.
    JuceQuenmarLib::MidiAssignmentConfig mine;
    mine.SetName("Mine", false);
    mine.AssignCC(77, 0, resonance, false, false);
    mController->AddOrReplaceMIDIConfig({"Mine", false}, mine, false);
    mController->SetControllerDefaultConfig(12, "Mine");
    ASSERT_EQ(JuceQuenmarLib::MidiControllerNames::kKnownControllers[12], "Pocketra 3");
    EXPECT_EQ(mController->GetAssignedParamForController("Pocketra 3", 74), -1);
    EXPECT_EQ(mController->GetAssignedParamForController("Pocketra 3", 77), resonance);
}

// The products that host instruments in parts keep a controller that their
// configuration gives to one of their own preset parameters away from the
// host's mapping while a single preset is loaded; the helper's id is still given.
TEST_F(MidiController, HostInstrumentProductsKeepTheirOwnControllersFromTheHost)
{
    const int32_t first = mController->GetMidiFrontEnd().mFirstHelper;
    const ParamId volume = Id("Master_Volume");
    const ParamDescriptor& descriptor = mController->GetDescriptor(volume);
    ASSERT_TRUE(descriptor.HasFlag(ParamFlags::kSavedInPreset));
    ASSERT_EQ(descriptor.mMappingFlags & MappingFlags::kMappable, 0u);
    Slot& slot = mController->GetSlot(0);
    const uint32_t own = slot.mInstrumentId;

    struct Case
    {
        const char* mName;
        uint32_t mInstrument;
        int32_t mPresetMode;
        bool mLearn;
        int mController;
        tresult mResult;
    };
    const Case cases[] = {
        {"this instrument", own, 0, false, 7, kResultOk},
        {"a host product: its own parameter", 60, 0, false, 7, kResultFalse},
        {"the other host products", 1, 0, false, 7, kResultFalse},
        {"product 50", 50, 0, false, 7, kResultFalse},
        {"a multi preset is loaded", 60, 1, false, 7, kResultOk},
        {"learning", 60, 0, true, 7, kResultOk},
        {"a free controller", 60, 0, false, 3, kResultOk},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        slot.mInstrumentId = c.mInstrument;
        mController->GetPresetManager()->GetCurrentPreset().mId.mMode = c.mPresetMode;
        mController->SetMidiLearnActive(c.mLearn);
        Vst::ParamID id = 0;
        EXPECT_EQ(
            mController->getMidiControllerAssignment(0, 0, static_cast<Vst::CtrlNumber>(c.mController), id),
            c.mResult);
        EXPECT_EQ(id, static_cast<Vst::ParamID>(first + c.mController));
    }
    slot.mInstrumentId = own;
    mController->GetPresetManager()->GetCurrentPreset().mId.mMode = 0;
    mController->SetMidiLearnActive(false);
}

// A controller's definition flags reach the preset browser when it is chosen: how its encoder walks
// the categories, whether the subtypes offer "All", and the filtering mode its screen shows.
TEST_F(MidiController, ChoosingAControllerHandsItsBrowsingFlagsToTheBrowser)
{
    const auto id = mController->GetReservedInternalParamId(ReservedParams::kMidiController, 0);
    const auto mode = mController->GetReservedInternalParamId(ReservedParams::kHardwareFilterMode, 0);
    ASSERT_TRUE(id.has_value());
    ASSERT_TRUE(mode.has_value());
    ControllerDefinition* knobs =
        mController->GetOutputMidiManager()->FindControllerToExtend("Generic 9 Knobs");
    ASSERT_NE(knobs, nullptr);
    knobs->mFlags = ControllerFlags::kCanSelectFilteringMode | ControllerFlags::kLockInCategory |
                    ControllerFlags::kSelectFirstPresetOnCategoryChange |
                    ControllerFlags::kIncludeAllTypeSubtype |
                    ControllerFlags::kIncludeAllTypeSubtypeOnlyOnController;
    JuceQuenmarLib::PresetBrowserController* browser =
        mController->GetPresetManager()->GetPresetBrowserController();
    ASSERT_NE(browser, nullptr);
    mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), *mode, ParamValue(0.0f));

    mController->SetParamValue(OriginCode(ChangeOrigin::kHost), *id, ParamValue(0.5f));
    const JuceQuenmarLib::HardwareBrowseOptions& options = browser->GetHardwareBrowseOptions();
    EXPECT_TRUE(options.BrowsePresetList) << "can_select_filtering_mode";
    EXPECT_TRUE(options.StopAtTypes) << "lock_in_category";
    EXPECT_FALSE(options.SubtypeBackEntry);
    EXPECT_TRUE(options.LoadFirstOnPush);
    EXPECT_TRUE(options.StayInSubtypes) << "include_all_type_subtype_only_on_controller";
    EXPECT_FALSE(options.ShowLinkButton);
    EXPECT_TRUE(browser->GetSubtypesFilter().HasAllEntry());
    const std::vector<std::string>& subtypes = browser->GetSubtypesFilter().GetNames();
    EXPECT_EQ(std::count(subtypes.begin(), subtypes.end(), "All"), 0)
        << "the entry for the keyboard alone is not listed on the screen";
    EXPECT_GT(Value(*mode), 0.0f) << "presets are walked while shift is not held";
    EXPECT_EQ(browser->GetMidiControllerName(), "Generic 9 Knobs");

    mController->SetParamValue(OriginCode(ChangeOrigin::kHost), *id, ParamValue(0.0f));
    EXPECT_FALSE(options.BrowsePresetList) << "the generic controller has no such flag";
    EXPECT_FALSE(options.StopAtTypes);
    EXPECT_FALSE(options.LoadFirstOnPush);
    EXPECT_FALSE(options.StayInSubtypes);
    EXPECT_FALSE(browser->GetSubtypesFilter().HasAllEntry());
    EXPECT_EQ(browser->GetMidiControllerName(), "Generic MIDI Controller");
}

// A preset manager left without its browser (its database would not open) still lets a controller
// be chosen; the missing browser is told in the log instead of failing the choice.
TEST_F(MidiController, AControllerIsChosenWithoutABrowserAndTheMissingBrowserIsLogged)
{
    const auto id = mController->GetReservedInternalParamId(ReservedParams::kMidiController, 0);
    ASSERT_TRUE(id.has_value());
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);

    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nmidi error\n");
    mController->SetParamValue(OriginCode(ChangeOrigin::kHost), *id, ParamValue(0.5f));
    EXPECT_EQ(log.Count("midi", "error", JuceQuenmarLib::IPresetManager::kNoBrowserControllerText), 1);
    EXPECT_EQ(NameParamText(*mController), "Generic 9 Knobs");
    EXPECT_EQ(mController->GetOutputMidiManager()->GetCurrentControllerName(), "Generic 9 Knobs");
}

// A port that cannot be opened offers its retry dialog with the next editor when none is open.
TEST_F(MidiController, APortRetryWaitsForTheEditor)
{
    ControllerEditor& editor = mController->GetEditor();
    const size_t before = editor.GetQueuedGuiActionCount();
    mController->OfferPortRetry("Generic 9 Knobs");
    EXPECT_EQ(editor.GetQueuedGuiActionCount(), before + 1);
}
