#pragma once

// Assembles RPN and NRPN messages from the controller values that reach the
// controller helper parameters: 99/98 (NRPN number MSB/LSB), 101/100 (RPN
// number MSB/LSB), 6/38 (data entry MSB/LSB). One collector per plug-in
// instance, used by the thread that receives helper values.

#include <cstdint>
#include <optional>

namespace Quenmar::JuceQuenmarLib
{

/// One complete RPN or NRPN message.
struct RpnMessage
{
    /// 14 bits: number MSB x 128 + LSB.
    int32_t mNumber = 0;
    /// 14 bits: data MSB x 128 + LSB.
    int32_t mValue = 0;
    bool mNrpn = false;
    int32_t mChannel = 0;
};

class MidiRPN
{
public:
    static constexpr uint8_t kUnset = 0xFF;

    virtual ~MidiRPN() = default;

    /// Whether the controller takes part in RPN/NRPN messages.
    static bool IsRpnController(int32_t controller);
    /// A helper value (0..1) as a 7-bit byte, rounded half away from zero.
    static uint8_t ToByte(float value);
    /// The plain 14-bit value as a normalized value: data / 16383, at most 1.
    static float DataToNormalized(int32_t data);
    /// The 14-bit value read as signed around 8192: data / 8192, minus 2 from
    /// 8192 up (so -1 to just under 1).
    static float DataToSigned(int32_t data);

    /// Stores the controller's byte; nothing for a controller that is not one
    /// of the six. A change of channel clears the data bytes; a number byte
    /// selects NRPN (99, 98) or RPN (101, 100) and also clears the data bytes.
    /// A data byte is followed by TryGetMessage, whose message it returns.
    std::optional<RpnMessage> Feed(int32_t controller, int32_t channel, float value);

    /// The message when both number bytes and both data bytes are present;
    /// it then clears all four bytes and the NRPN flag (every message needs
    /// its number again). Otherwise nothing, and the bytes stay.
    std::optional<RpnMessage> TryGetMessage();

    void Clear();

private:
    /// The two debug lines of a complete message (category "midi").
    void LogMessage(const RpnMessage& message) const;

    // A new collector holds number and data 0 on no channel: a keyboard that
    // sends data entry alone after the instance starts addresses RPN 0 (pitch
    // bend range), as it would on a synthesizer just switched on; the first
    // controller's channel still clears the data bytes.
    static constexpr int32_t kNoChannel = -1;
    uint8_t mNumberMsb = 0;
    uint8_t mNumberLsb = 0;
    uint8_t mDataMsb = 0;
    uint8_t mDataLsb = 0;
    int32_t mChannel = kNoChannel;
    bool mNrpn = false;
};

} // namespace Quenmar::JuceQuenmarLib
