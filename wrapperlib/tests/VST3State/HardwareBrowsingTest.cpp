// The filter walk of the maker's controller keyboards through the front end:
// the compact keyboard's screen buttons and encoder and the filter encoder's
// parameters, down to the preset browser's walk, the screens written to
// "Hardware Display" and the screen-button lights; and which change sources
// the browsing answers.

#include "tests/VST3State/StateTestSupport.h"

#include "Midi/MidiControllerNames.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/Tskm3Browser.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/VST3/ControllerHardwareRouting.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <filesystem>
#include <iomanip>
#include <sstream>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

/// The payloads written to the display parameter and the values of the light parameters, in order.
class HardwareRecorder : public IParamListener
{
public:
    HardwareRecorder(StateController& controller, ParamId display, std::vector<ParamId> lights)
        : mDisplay(display), mLights(std::move(lights))
    {
        controller.RegisterController(display, this);
        for (const ParamId light : mLights)
            controller.RegisterController(light, this);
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
    ParamId mDisplay;
    std::vector<ParamId> mLights;
};

struct CompactKeyboard
{
    explicit CompactKeyboard(LiveInstance& instance) : controller(*instance.controller)
    {
        // The instrument ships no definition of the keyboard: one without a port stands in.
        ControllerDefinition definition;
        definition.mName = JuceQuenmarLib::MidiControllerNames::kCompactThirdGenKeyboard;
        definition.mOpenOutput = false;
        controller.GetOutputMidiManager()->SetCurrentController(definition, {}, "", "");
        controller.SetCurrentControllerName(definition.mName);
        controller.CreateOutputHWManager();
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
        ASSERT_TRUE(browser->processPresetsFiles(bank.parent_path().parent_path().generic_string(), true,
                                                 stamps, "", false));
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
    StateController& controller;
    JuceQuenmarLib::PresetBrowserController* browser = nullptr;
    OutputHWManager* hardware = nullptr;
};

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
    constexpr float kOneStepUp = 66.0f / 127.0f;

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
        EXPECT_TRUE(RouteHardwareControl(keyboard.controller, keyboard.hardware, step.mId,
                                         ParamValue(step.mValue), step.mSource));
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

// Before the instance is initialised there is no preset browser: the
// keyboards' filter browsing does nothing, and nothing is thrown into the
// host's parameter notification that carries it.
TEST(HardwareBrowsing, WithoutAPresetBrowserFilterBrowsingDoesNothing)
{
    StateController* controller = StateController::Make();
    ASSERT_EQ(controller->GetPresetManager(), nullptr);
    EXPECT_NO_THROW(controller->BrowseFilterFromHardware(1, 0.0f, true));
    EXPECT_NO_THROW(controller->ValidateFilterFromHardware(true));
    EXPECT_NO_THROW(controller->ValidateFilterFromHardware(false));
    EXPECT_FALSE(controller->IsHardwareBrowseChangeIgnored(OriginCode(ChangeOrigin::kHost)));
    controller->release();
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
