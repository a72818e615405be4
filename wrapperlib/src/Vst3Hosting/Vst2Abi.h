#pragma once

// The VST2 binary interface as this adapter uses it: the AEffect record and the
// event records come from Debian's fst header; the opcode numbers, flag bits and
// the records that header leaves out are declared here with their ABI values.

#include <pluginterfaces/fst/fst.h>

#include <cstdint>

namespace Quenmar::Vst2
{

using ::AEffect;
using ::ERect;
using ::VstEvent;
using ::VstEvents;
using ::VstIntPtr;
using ::VstMidiEvent;
using ::VstMidiSysexEvent;
using ::VstPinProperties;
using ::VstSpeakerArrangement;
using ::VstSpeakerProperties;
using ::VstTimeInfo;
using HostCallback = ::audioMasterCallback;

/// Dispatcher opcodes (effect side).
enum EffectOpcode : int32_t
{
    kEffOpen = 0,
    kEffClose = 1,
    kEffSetProgram = 2,
    kEffGetProgram = 3,
    kEffSetProgramName = 4,
    kEffGetProgramName = 5,
    kEffGetParamLabel = 6,
    kEffGetParamDisplay = 7,
    kEffGetParamName = 8,
    kEffSetSampleRate = 10,
    kEffSetBlockSize = 11,
    kEffMainsChanged = 12,
    kEffEditGetRect = 13,
    kEffEditOpen = 14,
    kEffEditClose = 15,
    kEffEditIdle = 19,
    kEffGetChunk = 23,
    kEffSetChunk = 24,
    kEffProcessEvents = 25,
    kEffCanBeAutomated = 26,
    kEffString2Parameter = 27,
    kEffGetProgramNameIndexed = 29,
    kEffGetInputProperties = 33,
    kEffGetOutputProperties = 34,
    kEffGetPlugCategory = 35,
    kEffSetSpeakerArrangement = 42,
    kEffSetBypass = 44,
    kEffGetEffectName = 45,
    kEffGetVendorString = 47,
    kEffGetProductString = 48,
    kEffGetVendorVersion = 49,
    kEffVendorSpecific = 50,
    kEffCanDo = 51,
    kEffGetTailSize = 52,
    kEffIdle = 53,
    kEffGetParameterProperties = 56,
    kEffGetVstVersion = 58,
    kEffEditKeyDown = 59,
    kEffEditKeyUp = 60,
    kEffSetEditKnobMode = 61,
    kEffGetMidiProgramName = 62,
    kEffGetCurrentMidiProgram = 63,
    kEffGetMidiProgramCategory = 64,
    kEffHasMidiProgramsChanged = 65,
    kEffGetMidiKeyName = 66,
    kEffGetSpeakerArrangement = 69,
    kEffStartProcess = 71,
    kEffStopProcess = 72,
    kEffSetProcessPrecision = 77,
    kEffGetNumMidiInputChannels = 78,
    kEffGetNumMidiOutputChannels = 79,
};

/// Host callback opcodes.
enum HostOpcode : int32_t
{
    kAudioMasterAutomate = 0,
    kAudioMasterVersion = 1,
    kAudioMasterWantMidi = 6,
    kAudioMasterGetTime = 7,
    kAudioMasterProcessEvents = 8,
    kAudioMasterIOChanged = 13,
    kAudioMasterSizeWindow = 15,
    kAudioMasterGetSampleRate = 16,
    kAudioMasterGetBlockSize = 17,
    kAudioMasterGetCurrentProcessLevel = 23,
    kAudioMasterGetVendorString = 32,
    kAudioMasterGetProductString = 33,
    kAudioMasterVendorSpecific = 35,
    kAudioMasterCanDo = 37,
    kAudioMasterUpdateDisplay = 42,
    kAudioMasterBeginEdit = 43,
    kAudioMasterEndEdit = 44,
};

/// AEffect flag bits.
enum EffectFlag : int32_t
{
    kFlagHasEditor = 1 << 0,
    kFlagCanReplacing = 1 << 4,
    kFlagProgramChunks = 1 << 5,
    kFlagIsSynth = 1 << 8,
    kFlagNoSoundInStop = 1 << 9,
    kFlagCanDoubleReplacing = 1 << 12,
};

/// The nominal sizes of the host buffers that opcodes fill (terminating zero included).
constexpr int32_t kMaxProgNameLen = 24;
constexpr int32_t kMaxParamStrLen = 8;
constexpr int32_t kMaxVendorStrLen = 64;
constexpr int32_t kMaxProductStrLen = 64;
constexpr int32_t kMaxEffectNameLen = 32;
constexpr int32_t kMaxLabelLen = 64;
constexpr int32_t kMaxShortLabelLen = 8;

constexpr int32_t kVst2Version = 2400;
constexpr int32_t kEffectMagic = 0x56737450;
constexpr int32_t kProcessLevelRealtime = 2;
constexpr int32_t kProcessLevelOffline = 4;
constexpr int32_t kMidiType = 1;
constexpr int32_t kSysExType = 6;
constexpr int32_t kEventIsRealtime = 1;

/// Time information validity bits (VstTimeInfo::flags).
enum TimeInfoFlag : int32_t
{
    kTimeNanosValid = 1 << 8,
    kTimePpqPosValid = 1 << 9,
    kTimeTempoValid = 1 << 10,
    kTimeBarsValid = 1 << 11,
    kTimeCyclePosValid = 1 << 12,
    kTimeSigValid = 1 << 13,
    kTimeSmpteValid = 1 << 14,
    kTimeClockValid = 1 << 15,
};

/// SMPTE frame-rate codes of VstTimeInfo::smpteFrameRate.
enum SmpteRate : int32_t
{
    kSmpte24fps = 0,
    kSmpte25fps = 1,
    kSmpte2997fps = 2,
    kSmpte30fps = 3,
    kSmpte2997dfps = 4,
    kSmpte30dfps = 5,
    kSmpteFilm16mm = 6,
    kSmpteFilm35mm = 7,
    kSmpte239fps = 10,
    kSmpte249fps = 11,
    kSmpte599fps = 12,
    kSmpte60fps = 13,
};

/// Pin property flags.
enum PinFlag : int32_t
{
    kPinIsActive = 1 << 0,
    kPinIsStereo = 1 << 1,
    kPinUseSpeaker = 1 << 2,
};

/// Parameter property flags (VstParameterProperties::flags).
enum ParameterFlag : int32_t
{
    kParamIsSwitch = 1 << 0,
    kParamUsesIntegerMinMax = 1 << 1,
    kParamCanRamp = 1 << 6,
};

/// The records fst leaves out, in their ABI layout.
struct VstParameterProperties
{
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kMaxLabelLen];
    int32_t flags;
    int32_t minInteger;
    int32_t maxInteger;
    int32_t stepInteger;
    int32_t largeStepInteger;
    char shortLabel[kMaxShortLabelLen];
    int16_t displayIndex;
    int16_t category;
    int16_t numParametersInCategory;
    int16_t reserved;
    char categoryLabel[24];
    char future[16];
};

struct MidiProgramName
{
    int32_t thisProgramIndex;
    char name[64];
    char midiProgram;
    char midiBankMsb;
    char midiBankLsb;
    char reserved;
    int32_t parentCategoryIndex;
    int32_t flags;
};

struct MidiProgramCategory
{
    int32_t thisCategoryIndex;
    char name[64];
    int32_t parentCategoryIndex;
    int32_t flags;
};

struct MidiKeyName
{
    int32_t thisProgramIndex;
    int32_t thisKeyNumber;
    char keyName[64];
    int32_t reserved;
    int32_t flags;
};

struct VstKeyCode
{
    int32_t character;
    unsigned char virt;
    unsigned char modifier;
};

/// Four ASCII letters as one number, first letter highest ('stCA').
constexpr int32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

} // namespace Quenmar::Vst2
