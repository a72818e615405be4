// A control of the third-generation keyboard moved on its MIDI input: the
// keyboard's screen shows the moved parameter's name and value over the page
// it showed, the keyboard's shipped definition sends that popup through its
// port, and the page comes back when the popup ends.
#include "tests/VST3Midi/MidiFixture.h"
#include "tests/VST3Midi/RecordingMidiOutput.h"

#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/HardwareOutput/ControllerSenders.h"
#include "wrapperlib/src/Midi/HardwareOutput/SysexFrames.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
constexpr const char* kKeyboard = "Tessark mk3";
/// The keyboard's port as the system names it, its definition's page ("patchid_global") and the
/// screen's property ("subcommandid").
constexpr const char* kKeyboardPort = "Tessark mk3 MIDI";
constexpr uint8_t kGlobalPage = 0x01;
constexpr uint8_t kScreenProperty = 32;
/// "MIDI Controller" lists the keyboard second of four entries.
constexpr float kKeyboardChoice = 0.3f;
/// Long enough for the screens that the keyboard's choice left pending to go out.
constexpr auto kSettle = std::chrono::milliseconds(300);
/// Well within the popup's two seconds.
constexpr auto kWhilePopup = std::chrono::milliseconds(300);
/// The popup lasts two seconds; the page is waited for a good while longer before giving up.
constexpr auto kPageWait = std::chrono::milliseconds(10000);
constexpr auto kPoll = std::chrono::milliseconds(20);

/// Every screen message the keyboard is sent, in order, while it lives.
class ScreenRecorder : public IParamListener
{
public:
    ScreenRecorder(BaseController& controller, ParamId display) : mController(controller), mDisplay(display)
    {
        controller.RegisterController(display, this);
    }
    ~ScreenRecorder() override
    {
        if (IsRegisteredOn(mDisplay))
            mController.UnregisterController(mDisplay, this);
    }
    void ParamChangedNotification(ParamId, const ParamValue& value, int) override
    {
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        value.GetData(bytes, length);
        mScreens.emplace_back(reinterpret_cast<const char*>(bytes), length);
    }
    std::vector<std::string> mScreens;

private:
    BaseController& mController;
    ParamId mDisplay;
};

/// The first two fields of a value popup: the value text, then the parameter's name.
std::string PopupStart(uint8_t type, const std::string& value, const std::string& title)
{
    return std::string{static_cast<char>(type), 0} + value + std::string{0, 1} + title + std::string(1, 0);
}

class KeyboardValuePopup : public MidiController
{
protected:
    ParamId DisplayId() const
    {
        const auto display = mController->GetReservedInternalParamId(
            static_cast<uint32_t>(*ReservedParams::FindReservedInternalIndex("Hardware Display")), 0);
        EXPECT_TRUE(display.has_value());
        return display.value_or(kInvalidParamId);
    }
    std::string Screen() const
    {
        const auto [bytes, length] = mController->GetParamData(DisplayId());
        return bytes == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(bytes), length);
    }
    void ChooseKeyboard()
    {
        const auto id = mController->GetReservedInternalParamId(ReservedParams::kMidiController, 0);
        ASSERT_TRUE(id.has_value());
        mController->SetParamValue(OriginCode(ChangeOrigin::kHost), *id, ParamValue(kKeyboardChoice));
        ASSERT_EQ(mController->GetOutputMidiManager()->GetCurrentControllerName(), kKeyboard);
        ASSERT_NE(mController->GetOutputHWManager()->GetControllerBrowser(), nullptr)
            << "the keyboard's screens are built from its shipped description";
    }
    /// What the keyboard's port receives for a screen message: the shipped definition on a
    /// recording port (the instance's own port is the machine's, which has no keyboard).
    std::vector<std::vector<uint8_t>> SentThroughPort(const std::string& screen)
    {
        auto journal = std::make_shared<MidiJournal>();
        OutputMidiManager output(std::make_unique<RecordingMidiOutputPortFactory>(1, journal));
        HardwareOutput::RegisterControllerSenders(output);
        OutputMidiManager::FrontEnd frontEnd;
        frontEnd.mOutputDevices = [] { return std::vector<std::string>{kKeyboardPort}; };
        output.SetFrontEnd(frontEnd);
        OutputMidiManager::ParamResolver resolver;
        const ParamId display = DisplayId();
        resolver.mFindParam = [display](const std::string& name)
        { return name == "Hardware Display" ? static_cast<int32_t>(display) : -1; };
        resolver.mValueCount = [](int32_t) { return size_t{0}; };
        output.LoadMIDIControllers(SourceResources() + "/controllers/controllers-common.prefmidi.xml",
                                   resolver);
        EXPECT_TRUE(output.SelectControllerByName(kKeyboard));
        EXPECT_EQ(output.GetCurrentControllerName(), kKeyboard);
        journal->Clear();
        output.ParamChangedNotification(display, ParamValue(screen.data(), screen.size()), 2);
        while (!output.GetPendingValues().empty())
            output.RunTimerPass();
        std::vector<std::vector<uint8_t>> sent;
        for (const MidiJournal::Entry& entry : journal->Entries())
            sent.push_back(entry.mBytes);
        return sent;
    }
    /// Lets the message thread run the manager's timers for that long, or until the condition (when
    /// given) holds. Answers whether it holds.
    bool RunMessageThread(std::chrono::milliseconds duration, const std::function<bool()>& until = {})
    {
        mAccess.reset();
        const auto end = std::chrono::steady_clock::now() + duration;
        bool reached = false;
        while (!reached && std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(kPoll);
            ScopedMessageThreadAccess access;
            reached = until && until();
        }
        mAccess = std::make_unique<ScopedMessageThreadAccess>();
        return reached;
    }
};

} // namespace

TEST_F(KeyboardValuePopup, AMovedKnobShowsItsValueOverThePageUntilThePopupEnds)
{
    ChooseKeyboard();
    RunMessageThread(kSettle);
    // The preset page's screen (its buttons are sent on their own).
    const std::string page = Screen();
    ASSERT_FALSE(page.empty()) << "the preset page is on the keyboard";
    const ParamId cutoff = Id("Filter_Cutoff");
    struct Case
    {
        const char* mTakeover;
        int mValue;
        uint8_t mType; // a knob's popup, or the other controls' one
        std::string mText;
    };
    const std::vector<Case> cases = {
        {"knob", 100, 28, "2449 Hz"},
        {"none", 20, 29, "28.9 Hz"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTakeover);
        UseConfig("<assignment controller=\"20\" paramid=\"" + std::to_string(cutoff) +
                  "\" channel=\"0\" takeover=\"" + c.mTakeover + "\"/>");
        ScreenRecorder recorder(*mController, DisplayId());

        Send7(20, c.mValue);
        ASSERT_EQ(recorder.mScreens.size(), 1u) << "the popup is sent at once";
        EXPECT_EQ(recorder.mScreens[0].substr(0, PopupStart(c.mType, c.mText, "Filter Cutoff").size()),
                  PopupStart(c.mType, c.mText, "Filter Cutoff"));

        const juce::MidiMessage frame =
            HardwareOutput::BuildPropertyTextFrame(kGlobalPage, kScreenProperty, recorder.mScreens[0]);
        EXPECT_EQ(SentThroughPort(recorder.mScreens[0]),
                  std::vector<std::vector<uint8_t>>{
                      std::vector<uint8_t>(frame.getRawData(), frame.getRawData() + frame.getRawDataSize())})
            << "the popup leaves as the keyboard's screen property";

        RunMessageThread(kWhilePopup);
        EXPECT_EQ(Screen(), recorder.mScreens[0]) << "the popup stays while it lasts";
        const auto pageAgain = [&] { return recorder.mScreens.back() != recorder.mScreens[0]; };
        ASSERT_TRUE(RunMessageThread(kPageWait, pageAgain)) << "the popup ends";
        // Nothing but the popup reached the screen until the page came back.
        const std::vector<std::string> screens = recorder.mScreens;
        EXPECT_EQ(std::count(screens.begin(), screens.end(), screens[0]), 1);
        EXPECT_EQ(screens[1], page);
    }
}
