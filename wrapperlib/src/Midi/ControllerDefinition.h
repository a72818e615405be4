#pragma once

// One model of controller keyboard as the output MIDI manager knows it: how
// to recognise its devices among the machine's MIDI ports, whether to open
// its output, and the message recipes (actions) to send when a parameter
// changes, when the controller becomes current and when it is left. Read
// from the "controller" nodes of the controller files (see
// OutputControllerReader.cpp). Plain values: copied when needed, read from
// the message thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The value of an action's "type" attribute.
enum class OutputActionKind : int32_t
{
    SetValue = 0,
    SetLed = 1,
    SetLedColor = 2,
    Lcd = 3,
    SendCurrentValues = 4,
    Rpn = 5,
    Nrpn = 6,
    SetValueWide = 7,
    SetLedColorString = 8,
    Connect = 9,
    SetProperty = 10,
    SoftConnect = 11,
};

namespace OutputActionKinds
{
constexpr int32_t kCount = 12;
constexpr int32_t kMaxProtocolVersion = 3;

/// The type text of a kind ("set_value"...); empty for a value outside the table.
std::string_view TypeText(OutputActionKind kind);
/// The kind of a type text (exact comparison); false for an unknown text.
bool FromTypeText(std::string_view text, OutputActionKind& kind);
/// Whether the kind has a sender for the protocol version (1 to 3).
bool HasSender(OutputActionKind kind, int32_t version);
/// Whether actions of the kind carry values (onvalue, senddiscreteval).
bool AllowsValues(OutputActionKind kind);
/// Whether actions of the kind take an item id or a list of items.
bool TakesItems(OutputActionKind kind);
/// Whether the kind's sender builds a system-exclusive message (which carries the sub-command).
bool SendsSystemExclusive(OutputActionKind kind);
} // namespace OutputActionKinds

/// One message recipe of a controller.
struct OutputAction
{
    OutputActionKind mKind = OutputActionKind::SetValue;
    int32_t mProtocolVersion = 1;
    /// -1: none.
    int32_t mParamId = -1;
    /// The control number of a "control" child; -1: none.
    int32_t mControlNumber = -1;
    int32_t mSubCommandId = -1;
    /// Read as an unsigned number; -1: none.
    int32_t mItemId = -1;
    /// 0 stands for "all items off".
    std::vector<uint32_t> mItems;
    /// Byte strings of "value" children.
    std::vector<std::string> mValues;
    /// 0 to 127; -1: none.
    int32_t mOnValue = -1;
    /// The parameter's number of value texts when "senddiscreteval" is set.
    int32_t mDiscreteSteps = 0;
    bool mTransmitFromCC = false;
    bool mTransmitFromRpn = false;
    bool mTransmitFromOther = true;
    /// Steady-clock time stamp (ns) of the last incoming control change; the
    /// only field that changes after loading.
    int64_t mLastIncomingControlChange = 0;
    bool mOnlyIfChanged = false;
    bool mAsync = false;
    uint8_t mIndex = 0;
    /// Set when "multiple_item" children gave the items.
    bool mUseMultipleItems = false;
};

/// Bits of ControllerDefinition::mFlags, set by "flags" nodes.
namespace ControllerFlags
{
enum : uint32_t
{
    kDisplayValues = 0x1,
    kCanSelectFilteringMode = 0x2,
    kFixBrowsingParams = 0x4,
    kLockInCategory = 0x8,
    kAddBackButtonInCategory = 0x10,
    kSelectFirstPresetOnCategoryChange = 0x20,
    kDontDisplayLikeAnimation = 0x40,
    kIncludeAllTypeSubtype = 0x80,
    kIncludeAllTypeSubtypeOnlyOnController = 0x100,
    kSingleInstanceLink = 0x200,
};

/// The attribute of each bit, in bit order.
struct FlagName
{
    const char* mAttribute;
    uint32_t mBit;
};
extern const FlagName kNames[10];
} // namespace ControllerFlags

/// MIDI forward modes of a controller ("midiforward").
namespace MidiForwardMode
{
enum : int32_t
{
    kNone = 0,
    kAll = 1,
    kParts = 2,
};
} // namespace MidiForwardMode

struct ControllerDefinition
{
    std::string mName;
    /// Output name i and input name i describe one physical device.
    std::vector<std::string> mOutputNames;
    std::vector<std::string> mInputNames;
    std::unordered_map<int32_t, OutputAction> mParamActions;
    std::unordered_map<int32_t, OutputAction> mControlActions;
    std::vector<OutputAction> mInitActions;
    std::vector<OutputAction> mCloseActions;
    bool mOpenOutput = true;
    bool mSynth = false;
    int32_t mMidiForwardMode = MidiForwardMode::kNone;
    /// Device names match when they contain the given name (else: equal).
    bool mSubstringMatch = false;
    int32_t mSetValuesPatchId = 0;
    int32_t mGlobalPatchId = 0;
    uint32_t mFlags = 0;
    bool mSleepBetweenMessages = true;

    bool HasFlag(uint32_t flag) const { return (mFlags & flag) != 0; }
    /// Whether a device name matches one of this controller's names.
    bool Matches(const std::string& deviceName, const std::string& name) const;
};

} // namespace Quenmar::WrapperLib
