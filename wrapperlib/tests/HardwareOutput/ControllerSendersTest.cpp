// The senders of the controller keyboards' output actions on a recording
// port: the exact bytes of each message kind and protocol, quantisation, the
// LED threshold, list mode, texts and colours, the actions that must send
// nothing, and the road from a parameter change through the output manager.
// Every frame is checked to be a clean system-exclusive message: a byte above
// 7F between F0 and F7 would end it early on the keyboard.
#include "wrapperlib/src/Midi/HardwareOutput/ControllerSenders.h"
#include "wrapperlib/src/Midi/HardwareOutput/SysexFrames.h"
#include "wrapperlib/tests/EngineHost/LogCapture.h"
#include "wrapperlib/tests/VST3Midi/RecordingMidiOutput.h"

#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::HardwareOutput;
using namespace Quenmar::WrapperLib::Testing;

namespace
{

using Bytes = std::vector<uint8_t>;

constexpr int32_t kCutoff = 10;
constexpr int32_t kMode = 12;
constexpr uint8_t kPS = 0x21;
constexpr uint8_t kPG = 0x31;

/// F0, the maker's ID, the body, F7.
Bytes Frame(const Bytes& body)
{
    Bytes bytes{0xF0, 0x00, 0x5A, 0x31};
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.push_back(0xF7);
    return bytes;
}
/// A protocol-2/3 frame: the body after 7F 42.
Bytes Patch(const Bytes& body)
{
    Bytes full{0x7F, 0x42};
    full.insert(full.end(), body.begin(), body.end());
    return Frame(full);
}

Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}
Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

ParamValue Text(const std::string& text)
{
    return ParamValue(text.data(), text.size());
}

OutputAction Action(OutputActionKind kind, int32_t version, int32_t item, int32_t sub = -1)
{
    OutputAction action;
    action.mKind = kind;
    action.mProtocolVersion = version;
    action.mItemId = item;
    action.mSubCommandId = sub;
    action.mParamId = kCutoff;
    return action;
}

OutputAction WithOn(OutputAction action, int32_t on)
{
    action.mOnValue = on;
    return action;
}
OutputAction WithSteps(OutputAction action, int32_t steps)
{
    action.mDiscreteSteps = steps;
    return action;
}
OutputAction WithItems(OutputAction action, std::vector<uint32_t> items, bool multiple = false)
{
    action.mItems = std::move(items);
    action.mUseMultipleItems = multiple;
    return action;
}
OutputAction WithColours(OutputAction action, std::vector<std::string> colours)
{
    action.mValues = std::move(colours);
    return action;
}
OutputAction WithIndex(OutputAction action, uint8_t index)
{
    action.mIndex = index;
    return action;
}

/// A keyboard "K" on the device "Keys" with patch bytes 21 and 31, one 14-bit knob on "Cutoff"
/// and an LED named by colour on the two-valued "Mode".
std::string ControllerFile()
{
    return "<?xml version=\"1.0\"?><rootnode><defaultcontroller name=\"K\"/>"
           "<controller name=\"K\" midiname=\"Keys\" patchid_setvalues=\"0x21\" patchid_global=\"061\">"
           "<action type=\"set_value_wide\" version=\"2\" subcommandid=\"5\" param=\"Cutoff\" itemid=\"9\"/>"
           "<action type=\"set_led_color_string\" version=\"2\" subcommandid=\"0\" param=\"Mode\" "
           "itemid=\"3\">"
           "<value string=\"red\"/><value string=\"blue\"/></action>"
           "</controller></rootnode>";
}

struct Case
{
    const char* mName;
    OutputMidiManager::Sender mSender;
    OutputAction mAction;
    ParamValue mValue;
    std::vector<Bytes> mExpected;
};

class ControllerSenders : public ::testing::Test
{
protected:
    ControllerSenders()
        : mJournal(std::make_shared<MidiJournal>()), mPort(0, mJournal),
          mManager(std::make_unique<RecordingMidiOutputPortFactory>(1, mJournal))
    {
        RegisterControllerSenders(mManager);
        OutputMidiManager::FrontEnd frontEnd;
        frontEnd.mOutputDevices = [] { return std::vector<std::string>{"Keys"}; };
        mManager.SetFrontEnd(frontEnd);
        OutputMidiManager::ParamResolver resolver;
        resolver.mFindParam = [](const std::string& name) {
            return name == "Cutoff" ? kCutoff : name == "Mode" ? kMode : -1;
        };
        resolver.mValueCount = [](int32_t id) -> size_t { return id == kMode ? 2 : 0; };
        mManager.LoadMIDIControllers(mFolder.Write("controllers.xml", ControllerFile()), resolver);
        mManager.SelectControllerByName("K");
        mJournal->Clear();
    }

    /// What the sender sent for the action and the value, each message checked to be clean.
    std::vector<Bytes> Run(OutputMidiManager::Sender sender, const OutputAction& action,
                           const ParamValue& value)
    {
        mJournal->Clear();
        sender(mPort, action, value, mManager);
        std::vector<Bytes> sent;
        for (const MidiJournal::Entry& entry : mJournal->Entries())
        {
            ExpectCleanSysex(entry.mBytes);
            sent.push_back(entry.mBytes);
        }
        mJournal->Clear();
        return sent;
    }

    void RunCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.mName);
            EXPECT_EQ(Run(c.mSender, c.mAction, c.mValue), c.mExpected);
        }
    }

    static void ExpectCleanSysex(const Bytes& bytes)
    {
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.front(), 0xF0);
        EXPECT_EQ(bytes.back(), 0xF7);
        for (size_t i = 1; i + 1 < bytes.size(); ++i)
            EXPECT_LE(bytes[i], 0x7F) << "byte " << i;
    }

    Quenmar::Testing::EngineHostLogCapture mLog;
    Quenmar::Testing::TempFolder mFolder;
    std::shared_ptr<MidiJournal> mJournal;
    RecordingMidiOutputPort mPort;
    OutputMidiManager mManager;
};

} // namespace

TEST_F(ControllerSenders, ItemModeMessagesOfEveryKind)
{
    using K = OutputActionKind;
    const std::vector<Case> cases = {
        {"set_value 1 caps 128 x 1.0",
         &SetValue,
         Action(K::SetValue, 1, 5),
         1.0f,
         {Frame({0x02, 0x02, 0x03, 0x05, 0x7F})}},
        {"set_value 1 masks item",
         &SetValue,
         Action(K::SetValue, 1, 0x85),
         0.0f,
         {Frame({0x02, 0x02, 0x03, 0x05, 0x00})}},
        {"set_value 2 without sub",
         &SetValue,
         Action(K::SetValue, 2, 5),
         0.5f,
         {Patch({0x02, kPS, 0x00, 5, 64})}},
        {"set_value 2 sub 3",
         &SetValue,
         Action(K::SetValue, 2, 5, 3),
         0.5f,
         {Patch({0x02, kPS, 0x03, 5, 64})}},
        {"set_value on value wins",
         &SetValue,
         WithOn(Action(K::SetValue, 2, 5, 3), 9),
         0.1f,
         {Patch({0x02, kPS, 0x03, 5, 9})}},
        {"set_led 1 at 0.5 is off",
         &SetLed,
         Action(K::SetLed, 1, 7),
         0.5f,
         {Frame({0x02, 0x08, 0x03, 7, 0})}},
        {"set_led 1 above 0.5 is on",
         &SetLed,
         Action(K::SetLed, 1, 7),
         0.51f,
         {Frame({0x02, 0x08, 0x03, 7, 127})}},
        {"set_led 2 on value",
         &SetLed,
         WithOn(Action(K::SetLed, 2, 7), 33),
         0.9f,
         {Patch({0x02, kPG, 0x10, 7, 33})}},
        {"set_led_color 2",
         &SetLedColor,
         WithOn(Action(K::SetLedColor, 2, 7), 4),
         1.0f,
         {Patch({0x02, kPG, 0x11, 7, 4})}},
        {"set_value_wide full",
         &SetValueWide,
         Action(K::SetValueWide, 2, 9, 5),
         1.0f,
         {Patch({0x0A, kPS, 5, 9, 0x7F, 0x7F})}},
        {"set_value_wide half",
         &SetValueWide,
         Action(K::SetValueWide, 2, 9, 5),
         0.5f,
         {Patch({0x0A, kPS, 5, 9, 0x40, 0x00})}},
        {"set_property quantises, ignores the on value",
         &SetProperty,
         WithIndex(WithOn(Action(K::SetProperty, 3, 4, 6), 100), 2),
         0.5f,
         {Patch({0x00, kPS, 6, 4, 2, 64, 0x00})}},
        {"connect ignores the value",
         &SendTrigger,
         Action(K::Connect, 3, 4, 8),
         0.7f,
         {Patch({0x00, kPG, 8, 4})}},
        {"soft_connect raw value",
         &SendRawValue,
         Action(K::SoftConnect, 3, -1, 2),
         3.9f,
         {Patch({0x00, kPG, 2, 3})}},
        {"lcd 3 property text",
         &DisplayStringProperty,
         Action(K::Lcd, 3, -1, 0x12),
         Text("Hi"),
         {Patch(Concat({0x00, kPG, 0x12}, TextBytes("Hi")))}},
        {"colour name in a text frame",
         &SetLedColorString,
         WithColours(Action(K::SetLedColorString, 2, 3), {"red", "blue"}),
         0.75f,
         {Patch(Concat({0x04, kPG, 0x16, 3}, TextBytes("blue")))}},
        {"colour #FFFFFF",
         &SetLedColorString,
         WithColours(Action(K::SetLedColorString, 3, 3), {"#FFFFFF"}),
         0.0f,
         {Patch({0x00, kPG, 0x03, 3, 127, 127, 127, 0})}},
        {"colour 000000,5",
         &SetLedColorString,
         WithColours(Action(K::SetLedColorString, 3, 3), {"000000,5"}),
         0.0f,
         {Patch({0x00, kPG, 0x03, 3, 1, 1, 1, 5})}},
        {"colour #FF8000 picked by value",
         &SetLedColorString,
         WithColours(Action(K::SetLedColorString, 3, 3), {"000000", "#FF8000, 2x"}),
         1.0f,
         {Patch({0x00, kPG, 0x03, 3, 127, 64, 1, 2})}},
    };
    RunCases(cases);
}

TEST_F(ControllerSenders, StepCountsQuantiseAndClamp)
{
    const OutputAction action = WithSteps(Action(OutputActionKind::SetValue, 2, 5, 1), 3);
    const std::pair<float, uint8_t> cases[] = {{0.0f, 0}, {0.34f, 1}, {0.67f, 2}, {1.0f, 2}, {-0.5f, 0}};
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(Run(&SetValue, action, v), std::vector<Bytes>{Patch({0x02, kPS, 1, 5, expected})}) << v;
}

TEST_F(ControllerSenders, ListModeTurnsAllOffThenTheChosenOneOn)
{
    using K = OutputActionKind;
    const std::vector<Case> cases = {
        {"set_value: zero ids never sent",
         &SetValue,
         WithItems(Action(K::SetValue, 2, -1, 1), {4, 0, 6}),
         0.9f,
         {Patch({0x02, kPS, 1, 4, 0}), Patch({0x02, kPS, 1, 6, 0}), Patch({0x02, kPS, 1, 6, 127})}},
        {"set_value: chosen id 0 only clears",
         &SetValue,
         WithItems(Action(K::SetValue, 2, -1, 1), {4, 0, 6}),
         0.5f,
         {Patch({0x02, kPS, 1, 4, 0}), Patch({0x02, kPS, 1, 6, 0})}},
        {"set_led: on value",
         &SetLed,
         WithOn(WithItems(Action(K::SetLed, 2, -1), {4, 6}), 20),
         0.0f,
         {Patch({0x02, kPG, 0x10, 4, 0}), Patch({0x02, kPG, 0x10, 6, 0}), Patch({0x02, kPG, 0x10, 4, 20})}},
        {"set_value_wide: the on value is 127",
         &SetValueWide,
         WithItems(Action(K::SetValueWide, 2, -1, 1), {4}),
         0.0f,
         {Patch({0x0A, kPS, 1, 4, 0, 0}), Patch({0x0A, kPS, 1, 4, 0, 127})}},
        {"set_led_color: every id on",
         &SetLedColor,
         WithItems(Action(K::SetLedColor, 2, -1), {4, 0, 6}),
         0.0f,
         {Patch({0x02, kPG, 0x11, 4, 127}), Patch({0x02, kPG, 0x11, 6, 127})}},
        {"set_property multiple: every id, 0 included",
         &SetProperty,
         WithItems(Action(K::SetProperty, 3, -1, 6), {4, 0}, true),
         1.0f,
         {Patch({0x00, kPS, 6, 4, 0, 127, 0}), Patch({0x00, kPS, 6, 0, 0, 127, 0})}},
        {"empty list", &SetValue, WithItems(Action(K::SetValue, 2, -1, 1), {}), 1.0f, {}},
        {"set_value multiple: not implemented",
         &SetValue,
         WithItems(Action(K::SetValue, 2, -1, 1), {4}, true),
         1.0f,
         {}},
        {"set_value_wide multiple: not implemented",
         &SetValueWide,
         WithItems(Action(K::SetValueWide, 2, -1, 1), {4}, true),
         1.0f,
         {}},
        {"set_property classic groups: not implemented",
         &SetProperty,
         WithItems(Action(K::SetProperty, 3, -1, 6), {4}),
         1.0f,
         {}},
        {"colour string: no list mode",
         &SetLedColorString,
         WithItems(WithColours(Action(K::SetLedColorString, 2, -1), {"red"}), {4}),
         1.0f,
         {}},
    };
    RunCases(cases);
}

TEST_F(ControllerSenders, DisplayTextsAreBoundedAndNeverCarryAHighByte)
{
    using K = OutputActionKind;
    const OutputAction lcd2 = Action(K::Lcd, 2, -1, 0);
    const std::string long120(120, 'a');
    const std::vector<Case> cases = {
        {"120 bytes keep the first 99",
         &DisplayString,
         lcd2,
         Text(long120),
         {Patch(Concat({0x04, kPG, 0x60}, Bytes(99, 'a')))}},
        {"one NUL: nothing", &DisplayString, lcd2, Text(std::string(1, '\0')), {}},
        {"empty: nothing", &DisplayString, lcd2, Text(""), {}},
        {"NUL then B: both bytes",
         &DisplayString,
         lcd2,
         Text(std::string("\0B", 2)),
         {Patch({0x04, kPG, 0x60, 0x00, 'B'})}},
        {"a float: nothing", &DisplayString, lcd2, 0.5f, {}},
        {"accented letter and byte 80 become one ? each",
         &DisplayString,
         lcd2,
         Text("\xC3\xA9\x80x"),
         {Patch(Concat({0x04, kPG, 0x60}, TextBytes("??x")))}},
        {"property text: byte 80 is no terminator",
         &DisplayStringProperty,
         Action(K::Lcd, 3, -1, 1),
         Text("A\x80"
              "B"),
         {Patch(Concat({0x00, kPG, 1}, TextBytes("A?B")))}},
        // 1.5f is 3FC00000: its bytes in memory order, C0 cut to 40.
        {"property number: the float's four bytes, 7 bits each",
         &DisplayStringProperty,
         Action(K::Lcd, 3, -1, 1),
         1.5f,
         {Patch({0x00, kPG, 1, 0x00, 0x00, 0x40, 0x3F})}},
        {"colour name cut to 98 bytes",
         &SetLedColorString,
         WithColours(Action(K::SetLedColorString, 2, 3), {std::string(120, 'c')}),
         0.0f,
         {Patch(Concat({0x04, kPG, 0x16, 3}, Bytes(98, 'c')))}},
    };
    RunCases(cases);
}

TEST_F(ControllerSenders, ActionsThatCannotBuildACleanFrameSendNothing)
{
    using K = OutputActionKind;
    const std::vector<Case> cases = {
        // Without a sub-command the frame would carry FF.
        {"connect without sub", &SendTrigger, Action(K::Connect, 3, 4), 1.0f, {}},
        {"property without sub", &SetProperty, Action(K::SetProperty, 3, 4), 1.0f, {}},
        {"raw value without sub", &SendRawValue, Action(K::SoftConnect, 3, -1), 1.0f, {}},
        {"property text without sub", &DisplayStringProperty, Action(K::Lcd, 3, -1), Text("x"), {}},
        {"sub above 7F", &SendTrigger, Action(K::Connect, 3, 4, 0x80), 1.0f, {}},
        {"colour number that does not parse",
         &SetLedColorString,
         WithColours(Action(K::SetLedColorString, 3, 3), {"#FFFFFF,x"}),
         0.0f,
         {}},
        {"no colours", &SetLedColorString, Action(K::SetLedColorString, 3, 3), 0.0f, {}},
    };
    RunCases(cases);
}

TEST_F(ControllerSenders, EverySenderSaysWhatItSent)
{
    using K = OutputActionKind;
    struct LogCase
    {
        const char* mName;
        OutputMidiManager::Sender mSender;
        OutputAction mAction;
        ParamValue mValue;
        std::vector<std::string> mLines;
    };
    const std::vector<LogCase> cases = {
        {"set_value item",
         &SetValue,
         Action(K::SetValue, 2, 5, 1),
         0.5f,
         {"SetValue: itemid 5, value 64 (float val: 0.5)"}},
        {"set_led item",
         &SetLed,
         Action(K::SetLed, 2, 5),
         0.75f,
         {"SetLed: itemid 5, LED value 127 (float val: 0.75)"}},
        {"set_led_color item",
         &SetLedColor,
         WithOn(Action(K::SetLedColor, 2, 5), 9),
         1.0f,
         {"SetLedColor: itemid 5, LED color9 (float val: 1)"}},
        {"set_value_wide item",
         &SetValueWide,
         Action(K::SetValueWide, 2, 5, 1),
         0.5f,
         {"SetValueWide: itemid 5, value 8192 (float val: 0.5)"}},
        {"set_value list",
         &SetValue,
         WithItems(Action(K::SetValue, 2, -1, 1), {4, 0, 6}),
         0.9f,
         {"SetValue: set itemids [4,0,6] values to 0.", "SetValue: set itemid 6 value to 127"}},
        {"set_led list, chosen 0",
         &SetLed,
         WithItems(Action(K::SetLed, 2, -1), {0, 6}),
         0.0f,
         {"SetLed: set itemids [0,6] LEDs to 0."}},
        {"set_led_color list",
         &SetLedColor,
         WithItems(Action(K::SetLedColor, 2, -1), {4, 6}),
         0.0f,
         {"SetLed: set itemids [4,6] LEDs color to 127"}},
        {"set_value_wide list",
         &SetValueWide,
         WithItems(Action(K::SetValueWide, 2, -1, 1), {4}),
         0.0f,
         {"SetValueWide: set itemids [4] values to 0.", "SetValueWide: set itemid 4 value to 127"}},
        {"display text",
         &DisplayString,
         Action(K::Lcd, 2, -1, 0),
         Text("Hi"),
         {"DisplayString: value Hi", "[DisplayString] Hi"}},
        {"display text with nothing to show",
         &DisplayString,
         Action(K::Lcd, 2, -1, 0),
         Text(""),
         {"DisplayString: value "}},
        {"colour string",
         &SetLedColorString,
         WithColours(Action(K::SetLedColorString, 3, 3), {"#FF0000"}),
         0.0f,
         {"SetLedColorString: itemid 3, LED color#FF0000"}},
        {"colour number that does not parse",
         &SetLedColorString,
         WithColours(Action(K::SetLedColorString, 3, 3), {"#FFFFFF,x"}),
         0.0f,
         {"SetLedColorString: itemid 3, LED color#FFFFFF,x",
          "SetLedColorString: colour \"#FFFFFF,x\" has no number after its comma, nothing sent."}},
    };
    for (const LogCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mLog.Clear();
        Run(c.mSender, c.mAction, c.mValue);
        // The messages' own lines, without the bytes that the manager logs for every frame.
        std::vector<std::string> lines;
        for (const std::string& line : mLog.Lines())
        {
            if (line.find("| midi ") == std::string::npos)
                continue;
            std::string message = line.substr(line.rfind(" | ") + 3);
            while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
                message.pop_back();
            if (message.rfind("f0 ", 0) != 0)
                lines.push_back(message);
        }
        EXPECT_EQ(lines, c.mLines);
    }
}

TEST_F(ControllerSenders, AParameterChangeLeavesThroughTheCurrentControllersPort)
{
    struct Change
    {
        const char* mName;
        int32_t mParam;
        float mValue;
        Bytes mExpected;
    };
    const std::vector<Change> changes = {
        {"14-bit knob", kCutoff, 0.5f, Patch({0x0A, kPS, 5, 9, 0x40, 0x00})},
        // The colour name travels in a text frame of sub-command 0x16, after the LED's item.
        {"LED colour by name", kMode, 0.75f, Patch(Concat({0x04, kPG, 0x16, 3}, TextBytes("blue")))},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.mName);
        mJournal->Clear();
        mManager.ParamChangedNotification(change.mParam, change.mValue, 1);
        while (!mManager.GetPendingValues().empty())
            mManager.RunTimerPass();
        std::vector<Bytes> sent;
        for (const MidiJournal::Entry& entry : mJournal->Entries())
            sent.push_back(entry.mBytes);
        EXPECT_EQ(sent, std::vector<Bytes>{change.mExpected});
    }
}
