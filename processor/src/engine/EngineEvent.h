#pragma once
// The one record through which the processor tells the engine every change.
// The processor fills the fields an event code needs and calls
// SynthEngine::Dispatch(record, code); the other fields keep what an earlier
// event left there. Modules receive the record through IModule::HandleEvent.

#include <cstdint>

namespace Quenmar::Processor
{

/// Event codes (codes without a name do nothing).
enum EngineEventCode : int32_t
{
    EV_NOTE = 0,
    EV_ENV1 = 1,
    EV_ENV2 = 2,
    EV_OSC_PITCH = 3,
    EV_OSC_MOD = 4,
    EV_FILTER_TUNE = 5,
    EV_FILTER_AUDIO = 6,
    EV_FILTER_FM = 7,
    EV_VP_LEVEL = 9,
    EV_VP_AM = 16,
    EV_VP_LINK = 17,
    EV_VCA = 18,
    EV_VOICE_MODE = 19,
    EV_SAMPLE_RATE = 20,
    EV_PORTAMENTO = 21,
    EV_BEND_RANGE = 22,
    EV_PITCH_WHEEL = 23,
    EV_MOD_WHEEL = 24,
    EV_PRESSURE = 25,
    EV_NOISE = 32,
    EV_DELAY = 33,
    EV_CHORUS = 34,
    EV_LFO = 35,
    EV_SEQ_STEP_VALUE = 36,
    EV_SEQ_SETTINGS = 37,
    EV_SEQ_STEP = 38,
    EV_SEQ_RESET = 39,
    EV_SEQ_RUN = 40,
    EV_SEQ_STEP_SWITCH = 41,
    EV_VOICE_COUNT = 48,
    EV_A440 = 49,
    EV_HOLD = 50,
    EV_ENV_FOLLOWER = 51,
    EV_SAMPLE_HOLD = 52,
    EV_RING_MOD = 53,
    EV_UNISON_SPREAD = 54,
    EV_DRIFT = 55,
    EV_MASTER = 56,
    EV_MIXER = 57,
    EV_START_ENVELOPES_ON = 64,
    EV_START_ENVELOPES_OFF = 65,
    EV_TRACKING = 66,
    EV_VP_LAG = 67,
    EV_VIBRATO_DEPTH = 68,
    EV_EXTERNAL_INPUT = 69,
    EV_REVERB = 70,
    EV_MANUAL_PORTAMENTO = 71,
};

constexpr int32_t kEngineEventCodeCount = 72;

/// Note kinds in mFlag of EV_NOTE.
constexpr int32_t kNoteKindOn = 3;
constexpr int32_t kNoteKindOff = 4;

struct EngineEvent
{
    float mSampleRate;
    int32_t mChannelCount;
    int32_t mFlag;
    int32_t mNote;
    int32_t mVelocity;
    float mTime1;
    float mTime2;
    float mTime3;
    float mLevel;
    int32_t mOscillator;
    int32_t mRange;
    float mWidth;
    float mRatio;
    float mFrequency;
    int32_t mSync;
    float mInvert;
    int32_t mVoiceCount;
    int32_t mVoiceMode;
    int32_t mLegato;
    int32_t mOption;
    int32_t mPortamentoOn;
    float mPortamentoTime;
    int32_t mFilterType;
    float mResonance;
    float mNotchRatio;
    float mCutoff;
    float mFilterExtra;
    float mBendRange;
    float mPitchWheel;
    float mModWheel;
    float mPressure;
    int32_t mChannel;
    float mValue;
    int32_t mFlag2;
    float mAmount[5];
    float mTimeLeft;
    float mTimeRight;
    float mFeedbackLeft;
    float mFeedbackRight;
    int32_t mTempoSync;
    float mTempo;
    int32_t mDivision;
    int32_t mDivisionRight;
    float mWet;
    float mChorusDepth;
    float mChorusRate;
    float mRate;
    float mLfoValue1;
    float mLfoDelay;
    float mLfoValue2;
    int32_t mStep;
    float mStepValue;
    int32_t mStepSwitch;
};

/// Rate factor of a tempo division: tempo/60 × n for n ≥ 0, tempo/60 / |n| for n < 0,
/// with 1/60 taken as the float 0.016666668.
inline float TempoFactor(float tempo, int32_t division)
{
    const float beatsPerSecond = tempo * 0.016666668f;
    if (division >= 0)
        return beatsPerSecond * static_cast<float>(division);
    return beatsPerSecond * (-1.0f / static_cast<float>(division));
}

} // namespace Quenmar::Processor
