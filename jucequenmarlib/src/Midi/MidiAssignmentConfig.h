#pragma once

// One named MIDI configuration: the tables that bind controllers (control
// changes, channel pressure and pitch bend on each of the 16 channels) and
// RPN/NRPN numbers to parameters, with their ranges and editing flags.
// A value type: copied whole when it becomes current or is stored back.
// Not thread-safe; the manager owns every instance on the message thread.

#include <tsl/robin_map.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// When a controller value may move its parameter (see MidiConfigManager::ApplyTakeover).
enum class TakeoverMode : int32_t
{
    None = 0,
    Hook = 1,
    Scale = 2,
    LegacyRelative = 3,
    Knob = 4,
    Global = 5,
};

/// One control-change, channel-pressure or pitch-bend entry. The range ends
/// are kept in 7 bits (value x 127).
struct CCAssignment
{
    /// -1: the entry is kept without a parameter (its range and flags wait for one).
    int32_t mParamId = -1;
    bool mRelative = false;
    uint8_t mMin = 0;
    uint8_t mMax = 127;
    TakeoverMode mTakeover = TakeoverMode::None;
    bool mIgnore = false;
    bool mEditable = false;
    bool mOnlyIfChanged = false;
    bool mNonExclusive = false;

    bool operator==(const CCAssignment& other) const;
    bool operator!=(const CCAssignment& other) const { return !(*this == other); }
};

/// One RPN or NRPN entry. The range ends are kept in 14 bits (value x 16383).
struct RPNAssignment
{
    bool mSendRpnByAction = false;
    int32_t mParamId = -1;
    uint16_t mMin = 0;
    uint16_t mMax = 16383;
    bool mEditable = false;
    bool mNonExclusive = false;
};

/// What a lookup answers. A slot without an entry gives parameter 0, not
/// found, range 0..1, takeover none and every flag false.
struct MidiAssignmentInfo
{
    int32_t mParamId = 0;
    bool mFound = false;
    float mMin = 0.0f;
    float mMax = 1.0f;
    TakeoverMode mTakeover = TakeoverMode::None;
    bool mRelative = false;
    bool mIgnore = false;
    bool mOnlyIfChanged = false;
};

/// A configuration's identity in a list: a user and a factory configuration
/// may share a name.
struct MidiConfigKey
{
    std::string mName;
    bool mFactory = false;

    bool operator==(const MidiConfigKey& other) const
    {
        return mFactory == other.mFactory && mName == other.mName;
    }
};

/// Where a parameter is assigned (an entry of the reverse table).
struct MidiReverseEntry
{
    enum Kind : int32_t
    {
        kCC = 0,
        kRPN = 1,
        kNRPN = 2,
    };
    /// Controller (kCC) or RPN/NRPN number.
    int32_t mNumber = 0;
    int32_t mChannel = 0;
    int32_t mKind = kCC;
};

class MidiAssignmentConfig
{
public:
    static constexpr int32_t kNbChannels = 16;
    /// Control changes 0 to 127, then channel pressure and pitch bend.
    static constexpr int32_t kNbControllersPerChannel = 130;
    static constexpr int32_t kNbAssignableControllers = kNbChannels * kNbControllersPerChannel;
    static constexpr int32_t kChannelPressure = 128;
    static constexpr int32_t kPitchBend = 129;
    static constexpr int32_t kNbRpnNumbers = 16384;
    static constexpr int32_t kRpnMax = kNbRpnNumbers - 1;
    /// Longest name in bytes; a longer one is cut (at a character boundary).
    static constexpr std::size_t kMaxNameLength = 127;

    using CCTable = tsl::robin_map<int32_t, CCAssignment>;
    using RPNTable = tsl::robin_map<int32_t, RPNAssignment>;
    using ReverseTable = tsl::robin_map<int32_t, std::vector<MidiReverseEntry>>;

    /// Readonly, neither factory nor modified, no entries.
    MidiAssignmentConfig() = default;

    /// channel x 130 + controller.
    static int32_t SlotIndex(int32_t controller, int32_t channel)
    {
        return channel * kNbControllersPerChannel + controller;
    }
    /// channel x 16384 + number.
    static int32_t RpnIndex(int32_t number, int32_t channel) { return channel * kNbRpnNumbers + number; }
    /// Range end in 7 or 14 bits: fraction x scale rounded half away from zero, held in [0, scale].
    static int32_t EncodeRangeEnd(float fraction, int32_t scale);
    /// name with each malformed UTF-8 sequence replaced by U+FFFD, cut to
    /// kMaxNameLength bytes without splitting a character.
    static std::string CutName(std::string_view name);

    // ---- Identity and flags ----------------------------------------------------
    const std::string& GetName() const { return mName; }
    void SetName(std::string_view name, bool factory);
    void SetName(std::string_view name) { mName = CutName(name); }
    MidiConfigKey GetKey() const { return {mName, mFactory}; }
    bool IsFactory() const { return mFactory; }
    void SetFactory(bool factory) { mFactory = factory; }
    bool IsReadonly() const { return mReadonly; }
    void SetReadonly(bool readonly) { mReadonly = readonly; }
    bool IsModified() const { return mModified; }
    void SetModified(bool modified) { mModified = modified; }

    // ---- Control changes (slot = controller 0..129, channel 0..15) -------------
    /// The entry, or null.
    const CCAssignment* FindCC(int32_t controller, int32_t channel) const;
    /// The entry as a lookup answer (found when there is an entry).
    MidiAssignmentInfo GetAssignment(int32_t controller, int32_t channel) const;
    /// An entry (or null: not found) as a lookup answer; allocates nothing.
    static MidiAssignmentInfo InfoOf(const CCAssignment* entry);
    /// -1 when absent.
    int32_t GetParamId(int32_t controller, int32_t channel) const;
    bool HasCCAssignment(int32_t controller, int32_t channel) const;
    /// 0 when absent.
    float GetMin(int32_t controller, int32_t channel) const;
    /// 1 when absent.
    float GetMax(int32_t controller, int32_t channel) const;
    bool IsRelative(int32_t controller, int32_t channel) const;
    bool IsEditable(int32_t controller, int32_t channel) const;
    bool IsNonExclusive(int32_t controller, int32_t channel) const;
    /// Setters act only on an existing entry.
    void SetMinMax(int32_t controller, int32_t channel, float min, float max);
    void SetRelative(int32_t controller, int32_t channel, bool relative);
    void SetTakeoverMode(int32_t controller, int32_t channel, TakeoverMode mode);
    void SetEditable(int32_t controller, int32_t channel, bool editable);
    void SetNonExclusive(int32_t controller, int32_t channel, bool nonExclusive);

    /// Binds the slot to the parameter, taking the parameter from its other
    /// exclusive slots (an ignore entry takes it from none); the new entry has range 0..1 and is not
    /// relative, and keeps the takeover mode, editable and non-exclusive flags it had.
    void AssignCC(int32_t controller, int32_t channel, int32_t paramId, bool ignore, bool onlyIfChanged);
    /// Clears the slot (nothing for an ignore entry); an editable or
    /// non-exclusive entry stays with parameter -1.
    void UnassignCC(int32_t controller, int32_t channel);
    /// Gives the slot an entry's non-exclusive flag before the entry is
    /// assigned (a non-exclusive slot without an entry gets one with
    /// parameter -1). Reading a file does this, so that the entry keeps or
    /// takes its parameter's other places by its own flag: otherwise what a
    /// configuration holds would depend on the order its entries are read in,
    /// and a saved configuration (written in slot order) would not read back.
    void DeclareCCExclusivity(int32_t controller, int32_t channel, bool nonExclusive);

    // ---- RPN and NRPN (number 0..16383, channel 0..15) --------------------------
    void AssignRPN(int32_t number, int32_t channel, int32_t paramId, bool sendRpnByAction, bool nrpn);
    void UnassignRPN(int32_t number, int32_t channel, bool nrpn);
    /// DeclareCCExclusivity for an RPN or NRPN entry.
    void DeclareRPNExclusivity(int32_t number, int32_t channel, bool nrpn, bool nonExclusive);
    const RPNAssignment* FindRPN(int32_t number, int32_t channel) const;
    const RPNAssignment* FindNRPN(int32_t number, int32_t channel) const;
    /// 0 and 1 when absent.
    void GetRPNMinMax(int32_t number, int32_t channel, bool nrpn, float& min, float& max) const;
    void SetRPNMinMax(int32_t number, int32_t channel, bool nrpn, float min, float max);
    void SetRPNEditable(int32_t number, int32_t channel, bool nrpn, bool editable);
    bool IsRPNNonExclusive(int32_t number, int32_t channel, bool nrpn) const;
    void SetRPNNonExclusive(int32_t number, int32_t channel, bool nrpn, bool nonExclusive);

    /// Run on a list entry: its editable entries take the source's values for
    /// the same slots (how a user's controller file changes only the slots
    /// that the factory controller configuration lets it change).
    void MergeEditableFrom(const MidiAssignmentConfig& source);

    // ---- Tables ------------------------------------------------------------------
    const CCTable& GetCCTable() const { return mCC; }
    const RPNTable& GetRPNTable() const { return mRPN; }
    const RPNTable& GetNRPNTable() const { return mNRPN; }
    const ReverseTable& GetReverseTable() const { return mReverse; }
    /// The places where the parameter is assigned, in the order they were made.
    const std::vector<MidiReverseEntry>* FindReverseEntries(int32_t paramId) const;
    /// Reserves room before a file's entries are read.
    void Reserve(std::size_t cc, std::size_t rpn, std::size_t nrpn);

private:
    CCAssignment* FindCCMutable(int32_t controller, int32_t channel);
    RPNAssignment* FindRPNMutable(int32_t number, int32_t channel, bool nrpn);
    RPNTable& RpnTable(bool nrpn) { return nrpn ? mNRPN : mRPN; }
    const RPNTable& RpnTable(bool nrpn) const { return nrpn ? mNRPN : mRPN; }
    void AddReverse(int32_t paramId, const MidiReverseEntry& entry);
    void RemoveReverse(int32_t paramId, const MidiReverseEntry& entry);
    /// Step 2 of an assignment: the parameter leaves its other exclusive places.
    void TakeFromOtherPlaces(int32_t paramId, bool keepAll);

    std::string mName;
    CCTable mCC;
    RPNTable mRPN;
    RPNTable mNRPN;
    ReverseTable mReverse;
    bool mModified = false;
    bool mReadonly = true;
    bool mFactory = false;
};

} // namespace Quenmar::JuceQuenmarLib
