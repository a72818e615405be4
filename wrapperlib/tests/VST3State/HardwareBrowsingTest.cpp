// The browsing of the maker's controller keyboards through the front end:
// the compact keyboard's screen buttons and encoder and the filter encoder's
// parameters, down to the preset browser's walk, the screens written to
// "Hardware Display" and the screen-button lights; which change sources
// the browsing answers; the preset button's load and long-press like, the
// encoders a shift button swaps, and the undo and redo buttons.

#include "tests/VST3State/StateTestSupport.h"

#include "Midi/MidiControllerNames.h"
#include "encoding/Accessibility.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/Tskm3Browser.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/ControllerServices.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <optional>
#include <sstream>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

/// The newest usage event of the instance's statistics: its content and name.
nlohmann::json LastUsageEvent(StateController& controller)
{
    ScopedMessageThreadAccess access;
    const nlohmann::json& events = controller.GetPresetManager()->GetUsageStatistics().GetDocument().value(
        "Events", nlohmann::json::array());
    if (events.empty())
        return nullptr;
    nlohmann::json last = events.back();
    EXPECT_EQ(last.value("Category", ""), "HW");
    nlohmann::json kept;
    for (const char* key : {"content", "Event"})
        if (last.contains(key))
            kept[key] = last[key];
    return kept;
}

/// The payloads written to the display parameter and the values of the light parameters, in order.
class HardwareRecorder : public IParamListener
{
public:
    HardwareRecorder(StateController& controller, ParamId display, std::vector<ParamId> lights)
        : mController(controller), mDisplay(display), mLights(std::move(lights))
    {
        controller.RegisterController(display, this);
        for (const ParamId light : mLights)
            controller.RegisterController(light, this);
    }
    /// The hardware manager's timers write the screens on the message thread (a queued screen goes
    /// out up to a short period after the last step): the registrations end under its access lock
    /// while the recorder is still whole. Left to the base destructor, off that lock, a screen could
    /// reach the half-destroyed recorder.
    ~HardwareRecorder() override
    {
        ScopedMessageThreadAccess access;
        Forget(mDisplay);
        for (const ParamId light : mLights)
            Forget(light);
    }
    void ParamChangedNotification(ParamId id, const ParamValue& value, int) override
    {
        if (id == mDisplay)
        {
            const uint8_t* bytes = nullptr;
            size_t length = 0;
            value.GetData(bytes, length);
            mWrites.push_back(Escaped(bytes, length));
            return;
        }
        for (size_t k = 0; k < mLights.size(); ++k)
            if (id == mLights[k] && value.IsFloat())
            {
                std::ostringstream text;
                text << "led " << k + 1 << " " << std::setprecision(3) << value.GetFloat();
                mWrites.push_back(text.str());
            }
    }
    /// Printable bytes as they are, the others as \xNN.
    static std::string Escaped(const uint8_t* bytes, size_t length)
    {
        std::ostringstream text;
        for (size_t i = 0; i < length; ++i)
        {
            if (bytes[i] >= 0x20 && bytes[i] < 0x7f && bytes[i] != '\\')
                text << static_cast<char>(bytes[i]);
            else
                text << "\\x" << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(bytes[i])
                     << std::dec;
        }
        return text.str();
    }
    std::vector<std::string> mWrites;

private:
    /// A terminated instance has dropped the registration already.
    void Forget(ParamId id)
    {
        if (IsRegisteredOn(id))
            mController.UnregisterController(id, this);
    }

    StateController& mController;
    ParamId mDisplay;
    std::vector<ParamId> mLights;
};

/// A keyboard of that name and definition flags, and two presets to browse.
struct CompactKeyboard
{
    explicit CompactKeyboard(
        LiveInstance& instance,
        const std::string& name = JuceQuenmarLib::MidiControllerNames::kCompactThirdGenKeyboard,
        uint32_t flags = 0)
        : controller(*instance.controller)
    {
        // The instrument ships no definition of the keyboard: one without a port stands in.
        ControllerDefinition definition;
        definition.mName = name;
        definition.mFlags = flags;
        definition.mOpenOutput = false;
        // The definition flags are read from the known definitions: a shipped one takes them too.
        if (ControllerDefinition* shipped = controller.GetOutputMidiManager()->FindControllerToExtend(name))
            shipped->mFlags = flags;
        controller.GetOutputMidiManager()->SetCurrentController(definition, {}, "", "");
        controller.SetCurrentControllerName(definition.mName);
        controller.GetFrontEndServices().CreateOutputHWManager();
        browser = controller.GetPresetManager()->GetPresetBrowserController();
        AddPresets();
        browser->ActivateList();
        browser->UpdateSmartFilledControllers(true);
        browser->BuildHardwareBrowseTree();

        hardware = controller.GetOutputHWManager();
    }
    /// Two presets of two types, so that the types list has two entries to walk.
    void AddPresets() const
    {
        const std::filesystem::path bank =
            std::filesystem::path(browser->GetModel().GetPresetsFolder().string()) / "Tarvex3" / "User" /
            "Walk Bank";
        std::filesystem::create_directories(bank);
        for (const char* type : {"Bass", "Pad"})
        {
            JuceQuenmarLib::PresetData preset;
            preset.mId = JuceQuenmarLib::PresetDataId("Walk Bank", std::string("Walk ") + type, type, "Me");
            preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
            ASSERT_TRUE(
                JuceQuenmarLib::PresetData::WritePresetFile((bank / preset.mId.mName).string(), preset));
        }
        JuceQuenmarLib::PresetPathsAndStamps stamps;
        browser->FillPathsAndStamps(stamps, JuceQuenmarLib::PresetBrowserController::kAllInstruments);
        // A second instance of the program finds them indexed already: nothing new to store.
        const bool stored = browser->processPresetsFiles(bank.parent_path().parent_path().generic_string(),
                                                         true, stamps, "", false);
        for (const char* name : {"Walk Bass", "Walk Pad"})
            EXPECT_TRUE(stored || !browser->GetPresetInfoByPath((bank / name).string()).mName.empty())
                << name;
    }
    /// The screen that a burst of changes left pending goes out now.
    void Flush() const
    {
        if (hardware->IsScreenPending())
            hardware->timerCallback(OutputHWManager::kScreenThrottle);
    }
    std::string Position() const
    {
        const JuceQuenmarLib::Subvisitable* node = browser->GetCurrentBrowseNode();
        return node == nullptr ? "none" : node->mName + " " + std::to_string(node->mIndex);
    }
    /// The change as the front end's notification routes it, then the screen it left pending.
    void Route(ParamId id, float value, int source) const
    {
        ScopedMessageThreadAccess access;
        controller.ParamChangedNotification(id, ParamValue(value), source);
        Flush();
    }
    std::string Selected() const { return browser->GetSelectedPresetId().mName; }
    StateController& controller;
    JuceQuenmarLib::PresetBrowserController* browser = nullptr;
    OutputHWManager* hardware = nullptr;
};

/// The keyboard set up on the message thread, which the test then leaves free for the loads.
CompactKeyboard
MakeKeyboard(LiveInstance& instance,
             const std::string& name = JuceQuenmarLib::MidiControllerNames::kCompactThirdGenKeyboard,
             uint32_t flags = 0)
{
    ScopedMessageThreadAccess access;
    return CompactKeyboard(instance, name, flags);
}

constexpr float kOneStepUp = 66.0f / 127.0f;
constexpr float kEncoderCentre = 64.0f / 127.0f;
constexpr int64_t kSecond = 1'000'000'000LL;

TEST(HardwareBrowsing, TheFilterWalkFollowsTheKeyboardAndShowsOnItsScreen)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    ScopedMessageThreadAccess access;
    CompactKeyboard keyboard(instance);
    ASSERT_NE(keyboard.browser, nullptr);
    const ParamId firstButton = instance.Id("HardwareDisplayControl1");
    const ParamId browsePreset = instance.Id("Browse Preset");
    const ParamId validatePreset = instance.Id("Validate Preset");
    const ParamId browseFilter = instance.Id("Browse Filter");
    const ParamId validateFilter = instance.Id("Validate Filter");
    // The instrument declares no screen-button light parameters: the screens are what reaches the
    // keyboard.
    const auto display = keyboard.controller.GetReservedInternalParamId(
        static_cast<uint32_t>(*ReservedParams::FindReservedInternalIndex("Hardware Display")), 0);
    ASSERT_TRUE(display.has_value());
    HardwareRecorder recorder(keyboard.controller, *display, {});
    const int keyboardSource = OriginCode(ChangeOrigin::kMidiLearn);
    const int host = OriginCode(ChangeOrigin::kHost);
    const int program = OriginCode(ChangeOrigin::kProgram);

    struct Step
    {
        const char* mWhat;
        ParamId mId;
        float mValue;
        int mSource;
        int mState;
        std::string mPosition;
        std::vector<std::string> mWrites;
    };
    // The compact keyboard's filter screen: the item with its icon, the category title, then the
    // four screen buttons of the filter state.
    const std::string title = "\\x01\\x01\\x00\\x00\\x02Types\\x00";
    const std::string buttons =
        "\\x03\\x10\\x00\\x00\\x11\\x00\\x12\\x02\\x00 \\x00\\x00!\\x00\"=\\x000\\x00\\x001\\x002;"
        "\\x00@\\x00\\x00A\\x00B<\\x00";
    const std::vector<Step> steps = {
        {"the first screen button opens the filters; nothing is browsed yet",
         firstButton,
         1.0f,
         keyboardSource,
         Tskm3Browser::kBrowsingFilters,
         "none",
         {}},
        {"the preset encoder walks the filters from their first category",
         browsePreset,
         kOneStepUp,
         keyboardSource,
         Tskm3Browser::kBrowsingFilters,
         "Types 0",
         {"\\x1b\\x01Bass\\x00\\x03\\x03\\x00", title, buttons}},
        {"the instance's own re-centring is no turn",
         browsePreset,
         kOneStepUp,
         program,
         Tskm3Browser::kBrowsingFilters,
         "Types 0",
         {}},
        {"the filter encoder turned by the host",
         browseFilter,
         kOneStepUp,
         host,
         Tskm3Browser::kBrowsingFilters,
         "Types 1",
         {"\\x1b\\x01Pad\\x00\\x03!\\x00", title, buttons}},
        {"a preset's value is no turn",
         browseFilter,
         kOneStepUp,
         OriginCode(ChangeOrigin::kPreset),
         Tskm3Browser::kBrowsingFilters,
         "Types 1",
         {}},
        {"the filter button's press validates nothing yet",
         validateFilter,
         1.0f,
         keyboardSource,
         Tskm3Browser::kBrowsingFilters,
         "Types 1",
         {}},
        {"an automated release is no release",
         validateFilter,
         0.0f,
         program,
         Tskm3Browser::kBrowsingFilters,
         "Types 1",
         {}},
        {"the release enters the type (its presets have no subtype)",
         validateFilter,
         0.0f,
         keyboardSource,
         Tskm3Browser::kBrowsingFilters,
         " 0",
         {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhat);
        keyboard.controller.ParamChangedNotification(step.mId, ParamValue(step.mValue), step.mSource);
        keyboard.Flush();
        EXPECT_EQ(keyboard.hardware->GetTskm3Browser().GetId(), step.mState);
        EXPECT_EQ(keyboard.Position(), step.mPosition);
        EXPECT_EQ(std::exchange(recorder.mWrites, {}), step.mWrites);
    }
    EXPECT_EQ(keyboard.browser->GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Pad"})
        << "the validated entry is the type filter";
}

TEST(HardwareBrowsing, OnlyTheHostTheKeyboardAndTheScreensMappingsBrowse)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    ScopedMessageThreadAccess access;
    struct Case
    {
        ChangeOrigin mSource;
        bool mIgnored;
    };
    const std::vector<Case> cases = {
        {ChangeOrigin::kHost, false},           {ChangeOrigin::kMidiLearn, false},
        {ChangeOrigin::kMappingAssign, false},  {ChangeOrigin::kSilent, true},
        {ChangeOrigin::kProgram, true},         {ChangeOrigin::kEngine, true},
        {ChangeOrigin::kPreset, true},          {ChangeOrigin::kNotifyOnly, true},
        {ChangeOrigin::kMapping, true},         {ChangeOrigin::kMappingFollow, true},
        {ChangeOrigin::kOneShot, true},         {ChangeOrigin::kRpn, true},
        {ChangeOrigin::kFirstRegistered, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(instance.controller->IsHardwareBrowseChangeIgnored(OriginCode(c.mSource)), c.mIgnored)
            << OriginCode(c.mSource);
}

TEST(HardwareBrowsing, TerminateTakesTheHardwareManagerAndItsTimersDown)
{
    // Its timers call into the instance: none may run between terminate and
    // the destruction, which begins by taking the instance's type apart.
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard = MakeKeyboard(instance);
    ASSERT_NE(keyboard.hardware, nullptr);
    ASSERT_EQ(instance.controller->terminate(), Steinberg::kResultOk);
    ScopedMessageThreadAccess access;
    EXPECT_EQ(instance.controller->GetOutputHWManager(), nullptr);
}

TEST(HardwareBrowsing, ThePresetButtonLoadsOnReleaseUnlessHeldToLikeThePreset)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard = MakeKeyboard(instance);
    ASSERT_NE(keyboard.browser, nullptr);
    const ParamId browsePreset = instance.Id("Browse Preset");
    const ParamId validatePreset = instance.Id("Validate Preset");
    const ParamId selectTimeout = instance.Id("Select Preset Timeout");
    const auto display = keyboard.controller.GetReservedInternalParamId(
        static_cast<uint32_t>(*ReservedParams::FindReservedInternalIndex("Hardware Display")), 0);
    ASSERT_TRUE(display.has_value());
    std::optional<HardwareRecorder> recorder;
    {
        ScopedMessageThreadAccess access;
        recorder.emplace(keyboard.controller, *display, std::vector<ParamId>{});
    }
    const int keyboardSource = OriginCode(ChangeOrigin::kMidiLearn);
    JuceQuenmarLib::PresetManager& presets = *keyboard.controller.GetPresetManager();

    // The compact keyboard's preset page leaves the encoder to the instance: the turn loads.
    keyboard.Route(browsePreset, kOneStepUp, keyboardSource);
    WaitForLoads(keyboard.controller);
    const std::string first = keyboard.Selected();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(presets.GetCurrentPreset().mId.mName, first);

    // The timed selector moves the selection by one only, loads nothing and is re-centred.
    keyboard.Route(selectTimeout, 0.52f, keyboardSource);
    const std::string second = keyboard.Selected();
    EXPECT_NE(second, first);
    EXPECT_FLOAT_EQ(instance.Value("Select Preset Timeout"), kEncoderCentre);
    keyboard.Route(selectTimeout, kEncoderCentre, keyboardSource);
    EXPECT_EQ(keyboard.Selected(), second) << "the resting value is no turn";

    // Held for a second: the selection is liked and the keyboard says so; the release loads nothing.
    // The writes come from the message thread's timers too: read and cleared under its lock.
    {
        ScopedMessageThreadAccess access;
        recorder->mWrites.clear();
    }
    keyboard.Route(validatePreset, 1.0f, keyboardSource);
    {
        ScopedMessageThreadAccess access;
        keyboard.controller.HandleTimer(BaseControllerMessageListener::kValidateLongPressTimer);
    }
    EXPECT_TRUE(keyboard.controller.GetHardwareBrowsing().IsValidateLongPressed());
    EXPECT_TRUE(keyboard.browser->GetSelectedPresetId().mIsFavorite);
    keyboard.Route(validatePreset, 0.0f, keyboardSource);
    WaitForLoads(keyboard.controller);
    EXPECT_EQ(presets.GetCurrentPreset().mId.mName, first);
    EXPECT_FALSE(keyboard.controller.GetHardwareBrowsing().IsValidateLongPressed());
    // The like screen: the first line cut to the screen's 16 characters, the whole text after it.
    const std::string liked = "Liked " + second;
    {
        ScopedMessageThreadAccess access;
        EXPECT_EQ(recorder->mWrites, std::vector<std::string>{"\\x01" + liked.substr(0, 16) +
                                                              "\\x00\\x02\\x00\\x03" + liked + "\\x00"});
    }

    // A short press loads the selection on its release.
    keyboard.Route(validatePreset, 1.0f, keyboardSource);
    keyboard.Route(validatePreset, 0.0f, keyboardSource);
    WaitForLoads(keyboard.controller);
    EXPECT_EQ(presets.GetCurrentPreset().mId.mName, second);

    // The compact keyboard's like button likes at once, and unlikes the liked preset.
    {
        ScopedMessageThreadAccess access;
        keyboard.hardware->ToggleCurrentPresetLike();
    }
    EXPECT_FALSE(keyboard.browser->GetSelectedPresetId().mIsFavorite);
    EXPECT_FALSE(keyboard.controller.GetHardwareBrowsing().IsValidateLongPressed());
}

// The filter button is a validate button too: its press starts the hold that likes the selection,
// and a release after that hold validates nothing and leaves the preset button's next press whole.
TEST(HardwareBrowsing, TheFilterButtonIsTimedAndItsLikingHoldEndsOnItsRelease)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard = MakeKeyboard(instance);
    ASSERT_NE(keyboard.browser, nullptr);
    const ParamId browsePreset = instance.Id("Browse Preset");
    const ParamId validatePreset = instance.Id("Validate Preset");
    const ParamId validateFilter = instance.Id("Validate Filter");
    const ParamId activeCategory = instance.Id("Active Filter Category");
    const ParamId selectTimeout = instance.Id("Select Preset Timeout");
    const int keyboardSource = OriginCode(ChangeOrigin::kMidiLearn);
    constexpr int kHold = BaseControllerMessageListener::kValidateLongPressTimer;
    const auto holdTimed = [&]
    {
        ScopedMessageThreadAccess access;
        return keyboard.controller.GetMessageListener()->isTimerRunning(kHold);
    };
    ControllerHardwareBrowsing& browsing = keyboard.controller.GetHardwareBrowsing();
    JuceQuenmarLib::PresetManager& presets = *keyboard.controller.GetPresetManager();

    keyboard.Route(browsePreset, kOneStepUp, keyboardSource);
    WaitForLoads(keyboard.controller);
    const std::string selected = keyboard.Selected();
    ASSERT_FALSE(selected.empty());
    keyboard.Route(activeCategory, 1.0f, keyboardSource);
    ASSERT_EQ(keyboard.Position(), "Root 0");

    // A short press: timed from the press, the release stops the hold and enters the entry.
    keyboard.Route(validateFilter, 1.0f, keyboardSource);
    EXPECT_TRUE(holdTimed());
    keyboard.Route(validateFilter, 0.0f, keyboardSource);
    EXPECT_FALSE(holdTimed());
    EXPECT_EQ(keyboard.Position(), "Types 0");

    // Held for a second: the selection is liked; the release stays where the walk is.
    keyboard.Route(validateFilter, 1.0f, keyboardSource);
    {
        ScopedMessageThreadAccess access;
        keyboard.controller.HandleTimer(kHold);
    }
    EXPECT_TRUE(keyboard.browser->GetSelectedPresetId().mIsFavorite);
    EXPECT_FALSE(holdTimed());
    keyboard.Route(validateFilter, 0.0f, keyboardSource);
    EXPECT_FALSE(browsing.IsValidateLongPressed());
    EXPECT_EQ(keyboard.Position(), "Types 0") << "the release after the like validates nothing";

    // The preset button's next short press loads its selection on its release.
    keyboard.Route(selectTimeout, 0.52f, keyboardSource);
    const std::string next = keyboard.Selected();
    ASSERT_NE(next, presets.GetCurrentPreset().mId.mName);
    keyboard.Route(validatePreset, 1.0f, keyboardSource);
    keyboard.Route(validatePreset, 0.0f, keyboardSource);
    WaitForLoads(keyboard.controller);
    EXPECT_EQ(presets.GetCurrentPreset().mId.mName, next);
}

std::vector<std::string>& SpokenLines()
{
    static std::vector<std::string> lines;
    return lines;
}

TEST(HardwareBrowsing, ThePresetEncoderAnnouncesPresetsWithoutTheFilterCount)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard = MakeKeyboard(instance);
    ASSERT_NE(keyboard.browser, nullptr);
    const ParamId browsePreset = instance.Id("Browse Preset");
    const int keyboardSource = OriginCode(ChangeOrigin::kMidiLearn);
    {
        // The filter walk stands in a type's preset list, whose announcements count its presets.
        ScopedMessageThreadAccess access;
        keyboard.browser->SetCurrentFilterCategory(JuceQuenmarLib::eBrowseTypes);
        keyboard.browser->HardwareBrowsePush(true);
        ASSERT_NE(keyboard.browser->GetCurrentBrowseNode(), nullptr);
        ASSERT_EQ(keyboard.browser->GetCurrentBrowseNode()->mKind, JuceQuenmarLib::eBrowsePresetList);
    }
    SpokenLines().clear();
    Quenmar::SetAnnouncementHandler([](const std::string& line) { SpokenLines().push_back(line); });
    Quenmar::SetAccessibilityState(true);
    std::vector<std::string> loaded;
    for (int turn = 0; turn < 2; ++turn)
    {
        keyboard.Route(browsePreset, kOneStepUp, keyboardSource);
        WaitForLoads(keyboard.controller);
        loaded.push_back(keyboard.Selected());
        keyboard.Route(browsePreset, kEncoderCentre, OriginCode(ChangeOrigin::kProgram));
    }
    Quenmar::SetAccessibilityState(false);
    Quenmar::SetAnnouncementHandler(nullptr);
    ASSERT_FALSE(loaded[0].empty());
    EXPECT_EQ(SpokenLines(), (std::vector<std::string>{"Browsing presets, " + loaded[0], loaded[1]}));
}

// The preset button is held while pressed. A keyboard browsing for a part of a multi does not load
// again the preset that part holds already (the compact keyboard has screens of its own for that).
TEST(HardwareBrowsing, ThePresetButtonLeavesAPartThatHoldsTheSelectionAlone)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard = MakeKeyboard(instance, "Other Keyboard");
    ASSERT_NE(keyboard.browser, nullptr);
    JuceQuenmarLib::PresetManager& presets = *keyboard.controller.GetPresetManager();
    {
        ScopedMessageThreadAccess access;
        const JuceQuenmarLib::PresetDataId selected = keyboard.browser->GetRelativePreset(1, 0.0f);
        JuceQuenmarLib::PresetData multi = presets.GetCurrentPreset();
        multi.mChildren = {selected};
        presets.SetCurrentPreset(multi, "", 0);
        keyboard.browser->SetHardwarePartMode(1);
    }
    const std::string loaded = presets.GetCurrentPreset().mId.mName;
    ASSERT_NE(loaded, keyboard.Selected());
    const auto press = [&](bool pressed)
    {
        ScopedMessageThreadAccess access;
        keyboard.controller.GetHardwareBrowsing().ValidatePresetFromHardware(pressed);
        return keyboard.browser->IsHardwareButtonHeld(JuceQuenmarLib::HardwareButton::kValidate);
    };
    EXPECT_TRUE(press(true));
    EXPECT_FALSE(press(false));
    WaitForLoads(keyboard.controller);
    EXPECT_EQ(presets.GetCurrentPreset().mId.mName, loaded) << "part 1 holds the selection already";

    {
        ScopedMessageThreadAccess access;
        (void)keyboard.browser->GetRelativePreset(1, 0.0f);
    }
    const std::string other = keyboard.Selected();
    EXPECT_TRUE(press(true));
    EXPECT_FALSE(press(false));
    WaitForLoads(keyboard.controller);
    EXPECT_EQ(presets.GetCurrentPreset().mId.mName, other) << "another preset for the part loads";
}

// A controller whose keyboard is not connected shows the browser a port nobody holds.
TEST(HardwareBrowsing, AControllerWithoutItsDeviceShowsThePortAsNotHeld)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    JuceQuenmarLib::PresetBrowserController* browser =
        instance.controller->GetPresetManager()->GetPresetBrowserController();
    ASSERT_NE(browser, nullptr);
    {
        ScopedMessageThreadAccess access;
        browser->SetMidiFocusButtonState(ControllerServices::kLockedByThisInstance);
    }
    {
        ScopedMessageThreadAccess access;
        ControllerDefinition definition;
        definition.mName = "Absent Keyboard";
        definition.mOutputNames = {"No Such Keyboard Port"};
        instance.controller->GetOutputMidiManager()->SetCurrentController(definition, {}, "", "");
    }
    EXPECT_EQ(browser->GetMidiFocusButtonState(), static_cast<unsigned int>(ControllerServices::kLockFailed));
}

// A definition that fixes its browsing controls has one encoder for both walks: the shift button
// chooses the filters, else the presets. With its filtering mode, previous/next step the filters
// under shift too, and the button lets go by itself.
TEST(HardwareBrowsing, AFixedBrowsingDefinitionSwapsTheWalksByShift)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard =
        MakeKeyboard(instance, "Generic MIDI Controller",
                     ControllerFlags::kFixBrowsingParams | ControllerFlags::kCanSelectFilteringMode);
    ASSERT_NE(keyboard.browser, nullptr);
    const ParamId browsePreset = instance.Id("Browse Preset");
    const ParamId browseFilter = instance.Id("Browse Filter");
    const ParamId shift = instance.Id("HW Controller Shift");
    const ParamId next = instance.Id("Next Preset");
    const int host = OriginCode(ChangeOrigin::kHost);
    struct Step
    {
        const char* mWhat;
        ParamId mId;
        float mValue;
        std::string mPosition;
        bool mPresetMoves;
        /// The next button's value after the step, where it lets go by itself.
        std::optional<float> mNextAfter;
    };
    // A generic controller's knobs are absolute: each turn is the change from the last value.
    const std::vector<Step> steps = {
        {"a knob's first value only sets where it stands", browseFilter, 0.4f, "none", false, {}},
        {"without shift the filter encoder walks the presets", browseFilter, 0.6f, "none", true, {}},
        {"shift pressed", shift, 1.0f, "none", false, {}},
        {"the preset knob's first value", browsePreset, 0.4f, "none", false, {}},
        {"with shift the preset encoder walks the filters", browsePreset, 0.6f, "Types 0", false, {}},
        {"with shift next steps the filter and lets go", next, 1.0f, "Types 1", false, 0.0f},
        {"shift released", shift, 0.0f, "Types 1", false, {}},
        {"without shift next steps the preset", next, 1.0f, "Types 1", true, {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhat);
        const std::string before = keyboard.Selected();
        keyboard.Route(step.mId, step.mValue, host);
        WaitForLoads(keyboard.controller);
        EXPECT_EQ(keyboard.Position(), step.mPosition);
        EXPECT_EQ(keyboard.Selected() != before, step.mPresetMoves);
        if (step.mNextAfter)
            EXPECT_FLOAT_EQ(instance.Value("Next Preset"), *step.mNextAfter);
    }
}

// The keyboard's undo and redo buttons step the history on their release; a host lane moving the
// same parameters steps nothing.
TEST(HardwareBrowsing, UndoAndRedoButtonsStepTheHistoryOnTheKeyboardsRelease)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    const ParamId cutoff = instance.Id("Filter_Cutoff");
    const ParamId undo = instance.Id("HardwareUndoControl");
    const ParamId redo = instance.Id("HardwareRedoControl");
    instance.Edit(cutoff, ParamValue(0.25f), OriginCode(ChangeOrigin::kProgram));
    instance.Advance(kSecond);
    // A knob of the editor: one undo step.
    instance.Edit(cutoff, ParamValue(0.5f));
    instance.Advance(kSecond);
    const int host = OriginCode(ChangeOrigin::kHost);
    const int keyboardSource = OriginCode(ChangeOrigin::kMidiLearn);
    struct Step
    {
        const char* mWhat;
        ParamId mId;
        float mValue;
        int mSource;
        float mCutoff;
    };
    const std::vector<Step> steps = {
        {"a host press", undo, 1.0f, host, 0.5f},
        {"a host release", undo, 0.0f, host, 0.5f},
        {"the keyboard's press", undo, 1.0f, keyboardSource, 0.5f},
        {"the keyboard's release undoes", undo, 0.0f, keyboardSource, 0.25f},
        {"the redo press", redo, 1.0f, keyboardSource, 0.25f},
        {"the redo release redoes", redo, 0.0f, keyboardSource, 0.5f},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhat);
        instance.Edit(step.mId, ParamValue(step.mValue), step.mSource);
        instance.Advance(kSecond);
        EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), step.mCutoff);
    }
}

// Before the instance is initialised there is no preset browser: the
// keyboards' filter browsing does nothing, and nothing is thrown into the
// host's parameter notification that carries it.
TEST(HardwareBrowsing, TheFilterButtonsClearWalkAgainAndClimbOnTheKeyboardsPress)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard = MakeKeyboard(instance);
    ASSERT_NE(keyboard.browser, nullptr);
    const ParamId activePreset = instance.Id("Active Filter Preset");
    const ParamId activeCategory = instance.Id("Active Filter Category");
    const ParamId browseBack = instance.Id("Browse Back");
    const ParamId validateFilter = instance.Id("Validate Filter");
    const ParamId filterDisplay =
        *keyboard.controller.GetReservedInternalParamId(ReservedParams::kHardwareFilterDisplay, 0);
    const int keyboardSource = OriginCode(ChangeOrigin::kMidiLearn);
    const int program = OriginCode(ChangeOrigin::kProgram);
    auto types = [&]
    {
        ScopedMessageThreadAccess access;
        return keyboard.browser->GetTypesFilter().GetSelectedNames();
    };
    auto selectPad = [&]
    {
        ScopedMessageThreadAccess access;
        keyboard.browser->GetTypesFilter().SetSelectedNames({"Pad"}, true);
    };

    // "Active Filter Preset": the filters go, the sound being played shows on the keyboard.
    selectPad();
    ASSERT_EQ(types(), std::vector<std::string>{"Pad"});
    keyboard.Route(activePreset, 1.0f, program);
    EXPECT_EQ(types(), std::vector<std::string>{"Pad"}) << "the instance's own edit is no press";
    keyboard.Route(activePreset, 0.0f, keyboardSource);
    EXPECT_EQ(types(), std::vector<std::string>{"Pad"}) << "a release is no press";
    keyboard.Route(activePreset, 1.0f, keyboardSource);
    EXPECT_TRUE(types().empty());
    {
        ScopedMessageThreadAccess access;
        EXPECT_EQ(keyboard.hardware->GetShownPreset().mId.mName,
                  keyboard.controller.GetPresetManager()->GetCurrentPreset().mId.mName);
    }

    // "Active Filter Category": the keyboard walks the categories again, from the first page.
    {
        ScopedMessageThreadAccess access;
        keyboard.controller.GetPresetManager()->SetHardwareFilterDisplay(3.0f);
    }
    keyboard.Route(activeCategory, 1.0f, keyboardSource);
    {
        ScopedMessageThreadAccess access;
        EXPECT_TRUE(keyboard.browser->IsHardwareBrowsing());
        EXPECT_FLOAT_EQ(keyboard.controller.GetParamFloatValue(filterDisplay), 0.0f);
    }
    EXPECT_EQ(keyboard.Position(), "Root 0");

    // "Browse Back": from inside a type one level up, to the types.
    for (const char* entered : {"Types 0", " 0"})
    {
        keyboard.Route(validateFilter, 1.0f, keyboardSource);
        keyboard.Route(validateFilter, 0.0f, keyboardSource);
        ASSERT_EQ(keyboard.Position(), entered);
    }
    keyboard.Route(browseBack, 0.0f, keyboardSource);
    EXPECT_EQ(keyboard.Position(), " 0") << "a release is no press";
    keyboard.Route(browseBack, 1.0f, keyboardSource);
    EXPECT_EQ(keyboard.Position().rfind("Types", 0), 0u) << keyboard.Position();
}

// The second-generation keyboard's multi-filter button lets go when the browser refuses it; its
// snapshot buttons (odd controller values) start from cleared filters, the even values do nothing.
TEST(HardwareBrowsing, TheMultiFilterAndSnapshotButtonsOfTheSecondGeneration)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard = MakeKeyboard(instance, "Some Keyboard");
    ASSERT_NE(keyboard.browser, nullptr);
    const ParamId multi = instance.Id("Select Multi Filter");
    const ParamId snapshot = instance.Id("Select TessarkMk2 Filter");
    const int keyboardSource = OriginCode(ChangeOrigin::kMidiLearn);
    const int program = OriginCode(ChangeOrigin::kProgram);
    auto set = [&](ParamId id, float value, int source)
    {
        ScopedMessageThreadAccess access;
        keyboard.controller.SetParamValue(source, id, ParamValue(value));
    };
    auto types = [&]
    {
        ScopedMessageThreadAccess access;
        return keyboard.browser->GetTypesFilter().GetSelectedNames();
    };
    auto selectPad = [&]
    {
        ScopedMessageThreadAccess access;
        keyboard.browser->GetTypesFilter().SetSelectedNames({"Pad"}, true);
    };

    set(multi, 1.0f, keyboardSource);
    EXPECT_FLOAT_EQ(instance.Value("Select Multi Filter"), 0.0f) << "refused: the button lets go";
    set(multi, 1.0f, program);
    EXPECT_FLOAT_EQ(instance.Value("Select Multi Filter"), 1.0f) << "the instance's own write is no press";

    selectPad();
    set(snapshot, 2.0f / 128.0f, keyboardSource);
    EXPECT_EQ(types(), std::vector<std::string>{"Pad"}) << "an even value is no snapshot";
    set(snapshot, 3.0f / 128.0f, program);
    EXPECT_EQ(types(), std::vector<std::string>{"Pad"}) << "the instance's own write is no snapshot";
    set(snapshot, 3.0f / 128.0f, keyboardSource);
    EXPECT_TRUE(types().empty());
    EXPECT_EQ(LastUsageEvent(keyboard.controller), (nlohmann::json{{"content", 2}, {"Event", "Snapshot"}}));
}

// The small keyboard is told to show its own screen again when the instance leaves it.
TEST(HardwareBrowsing, TheSmallKeyboardGetsItsScreenBackWhenLeft)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard =
        MakeKeyboard(instance, JuceQuenmarLib::MidiControllerNames::kSmallThirdGenKeyboard);
    const auto display = keyboard.controller.GetReservedInternalParamId(
        static_cast<uint32_t>(*ReservedParams::FindReservedInternalIndex("Hardware Display")), 0);
    ASSERT_TRUE(display.has_value());
    ScopedMessageThreadAccess access;
    HardwareRecorder recorder(keyboard.controller, *display, {});
    ControllerDefinition other;
    other.mName = "Some Keyboard";
    other.mOpenOutput = false;
    keyboard.controller.GetOutputMidiManager()->SetCurrentController(other, {}, "", "");
    EXPECT_EQ(recorder.mWrites, std::vector<std::string>{"_Q"});
    recorder.mWrites.clear();
    keyboard.controller.GetOutputMidiManager()->SetCurrentController(other, {}, "", "");
    EXPECT_TRUE(recorder.mWrites.empty()) << "another keyboard keeps its screen";
}

// A keyboard may browse before the browser panel was ever shown: its first step activates the
// list, from which on the filter lists follow the database.
TEST(HardwareBrowsing, AKeyboardsFirstStepActivatesTheBrowsersList)
{
    struct Case
    {
        const char* mWhat;
        std::function<void(ControllerHardwareBrowsing&)> mStep;
    };
    const Case cases[] = {
        {"filter encoder", [](ControllerHardwareBrowsing& b) { b.BrowseFilterFromHardware(1, 0.0f, true); }},
        {"filter button", [](ControllerHardwareBrowsing& b) { b.ValidateFilterFromHardware(false); }},
        {"preset encoder", [](ControllerHardwareBrowsing& b) { b.BrowsePresetFromHardware(1, 0.0f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        LiveInstance instance;
        ASSERT_TRUE(instance.initialised);
        ScopedMessageThreadAccess access;
        JuceQuenmarLib::PresetBrowserController* browser =
            instance.controller->GetPresetManager()->GetPresetBrowserController();
        ASSERT_NE(browser, nullptr);
        ASSERT_FALSE(browser->IsListActivated());
        c.mStep(instance.controller->GetHardwareBrowsing());
        EXPECT_TRUE(browser->IsListActivated());
    }
}

TEST(HardwareBrowsing, WithoutAPresetBrowserFilterBrowsingDoesNothing)
{
    StateController* controller = StateController::Make();
    ASSERT_EQ(controller->GetPresetManager(), nullptr);
    EXPECT_NO_THROW(controller->GetHardwareBrowsing().BrowseFilterFromHardware(1, 0.0f, true));
    EXPECT_NO_THROW(controller->GetHardwareBrowsing().ValidateFilterFromHardware(true));
    EXPECT_NO_THROW(controller->GetHardwareBrowsing().ValidateFilterFromHardware(false));
    EXPECT_FALSE(controller->IsHardwareBrowseChangeIgnored(OriginCode(ChangeOrigin::kHost)));
    controller->release();
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{
// The browser tells the keyboard the part it loads into: the compact keyboard's screen then says
// whether the browsed preset adds or replaces that part, and part 0 takes it back to the presets.
TEST(HardwareBrowsing, ThePartTheBrowserLoadsIntoIsShownAsAddedOrReplacedOnTheKeyboard)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard = MakeKeyboard(instance);
    ASSERT_NE(keyboard.browser, nullptr);
    const auto display = keyboard.controller.GetReservedInternalParamId(
        static_cast<uint32_t>(*ReservedParams::FindReservedInternalIndex("Hardware Display")), 0);
    ASSERT_TRUE(display.has_value());
    ScopedMessageThreadAccess access;
    HardwareRecorder recorder(keyboard.controller, *display, {});
    const Tskm3Browser& compact = keyboard.hardware->GetTskm3Browser();
    ASSERT_EQ(compact.GetId(), Tskm3Browser::kBrowsingPresets);

    keyboard.browser->SetHardwarePartMode(2);
    keyboard.Flush();
    EXPECT_EQ(compact.GetId(), Tskm3Browser::kAddingOrReplacingPart);
    EXPECT_TRUE(std::any_of(recorder.mWrites.begin(), recorder.mWrites.end(),
                            [](const std::string& write)
                            { return write.find("Adding Part 2") != std::string::npos; }))
        << "the loaded preset has no part 2";

    keyboard.browser->SetHardwarePartMode(0);
    EXPECT_EQ(compact.GetId(), Tskm3Browser::kBrowsingPresets);
}
} // namespace
} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{
// Letting go of shift hands the compact keyboard back to its presets: a filter walk it was in ends.
TEST(HardwareBrowsing, ReleasingShiftTakesTheSmallKeyboardBackToItsPresets)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard = MakeKeyboard(instance);
    ASSERT_NE(keyboard.browser, nullptr);
    const ParamId shift = instance.Id("HW Controller Shift");
    const int host = OriginCode(ChangeOrigin::kHost);
    Tskm3Browser& compact = keyboard.hardware->GetTskm3Browser();
    {
        ScopedMessageThreadAccess access;
        compact.EnterBrowsingFilters();
    }
    ASSERT_EQ(compact.GetId(), Tskm3Browser::kBrowsingFilters);
    keyboard.Route(shift, 1.0f, host);
    EXPECT_EQ(compact.GetId(), Tskm3Browser::kBrowsingFilters) << "pressing shift changes nothing";
    keyboard.Route(shift, 0.0f, host);
    EXPECT_EQ(compact.GetId(), Tskm3Browser::kBrowsingPresets);
}
} // namespace
} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{
// The third-generation keyboard marks an edited preset ("*" after its name, the Save light): the
// first edit of the loaded preset arms the mark, and loading a preset again clears it.
TEST(HardwareBrowsing, AnEditOfTheLoadedPresetArmsTheKeyboardsSaveMark)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    CompactKeyboard keyboard = MakeKeyboard(instance, JuceQuenmarLib::MidiControllerNames::kThirdGenKeyboard);
    ASSERT_NE(keyboard.browser, nullptr);
    ASSERT_TRUE(keyboard.hardware->IsTsk3Keyboard());
    JuceQuenmarLib::PresetManager& presets = *keyboard.controller.GetPresetManager();
    const ParamId cutoff = instance.Id("Filter_Cutoff");
    const std::string walkBass =
        (std::filesystem::path(keyboard.browser->GetModel().GetPresetsFolder().string()) / "Tarvex3" /
         "User" / "Walk Bank" / "Walk Bass")
            .string();
    struct Step
    {
        const char* mWhat;
        std::function<void()> mAct;
        bool mEdited;
    };
    const std::vector<Step> steps = {
        {"a knob of the editor edits the loaded preset", [&] { instance.Edit(cutoff, ParamValue(0.3f)); },
         true},
        {"a second edit keeps the mark", [&] { instance.Edit(cutoff, ParamValue(0.6f)); }, true},
        {"the preset loaded again is unedited",
         [&] { ASSERT_TRUE(keyboard.browser->LoadPresetFromPath(0, 0, walkBass, 3, true)); }, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhat);
        instance.Advance(kSecond);
        {
            ScopedMessageThreadAccess access;
            step.mAct();
        }
        // The preset's notices reach the front end on JUCE's message thread.
        PluginMessageThread::WaitForPostedWork();
        ScopedMessageThreadAccess access;
        EXPECT_EQ(presets.IsCurrentPresetEdited(), step.mEdited);
        EXPECT_EQ(keyboard.hardware->IsSaveLedArmed(), step.mEdited);
    }
}
} // namespace
} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{
// The keyboards' remove-part prompt empties that part of the two-part preset; the other part stays.
TEST(HardwareBrowsing, TheKeyboardsRemovePartEmptiesThatPartOfTheLoadedMulti)
{
    struct Case
    {
        int32_t mSlot;
        std::vector<std::string> mParts;
    };
    const Case cases[] = {{2, {"Walk Bass", ""}}, {1, {"", "Walk Pad"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mSlot);
        LiveInstance instance;
        ASSERT_TRUE(instance.initialised);
        CompactKeyboard keyboard = MakeKeyboard(instance);
        ASSERT_NE(keyboard.browser, nullptr);
        JuceQuenmarLib::PresetManager& presets = *keyboard.controller.GetPresetManager();
        const std::filesystem::path bank =
            std::filesystem::path(keyboard.browser->GetModel().GetPresetsFolder().string()) / "Tarvex3" /
            "User" / "Walk Bank";
        auto partNames = [&]
        {
            std::vector<std::string> names;
            for (const JuceQuenmarLib::PresetDataId& part : presets.GetCurrentPreset().mChildren)
                names.push_back(part.mName);
            return names;
        };
        // A saved two-part preset: the bass in part 1, the pad in part 2.
        auto single = [](const char* name)
        {
            JuceQuenmarLib::PresetData preset;
            preset.mId = JuceQuenmarLib::PresetDataId("Walk Bank", name, "Bass", "Me");
            preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
            return preset;
        };
        JuceQuenmarLib::PresetData multi = single("Walk Bass");
        ASSERT_TRUE(multi.ConvertPresetToCorvaneSlot(1, JuceQuenmarLib::PresetDataId::eMode_Multi));
        ASSERT_TRUE(multi.ReplaceCorvaneSlotWithPluginSingle(single("Walk Pad"), 2));
        multi.mId.mName = "Walk Multi";
        const std::string file = (bank / "Walk Multi").string();
        ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(file, multi));
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(keyboard.browser->LoadPresetFromPath(0, 0, file, 3, true));
        ASSERT_TRUE(presets.GetCurrentPreset().mId.IsTwoPartMulti());
        ASSERT_EQ(partNames(), (std::vector<std::string>{"Walk Bass", "Walk Pad"}));

        keyboard.hardware->RemoveSlotOnCurrentPreset(c.mSlot);
        EXPECT_EQ(partNames(), c.mParts);
        EXPECT_FALSE(presets.GetCurrentPreset().mId.IsTwoPartMulti());
    }
}
} // namespace
} // namespace Quenmar::WrapperLib::Testing
