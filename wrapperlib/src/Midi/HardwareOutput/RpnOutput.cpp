#include "wrapperlib/src/Midi/HardwareOutput/RpnOutput.h"

#include "wrapperlib/src/Midi/HardwareOutput/RpnValue.h"

#include "log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::WrapperLib::HardwareOutput
{

namespace
{
constexpr int kChannel = 1;
constexpr int kRpnNumberLsb = 100;
constexpr int kRpnNumberMsb = 101;
constexpr int kNrpnNumberLsb = 98;
constexpr int kNrpnNumberMsb = 99;
constexpr int kDataLsb = 38;
constexpr int kDataMsb = 6;
constexpr int32_t kSevenBits = 0x7F;
constexpr int32_t kFourteenBits = 0x3FFF;
constexpr float kFourteenBitTop = 16383.0f;

enum RpnMode : int32_t
{
    kSignedByDescriptor = 0,
    kPlainNormalized = 1,
};

/// False when nothing is to be sent.
bool DataValue(const OutputAction& action, float v, OutputMidiManager& manager, int32_t& data)
{
    switch (manager.GetRpnValueMode())
    {
    case kSignedByDescriptor:
    {
        const ParamDescriptor* descriptor = manager.FindParamDescriptor(action.mParamId);
        if (descriptor == nullptr)
            return false;
        const RpnValue converted = ConvertParamToRpnValue(v, *descriptor);
        data = converted.mValue;
        return converted.mValid;
    }
    case kPlainNormalized:
        data = static_cast<int32_t>(std::trunc(std::clamp(v, 0.0f, 1.0f) * kFourteenBitTop));
        return true;
    default:
        data = 0;
        return true;
    }
}
} // namespace

void SendRpnData(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                 OutputMidiManager& manager)
{
    if (!value.IsFloat())
        return;
    int32_t data = 0;
    if (!DataValue(action, value.GetFloat(), manager, data))
        return;
    const bool nrpn = action.mKind == OutputActionKind::Nrpn;
    CLog::GetInstance().Log("midi", LogLevel::Notice, nrpn ? "==> NRPN " : "==> RPN ", action.mItemId,
                            " value ", data);
    // The item id carries the assignment's channel above bit 14; the keyboard listens on channel 1.
    const int32_t number = action.mItemId & kFourteenBits;
    juce::MidiBuffer buffer;
    const auto add = [&buffer](int controller, int32_t byte)
    { buffer.addEvent(juce::MidiMessage::controllerEvent(kChannel, controller, byte & kSevenBits), 0); };
    add(nrpn ? kNrpnNumberLsb : kRpnNumberLsb, number);
    add(nrpn ? kNrpnNumberMsb : kRpnNumberMsb, number >> 7);
    add(kDataLsb, data);
    add(kDataMsb, data >> 7);
    port.SendMidiBuffer(buffer);
}

void RegisterRpnSenders(OutputMidiManager& manager)
{
    for (int32_t version = 1; version <= OutputActionKinds::kMaxProtocolVersion; ++version)
    {
        manager.SetSender(OutputActionKind::Rpn, version, &SendRpnData);
        manager.SetSender(OutputActionKind::Nrpn, version, &SendRpnData);
    }
}

void AddRpnOutputActions(ControllerDefinition& definition,
                         const JuceQuenmarLib::MidiAssignmentConfig::RPNTable& table, bool nrpn)
{
    for (const auto& [key, assignment] : table)
    {
        if (!assignment.mSendRpnByAction || definition.mParamActions.count(assignment.mParamId) != 0)
            continue;
        OutputAction action;
        action.mKind = nrpn ? OutputActionKind::Nrpn : OutputActionKind::Rpn;
        action.mProtocolVersion = 1;
        action.mParamId = assignment.mParamId;
        action.mItemId = key;
        action.mOnValue = -1;
        definition.mParamActions.emplace(assignment.mParamId, action);
    }
}

} // namespace Quenmar::WrapperLib::HardwareOutput
