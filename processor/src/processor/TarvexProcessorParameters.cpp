// Parameter staging: storing a value (stage 1), reading values back, data
// parameters, the patch rule, and the groups of controllers and commands.

#include "processor/TarvexProcessor.h"
#include "processor/SequencerFmSteps.h"

#include "params/InputSlots.h"
#include "params/ParameterIds.h"
#include "params/ParameterRows.h"
#include "params/ParameterSet.h"
#include "params/ValueTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace Quenmar::Processor
{

namespace
{
/// Position n runs n + 1 voices; 31 is the last that names a voice count.
constexpr float kMaxVoiceCountPosition = 31.0f;

/// The snapping windows of the sequencer's clock multipliers and their targets.
struct SnapWindow
{
    float mLow;
    float mHigh;
    float mTarget;
};
constexpr SnapWindow kSequencerFmWindows[] = {
    {0.16166666f, 0.17166667f, 1.0f / 6.0f},
    {0.25916f, 0.26916f, 0.26416f},
    {0.32833335f, 0.33833334f, kOneThird},
    {0.425827f, 0.435827f, 0.430827f},
    {0.495f, 0.505f, 0.5f},
    {0.6616667f, 0.6716667f, kTwoThirds},
};

/// The voice-count position of a host value: floor(v × 9 + 0.5), 0..9 for v in 0..1.
/// Values beyond (the raw 2.0 of a fresh processor gives 18) are kept up to the
/// position of 32 voices; negative values and values that are not numbers give 0,
/// so no value reaches the integer conversion out of range or asks for fewer than one voice.
float VoiceCountPosition(float v)
{
    const float position = v * 9.0f + 0.5f;
    if (!(position >= 0.0f))
        return 0.0f;
    return static_cast<float>(static_cast<int>(std::min(position, kMaxVoiceCountPosition)));
}

bool IsPatchInput(int32_t id)
{
    return GetParameterKind(id) == ParamKind::PatchInput;
}
} // namespace

float TarvexProcessor::RecordValue(int32_t id) const
{
    const int32_t offset = PatchFieldOffset(id);
    if (offset < 0)
        return 0.0f;
    float value;
    std::memcpy(&value, mPatchRecord + offset, sizeof(value));
    return value;
}

void TarvexProcessor::StoreRecordValue(int32_t id, float value)
{
    const int32_t offset = PatchFieldOffset(id);
    if (offset >= 0)
        std::memcpy(mPatchRecord + offset, &value, sizeof(value));
}

bool TarvexProcessor::SetParameter(int32_t id, float value)
{
    if (id < 0 || id >= kParameterCount)
        return true;
    StageValue(id, value);
    ApplyGroup(id, value);
    return true;
}

void TarvexProcessor::StageValue(int32_t id, float v)
{
    if (id == NBR_VOICES)
    {
        mRawVoiceCount = v;
        StoreRecordValue(NBR_VOICES, VoiceCountPosition(v));
        return;
    }
    if (id > OSC3_INVERT_SAW)
        return;
    float s = v;
    if (IsPatchInput(id))
        s = std::isfinite(v) ? v * 64.0f - 2.0f : -2.0f;

    if (id == AMOUNT_FM1_FILTER)
    {
        if (RecordValue(IN_FM1_FILTER) == -1.0f)
        {
            const float mapped = Map(ValueTable::Amount, s);
            if (mapped > 0.11f && mapped < 0.112f)
                s = InverseMap(0.11111f);
        }
        StoreRecordValue(id, s);
        return;
    }
    if (id == AMOUNT_FM_SEQUENCEUR)
    {
        mRawSequencerFm = s;
        float position = s;
        const float mapped = Map(ValueTable::Amount, s);
        if (RecordValue(SYNCHRO_SEQUENCEUR) >= 0.5f)
        {
            const SyncedFmStep& step = FindSyncedFmStep(mapped);
            position = step.mMapped == 0.0f ? 0.0f : InverseMap(step.mMapped);
        }
        else if (s >= 0.0f && s < 1.0f)
        {
            for (const SnapWindow& window : kSequencerFmWindows)
                if (mapped > window.mLow && mapped < window.mHigh)
                    position = InverseMap(window.mTarget);
        }
        StoreRecordValue(id, position);
        return;
    }
    if ((id >= COURBE1_TRACKING && id <= COURBE4_TRACKING) ||
        (id >= CAN_CLOSE_TRACKING && id <= LED_EXTERNAL))
        return;
    StoreRecordValue(id, s);
}

bool TarvexProcessor::GetParameter(int32_t id, float* value)
{
    if (value == nullptr)
        return true;
    float result = 0.0f;
    if (id == AMOUNT_FM_SEQUENCEUR)
        result = mRawSequencerFm;
    else if (id == NBR_VOICES)
        result = mRawVoiceCount;
    else if (id == AFTERTOUCH_CONTROL)
        result = mEvent.mPressure;
    else if (id == HOLD_CONTROL)
        result = mRawHold;
    else if (id == ALL_NOTES_OFF)
        result = mRawAllNotesOff;
    else if (id == CAN_CLOSE_TRACKING)
        result = 0.0f;
    else if (id >= SEQ_LED1 && id <= SEQ_LED16)
    {
        const int k = id - CAN_CLOSE_TRACKING;
        const int step = mEngine.GetSequencerStep();
        const bool lit = step == k - 1 || (!mEngine.IsSequencerSixteenSteps() && step == k - 9);
        result = lit ? 1.0f : 0.0f;
    }
    else if (id == SEQ_LED_CLOCK)
        result = static_cast<float>(mEngine.TakeSequencerTick());
    else if (id == LED_EXTERNAL)
        result = static_cast<float>(mEngine.TakeExternalIndicator());
    else if (id >= TRACKING_POS1 && id <= TRACKING_POS4)
        result = mEngine.GetTrackingPosition(id - TRACKING_POS1);
    else if (id >= TRACKING_ACTIVE1 && id <= TRACKING_ACTIVE4)
        result = static_cast<float>(mEngine.IsTrackingActive(id - TRACKING_ACTIVE1));
    else if (id >= 0 && id <= OSC3_INVERT_SAW)
    {
        result = RecordValue(id);
        if (IsPatchInput(id))
            result = result * 0.015625f + 0.03125f;
    }
    *value = result;
    return true;
}

// ------------------------------------------------------ data parameters

bool TarvexProcessor::GetParameterData(int32_t id, void* data, uint32_t* size)
{
    if (size == nullptr)
        return false;
    if (id >= COURBE1_TRACKING && id <= COURBE4_TRACKING)
    {
        // The caller says how much room it has; a block that does not fit is refused.
        if (data == nullptr || *size < kPatchCurveBytes)
        {
            *size = kPatchCurveBytes;
            return false;
        }
        std::memcpy(data, CurveData(id - COURBE1_TRACKING), kPatchCurveBytes);
        *size = kPatchCurveBytes;
        return true;
    }
    *size = 0;
    return id == TOOLTIP_TEXT;
}

bool TarvexProcessor::SetParameterData(int32_t id, const void* data, uint32_t* size)
{
    const bool curve = id >= COURBE1_TRACKING && id <= COURBE4_TRACKING;
    if (!curve && id != TOOLTIP_TEXT)
        return false;
    const float required = curve ? 4.0f * kPatchCurvePoints : 4.0f * 64.0f;
    const uint32_t given = size != nullptr ? *size : 0;
    if (static_cast<float>(given) != required || data == nullptr)
    {
        // Written to the log by the next set-up call, never from here.
        mRefusedData.store((static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) | given,
                           std::memory_order_relaxed);
        mRefusedDataCount.fetch_add(1, std::memory_order_release);
        return false;
    }
    if (curve)
    {
        float* points = CurveData(id - COURBE1_TRACKING);
        std::memcpy(points, data, kPatchCurveBytes);
        for (int i = 0; i < kPatchCurvePoints; ++i)
            if (!std::isfinite(points[i]))
                points[i] = 0.0f;
        mEngine.SetTrackingCurve(id - COURBE1_TRACKING, points);
    }
    SetParameter(id, 1.0f);
    return true;
}

// ---------------------------------------------------------- patch rule

void TarvexProcessor::PatchInput(float source, float amount, int slot)
{
    const float bounded = std::isfinite(source) ? std::clamp(source, -1.0e6f, 1.0e6f) : -2.0f;
    const int d = static_cast<int>(bounded);
    const int current = mEngine.GetSlotSource(slot);
    if (d >= 0)
    {
        if (amount == 0.0f)
        {
            if (current >= 0)
                mEngine.Disconnect(slot);
        }
        else if (d != current)
        {
            mEngine.Disconnect(slot);
            mEngine.Connect(d, slot);
        }
        return;
    }
    if (d == -2 || amount == 0.0f || std::isnan(amount))
    {
        if (current >= 0)
            mEngine.Disconnect(slot);
        return;
    }
    const int normalled = mNormalled[slot];
    if (current == normalled)
        return;
    mEngine.Disconnect(slot);
    if (normalled >= 0)
        mEngine.Connect(normalled, slot);
}

void TarvexProcessor::PatchInputParameter(int32_t inputId, int32_t amountId, int slot)
{
    PatchInput(RecordValue(inputId), amountId >= 0 ? RecordValue(amountId) : 1.0f, slot);
}

// --------------------------------------------------------------- stage 2

void TarvexProcessor::ApplyGroup(int32_t id, float v)
{
    // The group and unit of each id come from the parameter table.
    const ParameterRow& row = kParameterRows[id];
    const int unit = row.mUnit;
    switch (row.mGroup)
    {
    case ParamGroup::None:
        // ON_DELAY, the indicators and TOOLTIP_TEXT belong to no group.
        return;
    case ParamGroup::OscillatorPitch:
        return ApplyOscillatorPitch(unit);
    case ParamGroup::OscillatorModulation:
        return ApplyOscillatorModulation(unit);
    case ParamGroup::Filter:
        return ApplyFilter();
    case ParamGroup::Envelope1:
        return ApplyEnvelope1();
    case ParamGroup::Envelope2:
        return ApplyEnvelope2();
    case ParamGroup::Amplifier:
        return ApplyAmplifier();
    case ParamGroup::Mixer:
        return ApplyMixer();
    case ParamGroup::SequencerStepValue:
        mEvent.mStep = unit;
        mEvent.mStepValue = 2.0f * v - 1.0f;
        mEvent.mFlag = mPresetLoading ? 1 : 0;
        return Post(EV_SEQ_STEP_VALUE);
    case ParamGroup::SequencerStepSwitch:
        mEvent.mStep = unit;
        mEvent.mStepSwitch = v < kOneThird ? 2 : (v < kTwoThirds ? 1 : 0);
        return Post(EV_SEQ_STEP_SWITCH);
    case ParamGroup::PatchInput:
        return PatchInputParameter(id, -1, unit);
    case ParamGroup::Tracking:
        return ApplyTracking(unit);
    case ParamGroup::TrackingCurve:
        return mEngine.SetTrackingCurve(unit, CurveData(unit));
    case ParamGroup::EnvelopeStart:
        return Post(v > 0.5f ? EV_START_ENVELOPES_ON : EV_START_ENVELOPES_OFF);
    case ParamGroup::EnvelopeTriggers:
        return ApplyEnvelopeTriggers();
    case ParamGroup::Reverb:
        return ApplyReverb();
    case ParamGroup::EnvelopeFollower:
        return ApplyEnvelopeFollower();
    case ParamGroup::RingModulator:
        return ApplyRingModulator();
    case ParamGroup::Noise:
        return ApplyNoise();
    case ParamGroup::SampleHold:
        return ApplySampleHold();
    case ParamGroup::SwitchInputs:
        return ApplySwitchInputs();
    case ParamGroup::VoltageProcessor:
        return ApplyVoltageProcessor(unit);
    case ParamGroup::Lfo:
        return ApplyLfo();
    case ParamGroup::Effects:
        return ApplyEffects();
    case ParamGroup::SequencerButtons:
        return ApplySequencerButtons();
    case ParamGroup::SequencerSettings:
        return ApplySequencerSettings();
    case ParamGroup::Portamento:
        return ApplyPortamento();
    case ParamGroup::ManualPortamento:
        mEvent.mFlag = v >= 0.5f ? 1 : 0;
        return Post(EV_MANUAL_PORTAMENTO);
    case ParamGroup::ExternalInput:
        mEvent.mAmount[0] = Map(ValueTable::Amount, v);
        return Post(EV_EXTERNAL_INPUT);
    case ParamGroup::PitchWheel:
        mEvent.mPitchWheel = 2.0f * v - 1.0f;
        return Post(EV_PITCH_WHEEL);
    case ParamGroup::ModulationWheel:
        mEvent.mModWheel = v;
        return Post(EV_MOD_WHEEL);
    case ParamGroup::Master:
        return ApplyMaster();
    case ParamGroup::A440:
        mEvent.mFlag = v >= 0.5f ? 1 : 0;
        return Post(EV_A440);
    case ParamGroup::BendRange:
        mEvent.mBendRange = v;
        return Post(EV_BEND_RANGE);
    case ParamGroup::KeyboardHold:
        mEvent.mFlag = v < 0.5f ? 1 : 0;
        return Post(EV_HOLD);
    case ParamGroup::VoiceMode:
        return ApplyVoiceMode(true);
    case ParamGroup::VoiceDetune:
        return ApplyVoiceMode(false);
    case ParamGroup::VoiceCount:
        return ApplyVoiceCount();
    case ParamGroup::Aftertouch:
        mEvent.mPressure = v;
        mEvent.mNote = -1;
        return Post(EV_PRESSURE);
    case ParamGroup::HoldControl:
        mRawHold = v;
        mEvent.mFlag = v > 0.5f ? 1 : 0;
        mEvent.mPressure = v;
        return Post(EV_HOLD);
    case ParamGroup::AllNotesOff:
        mRawAllNotesOff = v;
        return AllNotesOff();
    case ParamGroup::PresetLoading:
        if (v == 1.0f)
        {
            mPresetLoading = true;
            AllNotesOff();
        }
        else
        {
            mPresetLoading = false;
            // The preset's settings apply from the next block, without a glide.
            mEngine.RequestSettle();
            SetParameter(RESET_SEQUENCEUR, 1.0f);
            SetParameter(RESET_SEQUENCEUR, 0.0f);
        }
        return;
    case ParamGroup::TooltipUpdate:
        // A value that is no id shows nothing rather than reaching the integer conversion.
        if (std::isfinite(v) && v > -1.0f && v < static_cast<float>(kParameterCount))
            UpdateTooltip(static_cast<int32_t>(v));
        return;
    }
}

} // namespace Quenmar::Processor
