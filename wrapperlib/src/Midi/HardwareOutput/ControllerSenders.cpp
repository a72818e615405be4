#include "wrapperlib/src/Midi/HardwareOutput/ControllerSenders.h"
#include "wrapperlib/src/Midi/HardwareOutput/RpnOutput.h"

#include "wrapperlib/src/Midi/HardwareOutput/SysexFrames.h"

#include "log/CLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string_view>

namespace Quenmar::WrapperLib::HardwareOutput
{

namespace
{
constexpr const char* kMidi = "midi";
constexpr uint8_t kDataMask = 0x7F;
constexpr int32_t kSevenBitSteps = 128;
constexpr int32_t kFourteenBitSteps = 16384;
constexpr int32_t kFullOn = 127;
constexpr float kLedThreshold = 0.5f;
/// Protocol 1: the value and LED messages' fixed bytes after the ID.
constexpr uint8_t kOldBody = 0x02;
constexpr uint8_t kOldValue = 0x02;
constexpr uint8_t kOldLed = 0x08;
constexpr uint8_t kOldTarget = 0x03;
/// Protocol 2 sub-commands of command 02.
constexpr uint8_t kSubLed = 0x10;
constexpr uint8_t kSubLedColour = 0x11;
constexpr uint8_t kSubDisplay = 0x60;
/// A screen line of the protocol-2 display text.
constexpr size_t kDisplayLine = 16;

float FloatOf(const ParamValue& value)
{
    return value.IsFloat() ? value.GetFloat() : 0.0f;
}

uint8_t Low(int32_t number)
{
    return static_cast<uint8_t>(number & 0xFF);
}
uint8_t Sub2(const OutputAction& action)
{
    return action.mSubCommandId < 0 ? 0 : Low(action.mSubCommandId);
}

/// A protocol-3 frame carries its sub-command unmasked; without one it would
/// put FF inside the message, so such an action sends nothing.
bool HasSub3(const OutputAction& action, const char* sender)
{
    if (action.mSubCommandId >= 0 && action.mSubCommandId <= kDataMask)
        return true;
    CLog::GetInstance().Log(kMidi, LogLevel::Error, sender, ": no valid subcommandid, nothing sent.");
    return false;
}

int32_t ClampIndex(float scaled, int32_t count)
{
    return std::clamp(static_cast<int32_t>(std::trunc(scaled)), 0, count - 1);
}

int32_t Quantised(const OutputAction& action, float v, int32_t fullScale, bool useOnValue = true)
{
    if (useOnValue && action.mOnValue >= 0)
        return action.mOnValue;
    if (action.mDiscreteSteps > 0)
        return ClampIndex(static_cast<float>(action.mDiscreteSteps) * v, action.mDiscreteSteps);
    return ClampIndex(static_cast<float>(fullScale) * v, fullScale);
}

int32_t OnValue(const OutputAction& action)
{
    return action.mOnValue >= 0 ? action.mOnValue : kFullOn;
}
int32_t LedValue(const OutputAction& action, float v)
{
    return v > kLedThreshold ? OnValue(action) : 0;
}

bool IsListMode(const OutputAction& action)
{
    return action.mItemId == -1;
}

void Send(IMidiOutputPort& port, const juce::MidiMessage& message)
{
    OutputMidiManager::SendMidiData(port, message);
}

juce::MidiMessage OldFrame(uint8_t command, uint32_t item, int32_t value)
{
    return MakeFrame({kOldBody, command, kOldTarget, static_cast<uint8_t>(item & kDataMask),
                      static_cast<uint8_t>(value & kDataMask)});
}

juce::MidiMessage ValueFrame(const OutputAction& action, OutputMidiManager& manager, uint32_t item,
                             int32_t value)
{
    if (action.mProtocolVersion == 1)
        return OldFrame(kOldValue, item, value);
    return MakePatchFrame({kCommandValue, Low(manager.GetSetValuesPatchId()), Sub2(action),
                           static_cast<uint8_t>(item), Low(value)});
}

juce::MidiMessage LedFrame(const OutputAction& action, OutputMidiManager& manager, uint32_t item,
                           int32_t value)
{
    if (action.mProtocolVersion == 1)
        return OldFrame(kOldLed, item, value);
    return MakePatchFrame(
        {kCommandValue, Low(manager.GetGlobalPatchId()), kSubLed, static_cast<uint8_t>(item), Low(value)});
}

juce::MidiMessage LedColourFrame(OutputMidiManager& manager, uint32_t item, int32_t value)
{
    return MakePatchFrame({kCommandValue, Low(manager.GetGlobalPatchId()), kSubLedColour,
                           static_cast<uint8_t>(item), Low(value)});
}

juce::MidiMessage WideFrame(const OutputAction& action, OutputMidiManager& manager, uint32_t item,
                            int32_t value)
{
    return MakePatchFrame({kCommandWideValue, Low(manager.GetSetValuesPatchId()), Sub2(action),
                           static_cast<uint8_t>(item), static_cast<uint8_t>((value >> 7) & kDataMask),
                           static_cast<uint8_t>(value & kDataMask)});
}

juce::MidiMessage PropertyFrame(const OutputAction& action, OutputMidiManager& manager, uint32_t item,
                                int32_t value)
{
    return MakePatchFrame({kCommandProperty, Low(manager.GetSetValuesPatchId()), Low(action.mSubCommandId),
                           static_cast<uint8_t>(item), action.mIndex, Low(value), 0x00});
}

bool MidiDebugOn()
{
    return CLog::GetInstance().IsEnabled(kMidi, LogLevel::Debug);
}

/// The list's ids in decimal, joined by "," as the list-mode debug lines print them.
std::string JoinIds(const std::vector<uint32_t>& ids)
{
    std::ostringstream joined;
    joined.imbue(std::locale::classic());
    for (size_t i = 0; i < ids.size(); ++i)
        joined << (i == 0 ? "" : ",") << ids[i];
    return joined.str();
}

/// What a list-mode sender writes to the log: the sender's name and what its
/// messages set ("values", "value"; "LEDs", "LED").
struct ListLog
{
    const char* mSender;
    const char* mPlural;
    const char* mSingular;
};

/// List mode: every listed id off, then the chosen one on (ids 0 mean "all off", never sent).
template <typename Frame>
void SendList(IMidiOutputPort& port, const OutputAction& action, float v, int32_t on, const ListLog& log,
              Frame frame)
{
    if (action.mItems.empty())
        return;
    const int32_t count = static_cast<int32_t>(action.mItems.size());
    const uint32_t chosen =
        action.mItems[static_cast<size_t>(ClampIndex(static_cast<float>(count) * v, count))];
    if (MidiDebugOn())
        CLog::GetInstance().Log(kMidi, LogLevel::Debug, log.mSender, ": set itemids [",
                                JoinIds(action.mItems), "] ", log.mPlural, " to 0.");
    for (const uint32_t id : action.mItems)
        if (id != 0)
            Send(port, frame(id, 0));
    if (chosen == 0)
        return;
    CLog::GetInstance().Log(kMidi, LogLevel::Debug, log.mSender, ": set itemid ", chosen, " ", log.mSingular,
                            " to ", on);
    Send(port, frame(chosen, on));
}

/// The item-mode debug line: "<sender>: itemid <item>, <what> <value> (float val: <v>)".
template <typename Value>
void LogItem(const char* sender, const OutputAction& action, const char* what, const Value& value, float v)
{
    CLog::GetInstance().Log(kMidi, LogLevel::Debug, sender, ": itemid ", action.mItemId, ", ", what, value,
                            " (float val: ", v, ")");
}

void LogNotImplemented(const char* text)
{
    CLog::GetInstance().Log(kMidi, LogLevel::Error, text);
}

std::string_view TextOf(const ParamValue& value)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    value.GetData(bytes, length);
    return std::string_view(reinterpret_cast<const char*>(bytes), length);
}

/// Whether the display text shows anything: its first line (up to a NUL in
/// the first 16 bytes) or its second (after that NUL, up to 16 bytes or a line feed).
bool HasVisibleLine(std::string_view text)
{
    const std::string_view head = text.substr(0, std::min(text.size(), kDisplayLine));
    const size_t nul = head.find('\0');
    const size_t firstLength = nul == std::string_view::npos ? head.size() : nul;
    if (firstLength > 0)
        return true;
    size_t secondStart = firstLength;
    if (secondStart < text.size() && text[secondStart] == '\0')
        ++secondStart;
    return secondStart < text.size();
}
/// A value quantised to `steps` for one item, or spread over the action's
/// item list; the seven- and fourteen-bit senders differ only in the steps
/// and the frame.
template <class Frame>
void SendQuantised(const char* sender, int32_t steps, IMidiOutputPort& port, const OutputAction& action,
                   const ParamValue& value, Frame frame)
{
    const float v = FloatOf(value);
    if (!IsListMode(action))
    {
        const int32_t quantised = Quantised(action, v, steps);
        LogItem(sender, action, "value ", quantised, v);
        Send(port, frame(static_cast<uint32_t>(action.mItemId), quantised));
        return;
    }
    if (action.mUseMultipleItems)
    {
        CLog::GetInstance().Log(kMidi, LogLevel::Error, sender,
                                ": mUseMultipleItems support not implemented.");
        return;
    }
    SendList(port, action, v, OnValue(action), {sender, "values", "value"}, frame);
}
} // namespace

void SetValue(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
              OutputMidiManager& manager)
{
    SendQuantised("SetValue", kSevenBitSteps, port, action, value,
                  [&](uint32_t id, int32_t val) { return ValueFrame(action, manager, id, val); });
}

void SetLed(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
            OutputMidiManager& manager)
{
    const float v = FloatOf(value);
    if (!IsListMode(action))
    {
        const int32_t led = LedValue(action, v);
        LogItem("SetLed", action, "LED value ", led, v);
        return Send(port, LedFrame(action, manager, static_cast<uint32_t>(action.mItemId), led));
    }
    SendList(port, action, v, OnValue(action), {"SetLed", "LEDs", "LED"},
             [&](uint32_t id, int32_t val) { return LedFrame(action, manager, id, val); });
}

void SetLedColor(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                 OutputMidiManager& manager)
{
    const float v = FloatOf(value);
    if (!IsListMode(action))
    {
        const int32_t colour = LedValue(action, v);
        LogItem("SetLedColor", action, "LED color", colour, v);
        return Send(port, LedColourFrame(manager, static_cast<uint32_t>(action.mItemId), colour));
    }
    if (MidiDebugOn() && !action.mItems.empty())
        CLog::GetInstance().Log(kMidi, LogLevel::Debug, "SetLed: set itemids [", JoinIds(action.mItems),
                                "] LEDs color to ", OnValue(action));
    for (const uint32_t id : action.mItems)
        if (id != 0)
            Send(port, LedColourFrame(manager, id, OnValue(action)));
}

void DisplayString(IMidiOutputPort& port, const OutputAction&, const ParamValue& value,
                   OutputMidiManager& manager)
{
    if (value.IsFloat())
        return;
    const std::string_view text = TextOf(value);
    CLog::GetInstance().Log(kMidi, LogLevel::Debug, "DisplayString: value ", text);
    if (text.empty() || !HasVisibleLine(text))
        return;
    CLog::GetInstance().Log(kMidi, LogLevel::Info, "[DisplayString] ", text);
    std::vector<uint8_t> body{kCommandText, Low(manager.GetGlobalPatchId()), kSubDisplay};
    const std::string ascii = ToSysexText(text.substr(0, std::min(text.size(), kMaxTextFrameBytes)));
    body.insert(body.end(), ascii.begin(), ascii.end());
    Send(port, MakePatchFrame(body));
}

void DisplayStringProperty(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                           OutputMidiManager& manager)
{
    if (!HasSub3(action, "DisplayStringProperty"))
        return;
    const uint8_t patch = Low(manager.GetGlobalPatchId());
    if (!value.IsFloat())
        return Send(port, BuildPropertyTextFrame(patch, Low(action.mSubCommandId), TextOf(value)));
    // A number property travels as the four bytes of its float in memory order, each cut to 7 bits
    // so that none ends the message early.
    const float number = value.GetFloat();
    std::array<uint8_t, sizeof(float)> raw{};
    std::memcpy(raw.data(), &number, sizeof(number));
    std::vector<uint8_t> body{kCommandProperty, static_cast<uint8_t>(patch & kDataMask),
                              static_cast<uint8_t>(action.mSubCommandId & kDataMask)};
    for (const uint8_t byte : raw)
        body.push_back(static_cast<uint8_t>(byte & kDataMask));
    Send(port, MakePatchFrame(body));
}

void SetValueWide(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                  OutputMidiManager& manager)
{
    SendQuantised("SetValueWide", kFourteenBitSteps, port, action, value,
                  [&](uint32_t id, int32_t val) { return WideFrame(action, manager, id, val); });
}

void SetLedColorString(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                       OutputMidiManager& manager)
{
    if (IsListMode(action) || action.mValues.empty())
        return;
    const int32_t count = static_cast<int32_t>(action.mValues.size());
    const std::string& colour =
        action.mValues[static_cast<size_t>(ClampIndex(static_cast<float>(count) * FloatOf(value), count))];
    const uint8_t patch = Low(manager.GetGlobalPatchId());
    CLog::GetInstance().Log(kMidi, LogLevel::Debug, "SetLedColorString: itemid ", action.mItemId,
                            ", LED color", colour);
    if (action.mProtocolVersion == 2)
        return Send(port, BuildTextFrame(kSubColourText, colour, patch, action.mItemId));
    if (const auto frame = BuildRgbColorFrame(colour, Low(action.mItemId), patch))
        Send(port, *frame);
    else
        CLog::GetInstance().Log(kMidi, LogLevel::Error, "SetLedColorString: colour \"", colour,
                                "\" has no number after its comma, nothing sent.");
}

void SendTrigger(IMidiOutputPort& port, const OutputAction& action, const ParamValue&,
                 OutputMidiManager& manager)
{
    if (!HasSub3(action, "SendTrigger"))
        return;
    Send(port, MakePatchFrame({kCommandProperty, Low(manager.GetGlobalPatchId()), Low(action.mSubCommandId),
                               Low(action.mItemId)}));
}

void SetProperty(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                 OutputMidiManager& manager)
{
    if (!HasSub3(action, "SetProperty"))
        return;
    const int32_t quantised = Quantised(action, FloatOf(value), kSevenBitSteps, false);
    if (!IsListMode(action))
        return Send(port, PropertyFrame(action, manager, static_cast<uint32_t>(action.mItemId), quantised));
    if (!action.mUseMultipleItems)
        return LogNotImplemented("SetProperty: Group ids classic behavior not implemented.");
    for (const uint32_t id : action.mItems)
        Send(port, PropertyFrame(action, manager, id, quantised));
}

void SendRawValue(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                  OutputMidiManager& manager)
{
    if (!HasSub3(action, "SendRawValue"))
        return;
    const auto raw = static_cast<int32_t>(std::trunc(FloatOf(value)));
    Send(port, MakePatchFrame({kCommandProperty, Low(manager.GetGlobalPatchId()), Low(action.mSubCommandId),
                               static_cast<uint8_t>(raw & kDataMask)}));
}

void RegisterControllerSenders(OutputMidiManager& manager)
{
    manager.SetSender(OutputActionKind::SetValue, 1, &SetValue);
    manager.SetSender(OutputActionKind::SetValue, 2, &SetValue);
    manager.SetSender(OutputActionKind::SetLed, 1, &SetLed);
    manager.SetSender(OutputActionKind::SetLed, 2, &SetLed);
    manager.SetSender(OutputActionKind::SetLedColor, 2, &SetLedColor);
    manager.SetSender(OutputActionKind::Lcd, 2, &DisplayString);
    manager.SetSender(OutputActionKind::Lcd, 3, &DisplayStringProperty);
    manager.SetSender(OutputActionKind::SetValueWide, 2, &SetValueWide);
    manager.SetSender(OutputActionKind::SetLedColorString, 2, &SetLedColorString);
    manager.SetSender(OutputActionKind::SetLedColorString, 3, &SetLedColorString);
    manager.SetSender(OutputActionKind::Connect, 3, &SendTrigger);
    manager.SetSender(OutputActionKind::SetProperty, 3, &SetProperty);
    manager.SetSender(OutputActionKind::SoftConnect, 3, &SendRawValue);
    RegisterRpnSenders(manager);
}

} // namespace Quenmar::WrapperLib::HardwareOutput
