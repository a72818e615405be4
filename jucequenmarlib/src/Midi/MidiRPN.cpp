#include "Midi/MidiRPN.h"

#include <algorithm>
#include <cmath>

#include "log/CLog.h"
#include "log/LogHelpers.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int32_t kNrpnMsb = 99;
constexpr int32_t kNrpnLsb = 98;
constexpr int32_t kRpnMsb = 101;
constexpr int32_t kRpnLsb = 100;
constexpr int32_t kDataMsb = 6;
constexpr int32_t kDataLsb = 38;
constexpr int32_t kByteSpan = 128;
/// A received byte above this is no data byte (FF: not received).
constexpr uint8_t kDataByteTop = 0x7F;
constexpr const char* kMidiCategory = "midi";
} // namespace

bool MidiRPN::IsRpnController(int32_t controller)
{
    return controller == kNrpnMsb || controller == kNrpnLsb || controller == kRpnMsb ||
           controller == kRpnLsb || controller == kDataMsb || controller == kDataLsb;
}

uint8_t MidiRPN::ToByte(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 127.0f));
}

float MidiRPN::DataToNormalized(int32_t data)
{
    return std::min(static_cast<float>(data) / 16383.0f, 1.0f);
}

float MidiRPN::DataToSigned(int32_t data)
{
    const float x = static_cast<float>(data) / 8192.0f;
    return data >= 8192 ? x - 2.0f : x;
}

void MidiRPN::LogMessage(const RpnMessage& message) const
{
    if (!CLog::GetInstance().IsEnabled(kMidiCategory, LogLevel::Debug))
        return;
    const char* kind = mNrpn ? "NPRN" : "RPN";
    QUENMAR_LOG(kMidiCategory, LogLevel::Debug, "<== ", kind, " Param MSB : ", int(mNumberMsb),
                " LSB : ", int(mNumberLsb), " => ", message.mNumber);
    QUENMAR_LOG(kMidiCategory, LogLevel::Debug, "<== ", kind, " Data  MSB : ", int(mDataMsb),
                " LSB : ", int(mDataLsb), " => ", message.mValue);
}

void MidiRPN::Clear()
{
    mNumberMsb = mNumberLsb = mDataMsb = mDataLsb = kUnset;
    mNrpn = false;
}

std::optional<RpnMessage> MidiRPN::Feed(int32_t controller, int32_t channel, float value)
{
    if (!IsRpnController(controller))
        return std::nullopt;
    if (channel != mChannel)
    {
        mDataMsb = mDataLsb = kUnset;
        mChannel = channel;
    }
    const uint8_t byte = ToByte(value);
    switch (controller)
    {
    case kNrpnMsb:
    case kRpnMsb:
        mNumberMsb = byte;
        mNrpn = controller == kNrpnMsb;
        mDataMsb = mDataLsb = kUnset;
        return std::nullopt;
    case kNrpnLsb:
    case kRpnLsb:
        mNumberLsb = byte;
        mNrpn = controller == kNrpnLsb;
        mDataMsb = mDataLsb = kUnset;
        return std::nullopt;
    case kDataMsb:
        mDataMsb = byte;
        break;
    default:
        mDataLsb = byte;
        break;
    }
    return TryGetMessage();
}

std::optional<RpnMessage> MidiRPN::TryGetMessage()
{
    if (mNumberMsb > kDataByteTop || mNumberLsb > kDataByteTop || mDataMsb > kDataByteTop ||
        mDataLsb > kDataByteTop)
        return std::nullopt;
    RpnMessage message;
    message.mNumber = mNumberMsb * kByteSpan + mNumberLsb;
    message.mValue = mDataMsb * kByteSpan + mDataLsb;
    message.mNrpn = mNrpn;
    message.mChannel = mChannel;
    LogMessage(message);
    Clear();
    return message;
}

} // namespace Quenmar::JuceQuenmarLib
