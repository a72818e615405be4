#include "Midi/MidiAssignmentConfig.h"

#include "encoding/Encoding.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kCCScale = 127.0f;
constexpr float kRpnScale = static_cast<float>(MidiAssignmentConfig::kRpnMax);
} // namespace

bool CCAssignment::operator==(const CCAssignment& other) const
{
    return mParamId == other.mParamId && mRelative == other.mRelative && mMin == other.mMin &&
           mMax == other.mMax && mTakeover == other.mTakeover && mIgnore == other.mIgnore &&
           mEditable == other.mEditable && mOnlyIfChanged == other.mOnlyIfChanged &&
           mNonExclusive == other.mNonExclusive;
}

int32_t MidiAssignmentConfig::EncodeRangeEnd(float fraction, int32_t scale)
{
    if (std::isnan(fraction))
        return 0;
    // std::lround rounds half away from zero; the range is held first so that
    // a value out of 0..1 cannot wrap when it is narrowed.
    const float held = std::clamp(fraction, 0.0f, 1.0f);
    return static_cast<int32_t>(std::lround(held * static_cast<float>(scale)));
}

std::string MidiAssignmentConfig::CutName(std::string_view name)
{
    // Names come from states and user files: bytes that are no UTF-8 are
    // replaced, and the cut falls between characters, so that the XML printer
    // never refuses a name and the configuration can always be saved.
    if (!IsValidUtf8(name))
        return std::string(Utf8Prefix(RepairUtf8(name), kMaxNameLength));
    return std::string(Utf8Prefix(name, kMaxNameLength));
}

void MidiAssignmentConfig::SetName(std::string_view name, bool factory)
{
    mName = CutName(name);
    mFactory = factory;
}

// ---- Control changes ----------------------------------------------------------

const CCAssignment* MidiAssignmentConfig::FindCC(int32_t controller, int32_t channel) const
{
    const auto it = mCC.find(SlotIndex(controller, channel));
    return it == mCC.end() ? nullptr : &it->second;
}

CCAssignment* MidiAssignmentConfig::FindCCMutable(int32_t controller, int32_t channel)
{
    const auto it = mCC.find(SlotIndex(controller, channel));
    return it == mCC.end() ? nullptr : &it.value();
}

MidiAssignmentInfo MidiAssignmentConfig::InfoOf(const CCAssignment* entry)
{
    MidiAssignmentInfo info;
    if (entry == nullptr)
        return info;
    info.mParamId = entry->mParamId;
    info.mFound = true;
    info.mMin = static_cast<float>(entry->mMin) / kCCScale;
    info.mMax = static_cast<float>(entry->mMax) / kCCScale;
    info.mTakeover = entry->mTakeover;
    info.mRelative = entry->mRelative;
    info.mIgnore = entry->mIgnore;
    info.mOnlyIfChanged = entry->mOnlyIfChanged;
    return info;
}

MidiAssignmentInfo MidiAssignmentConfig::GetAssignment(int32_t controller, int32_t channel) const
{
    return InfoOf(FindCC(controller, channel));
}

int32_t MidiAssignmentConfig::GetParamId(int32_t controller, int32_t channel) const
{
    const CCAssignment* entry = FindCC(controller, channel);
    return entry == nullptr ? -1 : entry->mParamId;
}

bool MidiAssignmentConfig::HasCCAssignment(int32_t controller, int32_t channel) const
{
    return FindCC(controller, channel) != nullptr;
}

float MidiAssignmentConfig::GetMin(int32_t controller, int32_t channel) const
{
    const CCAssignment* entry = FindCC(controller, channel);
    return entry == nullptr ? 0.0f : static_cast<float>(entry->mMin) / kCCScale;
}

float MidiAssignmentConfig::GetMax(int32_t controller, int32_t channel) const
{
    const CCAssignment* entry = FindCC(controller, channel);
    return entry == nullptr ? 1.0f : static_cast<float>(entry->mMax) / kCCScale;
}

bool MidiAssignmentConfig::IsRelative(int32_t controller, int32_t channel) const
{
    const CCAssignment* entry = FindCC(controller, channel);
    return entry != nullptr && entry->mRelative;
}

bool MidiAssignmentConfig::IsEditable(int32_t controller, int32_t channel) const
{
    const CCAssignment* entry = FindCC(controller, channel);
    return entry != nullptr && entry->mEditable;
}

bool MidiAssignmentConfig::IsNonExclusive(int32_t controller, int32_t channel) const
{
    const CCAssignment* entry = FindCC(controller, channel);
    return entry != nullptr && entry->mNonExclusive;
}

void MidiAssignmentConfig::SetMinMax(int32_t controller, int32_t channel, float min, float max)
{
    if (CCAssignment* entry = FindCCMutable(controller, channel))
    {
        entry->mMin = static_cast<uint8_t>(EncodeRangeEnd(min, 127));
        entry->mMax = static_cast<uint8_t>(EncodeRangeEnd(max, 127));
    }
}

void MidiAssignmentConfig::SetRelative(int32_t controller, int32_t channel, bool relative)
{
    if (CCAssignment* entry = FindCCMutable(controller, channel))
        entry->mRelative = relative;
}

void MidiAssignmentConfig::SetTakeoverMode(int32_t controller, int32_t channel, TakeoverMode mode)
{
    if (CCAssignment* entry = FindCCMutable(controller, channel))
        entry->mTakeover = mode;
}

void MidiAssignmentConfig::SetEditable(int32_t controller, int32_t channel, bool editable)
{
    if (CCAssignment* entry = FindCCMutable(controller, channel))
        entry->mEditable = editable;
}

void MidiAssignmentConfig::SetNonExclusive(int32_t controller, int32_t channel, bool nonExclusive)
{
    if (CCAssignment* entry = FindCCMutable(controller, channel))
        entry->mNonExclusive = nonExclusive;
}

void MidiAssignmentConfig::TakeFromOtherPlaces(int32_t paramId, bool keepAll)
{
    // -1 names no parameter: slots that a file declares without one do not
    // compete with each other.
    if (keepAll || paramId == -1)
        return;
    const std::vector<MidiReverseEntry>* entries = FindReverseEntries(paramId);
    if (entries == nullptr)
        return;
    // Unassigning edits the reverse list being walked: work on a copy.
    const std::vector<MidiReverseEntry> places = *entries;
    for (const MidiReverseEntry& place : places)
    {
        if (place.mNumber == -1)
            continue;
        if (place.mKind == MidiReverseEntry::kCC)
        {
            if (!IsNonExclusive(place.mNumber, place.mChannel))
                UnassignCC(place.mNumber, place.mChannel);
        }
        else
        {
            const bool nrpn = place.mKind == MidiReverseEntry::kNRPN;
            if (!IsRPNNonExclusive(place.mNumber, place.mChannel, nrpn))
                UnassignRPN(place.mNumber, place.mChannel, nrpn);
        }
    }
}

void MidiAssignmentConfig::AssignCC(int32_t controller, int32_t channel, int32_t paramId, bool ignore,
                                    bool onlyIfChanged)
{
    UnassignCC(controller, channel);
    // An ignore entry outlives UnassignCC with its parameter: the slot leaves
    // that parameter's places now, or a later assignment of that parameter
    // would clear the slot's new one.
    if (const CCAssignment* kept = FindCC(controller, channel); kept != nullptr && kept->mIgnore)
        RemoveReverse(kept->mParamId, {controller, channel, MidiReverseEntry::kCC});
    // An ignored slot never drives its parameter, so it takes it from no
    // other slot (as no slot takes it from an ignored one): otherwise what a
    // configuration holds would depend on the order its slots are read in.
    TakeFromOtherPlaces(paramId, ignore || IsNonExclusive(controller, channel));
    AddReverse(paramId, {controller, channel, MidiReverseEntry::kCC});
    CCAssignment& entry = mCC[SlotIndex(controller, channel)];
    entry.mParamId = paramId;
    entry.mRelative = false;
    entry.mMin = 0;
    entry.mMax = 127;
    entry.mIgnore = ignore;
    entry.mOnlyIfChanged = onlyIfChanged;
}

void MidiAssignmentConfig::UnassignCC(int32_t controller, int32_t channel)
{
    const auto it = mCC.find(SlotIndex(controller, channel));
    if (it == mCC.end() || it->second.mIgnore)
        return;
    const int32_t former = it->second.mParamId;
    if (it->second.mEditable || it->second.mNonExclusive)
        it.value().mParamId = -1;
    else
        mCC.erase(it);
    RemoveReverse(former, {controller, channel, MidiReverseEntry::kCC});
}

void MidiAssignmentConfig::DeclareCCExclusivity(int32_t controller, int32_t channel, bool nonExclusive)
{
    if (nonExclusive)
        mCC[SlotIndex(controller, channel)].mNonExclusive = true;
    else
        SetNonExclusive(controller, channel, false);
}

// ---- RPN and NRPN ----------------------------------------------------------------

RPNAssignment* MidiAssignmentConfig::FindRPNMutable(int32_t number, int32_t channel, bool nrpn)
{
    RPNTable& table = RpnTable(nrpn);
    const auto it = table.find(RpnIndex(number, channel));
    return it == table.end() ? nullptr : &it.value();
}

const RPNAssignment* MidiAssignmentConfig::FindRPN(int32_t number, int32_t channel) const
{
    const auto it = mRPN.find(RpnIndex(number, channel));
    return it == mRPN.end() ? nullptr : &it->second;
}

const RPNAssignment* MidiAssignmentConfig::FindNRPN(int32_t number, int32_t channel) const
{
    const auto it = mNRPN.find(RpnIndex(number, channel));
    return it == mNRPN.end() ? nullptr : &it->second;
}

void MidiAssignmentConfig::AssignRPN(int32_t number, int32_t channel, int32_t paramId, bool sendRpnByAction,
                                     bool nrpn)
{
    UnassignRPN(number, channel, nrpn);
    TakeFromOtherPlaces(paramId, IsRPNNonExclusive(number, channel, nrpn));
    AddReverse(paramId, {number, channel, nrpn ? MidiReverseEntry::kNRPN : MidiReverseEntry::kRPN});
    RPNAssignment& entry = RpnTable(nrpn)[RpnIndex(number, channel)];
    entry.mParamId = paramId;
    entry.mSendRpnByAction = sendRpnByAction;
}

void MidiAssignmentConfig::UnassignRPN(int32_t number, int32_t channel, bool nrpn)
{
    RPNTable& table = RpnTable(nrpn);
    const auto it = table.find(RpnIndex(number, channel));
    if (it == table.end())
        return;
    const int32_t former = it->second.mParamId;
    if (it->second.mEditable || it->second.mNonExclusive)
        it.value().mParamId = -1;
    else
        table.erase(it);
    RemoveReverse(former, {number, channel, nrpn ? MidiReverseEntry::kNRPN : MidiReverseEntry::kRPN});
}

void MidiAssignmentConfig::DeclareRPNExclusivity(int32_t number, int32_t channel, bool nrpn,
                                                 bool nonExclusive)
{
    if (nonExclusive)
        RpnTable(nrpn)[RpnIndex(number, channel)].mNonExclusive = true;
    else
        SetRPNNonExclusive(number, channel, nrpn, false);
}

void MidiAssignmentConfig::GetRPNMinMax(int32_t number, int32_t channel, bool nrpn, float& min,
                                        float& max) const
{
    const RPNAssignment* entry = nrpn ? FindNRPN(number, channel) : FindRPN(number, channel);
    min = entry == nullptr ? 0.0f : static_cast<float>(entry->mMin) / kRpnScale;
    max = entry == nullptr ? 1.0f : static_cast<float>(entry->mMax) / kRpnScale;
}

void MidiAssignmentConfig::SetRPNMinMax(int32_t number, int32_t channel, bool nrpn, float min, float max)
{
    if (RPNAssignment* entry = FindRPNMutable(number, channel, nrpn))
    {
        entry->mMin = static_cast<uint16_t>(EncodeRangeEnd(min, kRpnMax));
        entry->mMax = static_cast<uint16_t>(EncodeRangeEnd(max, kRpnMax));
    }
}

void MidiAssignmentConfig::SetRPNEditable(int32_t number, int32_t channel, bool nrpn, bool editable)
{
    if (RPNAssignment* entry = FindRPNMutable(number, channel, nrpn))
        entry->mEditable = editable;
}

bool MidiAssignmentConfig::IsRPNNonExclusive(int32_t number, int32_t channel, bool nrpn) const
{
    const RPNAssignment* entry = nrpn ? FindNRPN(number, channel) : FindRPN(number, channel);
    return entry != nullptr && entry->mNonExclusive;
}

void MidiAssignmentConfig::SetRPNNonExclusive(int32_t number, int32_t channel, bool nrpn, bool nonExclusive)
{
    if (RPNAssignment* entry = FindRPNMutable(number, channel, nrpn))
        entry->mNonExclusive = nonExclusive;
}

// ---- Merging and the reverse table ------------------------------------------------------

void MidiAssignmentConfig::MergeEditableFrom(const MidiAssignmentConfig& source)
{
    for (auto it = mCC.begin(); it != mCC.end(); ++it)
    {
        if (!it->second.mEditable)
            continue;
        const int32_t channel = it->first / kNbControllersPerChannel;
        const int32_t controller = it->first % kNbControllersPerChannel;
        const CCAssignment* from = source.FindCC(controller, channel);
        CCAssignment& entry = it.value();
        const int32_t former = entry.mParamId;
        entry.mParamId = from == nullptr ? -1 : from->mParamId;
        entry.mMin = from == nullptr ? 0 : from->mMin;
        entry.mMax = from == nullptr ? 127 : from->mMax;
        entry.mRelative = from != nullptr && from->mRelative;
        entry.mIgnore = from != nullptr && from->mIgnore;
        if (former != entry.mParamId)
        {
            // The reverse table follows the entry so that later assignments
            // and removals find the parameter in its new place.
            RemoveReverse(former, {controller, channel, MidiReverseEntry::kCC});
            AddReverse(entry.mParamId, {controller, channel, MidiReverseEntry::kCC});
        }
    }
    for (const bool nrpn : {false, true})
    {
        RPNTable& table = RpnTable(nrpn);
        for (auto it = table.begin(); it != table.end(); ++it)
        {
            if (!it->second.mEditable)
                continue;
            const int32_t channel = it->first / kNbRpnNumbers;
            const int32_t number = it->first % kNbRpnNumbers;
            const RPNAssignment* from =
                nrpn ? source.FindNRPN(number, channel) : source.FindRPN(number, channel);
            if (from == nullptr)
                continue;
            RPNAssignment& entry = it.value();
            const int32_t former = entry.mParamId;
            entry.mParamId = from->mParamId;
            entry.mMin = from->mMin;
            entry.mMax = from->mMax;
            if (former != entry.mParamId)
            {
                const MidiReverseEntry place{number, channel,
                                             nrpn ? MidiReverseEntry::kNRPN : MidiReverseEntry::kRPN};
                RemoveReverse(former, place);
                AddReverse(entry.mParamId, place);
            }
        }
    }
}

const std::vector<MidiReverseEntry>* MidiAssignmentConfig::FindReverseEntries(int32_t paramId) const
{
    const auto it = mReverse.find(paramId);
    return it == mReverse.end() ? nullptr : &it->second;
}

void MidiAssignmentConfig::Reserve(std::size_t cc, std::size_t rpn, std::size_t nrpn)
{
    mCC.reserve(mCC.size() + cc);
    mRPN.reserve(mRPN.size() + rpn);
    mNRPN.reserve(mNRPN.size() + nrpn);
}

void MidiAssignmentConfig::AddReverse(int32_t paramId, const MidiReverseEntry& entry)
{
    mReverse[paramId].push_back(entry);
}

void MidiAssignmentConfig::RemoveReverse(int32_t paramId, const MidiReverseEntry& entry)
{
    const auto it = mReverse.find(paramId);
    if (it == mReverse.end())
        return;
    std::vector<MidiReverseEntry>& places = it.value();
    const auto place = std::find_if(places.begin(), places.end(),
                                    [&](const MidiReverseEntry& candidate)
                                    {
                                        return candidate.mNumber == entry.mNumber &&
                                               candidate.mChannel == entry.mChannel &&
                                               candidate.mKind == entry.mKind;
                                    });
    if (place != places.end())
        places.erase(place);
    if (places.empty())
        mReverse.erase(it);
}

} // namespace Quenmar::JuceQuenmarLib
