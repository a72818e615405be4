#pragma once

#include "aax/AAX_Midi.h"
#include "aax/AAX_Types.h"

#include <cstdint>

namespace Quenmar::AAXShim
{

class AAXShim_Parameters;

/// The context fields, as the description declares them to the host.
enum AAXShim_Field : AAX_CFieldIndex
{
    kField_Bypass = 0,
    kField_SampleRate = 1,
    kField_MidiInput = 2,
    kField_MidiOutput = 3,
    kField_Transport = 4,
    kField_AudioInput = 5,
    kField_AudioOutput = 6,
    kField_Reserved7 = 7,
    kField_BufferLength = 8,
    kField_Reserved9 = 9,
    kField_PrivateData = 10,
};

/// Private data of field 10: the instance's data model.
struct AAXShim_PrivateData
{
    AAXShim_Parameters* mParameters = nullptr;
};

/// The algorithm context of one instance: one pointer-sized slot per field.
struct AAXShim_Context
{
    int32_t* mBypass;              // 0: 0 plays, non-zero bypasses
    AAX_CSampleRate* mSampleRate;  // 1
    AAX_IMIDINode* mMidiInput;     // 2
    AAX_IMIDINode* mMidiOutput;    // 3
    AAX_IMIDINode* mTransport;     // 4
    float** mInputs;               // 5
    float** mOutputs;              // 6
    void* mReserved7;              // 7
    int32_t* mBufferLength;        // 8
    void* mReserved9;              // 9
    AAXShim_PrivateData* mPrivate; // 10
};

static_assert(sizeof(AAXShim_Context) == 11 * sizeof(void*), "one pointer-sized slot per field");

/// Channel modes of an instance.
enum ChannelMode : int32_t
{
    kChannelMode_Mono = 0,
    kChannelMode_Stereo = 1,
    kChannelMode_MonoToStereo = 2,
};

} // namespace Quenmar::AAXShim
