// Construction, processing, MIDI, output changes and the state chunk.

#include "processor/TarvexProcessor.h"

#include "engine/EngineLog.h"
#include "params/InputSlots.h"
#include "params/ParameterIds.h"
#include "params/ParameterSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quenmar::Processor
{

namespace
{
Info_V6* MakeInfoRecord()
{
    return new Info_V6(9);
}

constexpr int32_t kTempoSyncedParameters[] = {SYNCHRO_DELAY,       SYNCHRO_LFO,        SYNCHRO_SEQUENCEUR,
                                              SYNCHRO_SAMPLE_HOLD, SYNCHRO_1_TRACKING, SYNCHRO_2_TRACKING,
                                              SYNCHRO_3_TRACKING,  SYNCHRO_4_TRACKING};

// Short MIDI words: status byte lowest, then the two data bytes.
constexpr uint32_t kMidiByteMask = 0xFFu;
constexpr int32_t kMidiDataMask = 0x7F;
constexpr uint32_t kMidiChannelMask = 0x0Fu;
constexpr uint32_t kMidiKindMask = 0xF0u;
constexpr uint32_t kMidiNoteOff = 0x80u;
constexpr uint32_t kMidiNoteOn = 0x90u;
constexpr uint32_t kMidiPolyPressure = 0xA0u;
constexpr uint32_t kMidiClock = 0xF8u;

} // namespace

TarvexProcessor::TarvexProcessor() : ILegacyProcessor(MakeInfoRecord())
{
    EngineLog::AddUser();
    mOutputDataFlag = false;
    mOutputEventCount = 0;
    static_cast<Info_V6*>(mInfoRecord)->mSampleRateHigh = 96000.0f;
    // A fresh record holds no stale memory, so GetState before any patch is deterministic.
    std::memset(mPatchRecord, 0, sizeof(mPatchRecord));
    std::memset(&mEvent, 0, sizeof(mEvent));

    mRawVoiceCount = 2.0f;
    mRawSequencerFm = 0.0f;
    mRawAllNotesOff = 0.0f;
    mRawHold = 0.0f;
    mPresetLoading = false;
    mSequencerRunSwitch = false;
    mReady = false;
    for (OutputParameterChange& change : mOutputChanges)
        change = OutputParameterChange{-1, 0, 0.0f};
    mOutputData = OutputDataBlock{-1, 0, nullptr};
    mLastTrappe = -1.0f;
    mLastCanClose = -1.0f;
    mNormalled = NormalledSources();

    mSampleRate = 44100.0f;
    mEvent.mChannelCount = 2;
    mEngine.Build(mEvent);
    mEvent.mSampleRate = 44100.0f;
    Post(EV_SAMPLE_RATE);

    mReady = true;
    mHostTempo = 120.0;
    mInProcess = 0;
}

TarvexProcessor::~TarvexProcessor()
{
    FlushReports();
    mEngine.Release();
    EngineLog::ReleaseUser();
}

int32_t TarvexProcessor::GetParameterCount()
{
    return kParameterCount;
}

bool TarvexProcessor::Initialize(IProcessorHandler* handler)
{
    const bool result = ILegacyProcessor::Initialize(handler);
    FlushReports();
    return result;
}

bool TarvexProcessor::SetSampleRate(const float* rate)
{
    const float requested = rate != nullptr ? *rate : 0.0f;
    mEvent.mSampleRate = requested;
    if (requested == 0.0f || std::isnan(requested))
    {
        EngineLog::Warning(
            "You're trying to set sample rate to 0, which is not supported. We automatically force "
            "sample rate to 44100");
        mEvent.mSampleRate = 44100.0f;
    }
    Post(EV_SAMPLE_RATE);
    FlushReports();
    return true;
}

bool TarvexProcessor::GetParameterName(uint32_t index, char* name)
{
    if (index >= static_cast<uint32_t>(GetParameterCount()) || name == nullptr)
        return false;
    const char* text = GetParameterNameText(static_cast<int32_t>(index));
    std::memcpy(name, text, std::strlen(text) + 1);
    return true;
}

bool TarvexProcessor::GetParameterInfo(uint32_t index, uint32_t* id, char* name)
{
    if (index >= static_cast<uint32_t>(GetParameterCount()) || id == nullptr)
        return false;
    *id = index;
    return GetParameterName(index, name);
}

// ------------------------------------------------------------ processing

bool TarvexProcessor::ProcessBlock(HostProcessData* data)
{
    if (data == nullptr)
        return false;
    // This engine takes its input from the auxiliary input set.
    Process(data->mAuxInputs, data->mOutputs, static_cast<int32_t>(data->mFrameCount), &data->mTimingV3);
    return true;
}

void TarvexProcessor::Process(float** inputs, float** outputs, int32_t frames, const TimingInfo* timing)
{
    if (mInProcess != 0)
        ResetEngine();
    mInProcess = 1;
    const int32_t count = std::max(frames, 0);
    if (outputs != nullptr)
    {
        for (int channel = 0; channel < 2; ++channel)
            if (outputs[channel] != nullptr)
                std::fill(outputs[channel], outputs[channel] + count, 0.0f);
    }
    if (mReady && !mPresetLoading)
    {
        UpdateTempoIfChanged(timing);
        RenderBlocks(inputs, outputs, count);
    }
    mInProcess = 0;
}

void TarvexProcessor::UpdateTempoIfChanged(const TimingInfo* timing)
{
    if (timing == nullptr || std::isnan(timing->mTempo))
        return;
    const double tempo = timing->mTempo;
    if (tempo == mHostTempo)
        return;
    mHostTempo = std::clamp(tempo, 1.0, 350.0);
    for (const int32_t id : kTempoSyncedParameters)
        SetParameter(id, RecordValue(id));
}

void TarvexProcessor::RenderBlocks(float** inputs, float** outputs, int32_t frames)
{
    // The engine renders whole blocks of its own into its own buffers; the host
    // gets what fits, so a short host buffer is never written (or read) past its end.
    const float* input = inputs != nullptr ? inputs[0] : nullptr;
    float* left = outputs != nullptr ? outputs[0] : nullptr;
    float* right = outputs != nullptr ? outputs[1] : nullptr;
    for (int32_t done = 0; done < frames; done += kEngineBlockLength)
    {
        const int32_t piece = std::min<int32_t>(kEngineBlockLength, frames - done);
        const float* blockInput = nullptr;
        if (input != nullptr)
        {
            std::memcpy(mInputBlock, input + done, sizeof(float) * static_cast<size_t>(piece));
            std::fill(mInputBlock + piece, mInputBlock + kEngineBlockLength, 0.0f);
            blockInput = mInputBlock;
        }
        mEngine.Render(blockInput, nullptr, mLeftBlock, mRightBlock);
        if (mEngine.TakeRepairRequest())
            RepairEngine();
        if (left != nullptr)
            std::memcpy(left + done, mLeftBlock, sizeof(float) * static_cast<size_t>(piece));
        if (right != nullptr)
            std::memcpy(right + done, mRightBlock, sizeof(float) * static_cast<size_t>(piece));
    }
}

// ------------------------------------------------------------------ MIDI

bool TarvexProcessor::HandleShortMidi(const uint32_t* word)
{
    if (word == nullptr)
        return true;
    uint32_t status = *word & kMidiByteMask;
    const int32_t data1 = static_cast<int32_t>((*word >> 8) & kMidiByteMask);
    const int32_t data2 = static_cast<int32_t>((*word >> 16) & kMidiByteMask);
    // A note-on of velocity 0 is a note-off.
    if ((status & kMidiKindMask) == kMidiNoteOn && data2 == 0)
        status = kMidiNoteOff | (status & kMidiChannelMask);
    if (status == kMidiClock)
        return true;
    const int32_t channel = static_cast<int32_t>(status & kMidiChannelMask);
    switch (status & kMidiKindMask)
    {
    case kMidiNoteOn:
        NoteOn(data1 & kMidiDataMask, data2 & kMidiDataMask, channel, 1);
        break;
    case kMidiNoteOff:
        NoteOn(data1 & kMidiDataMask, 0, channel, 1);
        break;
    case kMidiPolyPressure:
        PolyPressure(data1 & kMidiDataMask, data2, channel, 1);
        break;
    default:
        break;
    }
    return true;
}

void TarvexProcessor::NoteOn(int32_t note, int32_t velocity, int32_t, int32_t)
{
    mEvent.mNote = note;
    mEvent.mVelocity = velocity;
    mEvent.mFlag = velocity != 0 ? kNoteKindOn : kNoteKindOff;
    Post(EV_NOTE);
}

void TarvexProcessor::PolyPressure(int32_t note, int32_t pressure, int32_t, int32_t)
{
    mEvent.mNote = note;
    mEvent.mPressure = static_cast<float>(pressure) * 0.007874016f;
    Post(EV_PRESSURE);
}

bool TarvexProcessor::Reset()
{
    RestoreEngine();
    return ILegacyProcessor::Reset();
}

void TarvexProcessor::AllNotesOff()
{
    ResetEngine();
}

void TarvexProcessor::RestoreEngine()
{
    // The engine as the constructor leaves it, then at the current rate: what
    // follows behaves exactly as it would on a new instance.
    const float rate = mEngine.GetSampleRate();
    mEngine.Restore();
    mEvent.mSampleRate = kEngineDefaultSampleRate;
    Post(EV_SAMPLE_RATE);
    mEvent.mSampleRate = rate;
    Post(EV_SAMPLE_RATE);
}

void TarvexProcessor::RepairEngine()
{
    RestoreEngine();
    ResetEngine();
    ReapplyAllParameters();
}

void TarvexProcessor::ResetEngine()
{
    std::memset(&mEvent, 0, sizeof(mEvent));
    mEvent.mFlag = kNoteKindOff;
    mEvent.mNote = -1;
    Post(EV_NOTE);
    mEngine.Reset();
}

// --------------------------------------------------------------- outputs

bool TarvexProcessor::GetOutputParameterChanges(OutputParameterChange** list, int32_t* count)
{
    int32_t added = 0;
    const float trappe = RecordValue(TRAPPE_EFFETS);
    if (trappe != mLastTrappe)
        mOutputChanges[added++] = OutputParameterChange{TRAPPE_EFFETS, 0, trappe};

    // Asked after every engine block; the patching changes far more rarely.
    const uint32_t generation = mEngine.GetPatchingGeneration();
    if (!mClosableKnown || generation != mClosableGeneration)
    {
        bool closable = true;
        for (int slot = 55; slot <= 58 && closable; ++slot)
            closable = mEngine.GetSlotSource(slot) < 0;
        for (int slot = 0; slot < kInputSlotCount && closable; ++slot)
        {
            const int source = mEngine.GetSlotSource(slot);
            closable = source < 35 || source > 38;
        }
        mClosable = closable;
        mClosableKnown = true;
        mClosableGeneration = generation;
    }
    const float canClose = mClosable ? 1.0f : 0.0f;
    if (canClose != mLastCanClose)
        mOutputChanges[added++] = OutputParameterChange{CAN_CLOSE_TRACKING, 0, canClose};

    mLastTrappe = trappe;
    mLastCanClose = canClose;
    if (list != nullptr)
        *list = mOutputChanges;
    if (count != nullptr)
        *count = added;
    return true;
}

bool TarvexProcessor::GetOutputData(OutputDataBlock** list, int32_t* count)
{
    mOutputData = OutputDataBlock{TOOLTIP_TEXT, kTooltipCapacity, mTooltipText};
    if (!mOutputDataFlag || list == nullptr || count == nullptr)
        return false;
    mOutputDataFlag = false;
    *list = &mOutputData;
    *count = 1;
    return true;
}

// ----------------------------------------------------------- state chunk

void TarvexProcessor::LoadDefaultPatch()
{
    WriteDefaultPatch(mPatchRecord);
}

void TarvexProcessor::GetPatchRecord(void** record, size_t* size)
{
    if (record != nullptr)
        *record = mPatchRecord;
    if (size != nullptr)
        *size = kPatchRecordSize;
}

bool TarvexProcessor::GetState(void* data, size_t* size)
{
    FlushReports();
    if (size == nullptr)
        return false;
    if (*size == 0)
    {
        *size = kPatchRecordSize;
        return true;
    }
    if (*size != kPatchRecordSize || data == nullptr)
    {
        *size = kPatchRecordSize;
        return false;
    }
    void* record = nullptr;
    size_t recordSize = 0;
    GetPatchRecord(&record, &recordSize);
    std::memcpy(data, record, recordSize);
    return true;
}

bool TarvexProcessor::SetState(const void* data, size_t size)
{
    FlushReports();
    // Nothing of what played before (voices, effect lines, smoothed values,
    // a state that stopped being finite) outlives a state load.
    RestoreEngine();
    AllNotesOff();
    LoadDefaultPatch();
    const size_t count = data != nullptr ? std::min(size, kPatchRecordSize) : 0;
    if (count > 0)
        std::memcpy(mPatchRecord, data, count);

    // A chunk is outside input: a field that is not a number, or a patch input
    // that names no source, falls back to the default patch's value, and curve
    // points that are not numbers become 0, so nothing can steer the engine
    // outside its tables.
    uint8_t defaults[kPatchRecordSize];
    WriteDefaultPatch(defaults);
    for (int32_t id = 0; id < kParameterCount; ++id)
    {
        const int32_t offset = PatchFieldOffset(id);
        if (offset < 0)
            continue;
        float value;
        std::memcpy(&value, mPatchRecord + offset, sizeof(value));
        bool valid = std::isfinite(value);
        if (valid && GetParameterKind(id) == ParamKind::PatchInput)
            valid =
                value >= -2.0f && value <= static_cast<float>(kSourceCount - 1) && value == std::trunc(value);
        if (!valid)
            std::memcpy(mPatchRecord + offset, defaults + offset, sizeof(value));
    }
    for (int curve = 0; curve < 4; ++curve)
    {
        float* points = CurveData(curve);
        for (int i = 0; i < kPatchCurvePoints; ++i)
            if (!std::isfinite(points[i]))
                points[i] = 0.0f;
    }

    ReapplyAllParameters();
    return true;
}

void TarvexProcessor::ReapplyAllParameters()
{
    for (int32_t id = 0; id <= HOLD_CONTROL; ++id)
    {
        float value = 0.0f;
        GetParameter(id, &value);
        SetParameter(id, value);
    }
}

float* TarvexProcessor::CurveData(int curve)
{
    return reinterpret_cast<float*>(mPatchRecord + kPatchCurvesOffset +
                                    kPatchCurveBytes * static_cast<size_t>(curve));
}

void TarvexProcessor::FlushReports()
{
    const int dropped = mEngine.GetDroppedNoteCount();
    if (dropped != mReportedDroppedNotes)
    {
        EngineLog::ErrorWithNumber("Note ring full: notes dropped since the last report: ",
                                   dropped - mReportedDroppedNotes);
        mReportedDroppedNotes = dropped;
    }
    const int nonFinite = mEngine.GetNonFiniteBlockCount();
    if (nonFinite != mReportedNonFiniteBlocks)
    {
        EngineLog::ErrorWithNumber(
            "Output not finite: blocks silenced and engine restored since the last report: ",
            nonFinite - mReportedNonFiniteBlocks);
        mReportedNonFiniteBlocks = nonFinite;
    }
    if (mRefusedDataCount.exchange(0, std::memory_order_acquire) > 0)
    {
        const uint64_t refused = mRefusedData.load(std::memory_order_relaxed);
        EngineLog::ParameterSizeError(static_cast<int32_t>(refused >> 32), static_cast<uint32_t>(refused));
    }
}

} // namespace Quenmar::Processor
