#pragma once

#include "aax/AAX_Types.h"

#include <cstdint>

/// One MIDI message of a buffer: its sample offset in the buffer, its length,
/// up to four data bytes (status first) and whether it is played at once.
struct AAX_CMidiPacket
{
    uint32_t mTimestamp = 0;
    uint32_t mLength = 0;
    unsigned char mData[4] = {0, 0, 0, 0};
    AAX_CBoolean mIsImmediate = 0;
};

/// The packets of one buffer, in buffer order.
struct AAX_CMidiStream
{
    uint32_t mBufferSize = 0;
    AAX_CMidiPacket* mBuffer = nullptr;
};

/// The host's transport as a plug-in reads it while rendering.
class AAX_ITransport
{
public:
    virtual ~AAX_ITransport() = default;
    virtual AAX_Result GetCurrentTempo(double* tempo) const = 0;
    virtual AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const = 0;
    virtual AAX_Result IsTransportPlaying(bool* isPlaying) const = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) const = 0;
    /// 960000 ticks per quarter note.
    virtual AAX_Result GetCurrentTickPosition(int64_t* ticks) const = 0;
    virtual AAX_Result GetCustomTickPosition(int64_t* ticks, int64_t sampleLocation) const = 0;
};

/// A MIDI node of the algorithm context.
class AAX_IMIDINode
{
public:
    virtual ~AAX_IMIDINode() = default;
    /// The packets the host delivers for this buffer (input nodes).
    virtual AAX_CMidiStream* GetNodeBuffer() = 0;
    /// Sends one packet (output nodes).
    virtual AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) = 0;
    /// The transport (transport nodes); null elsewhere.
    virtual AAX_ITransport* GetTransport() = 0;
};
