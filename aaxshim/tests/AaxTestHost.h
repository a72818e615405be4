#pragma once

// A small AAX host for tests: it loads an AAX library, records what the
// library describes, and creates and runs instances of it the way an AAX host
// does (data model with controller and automation, algorithm context with
// its private data, bypass packets, MIDI nodes, transport, GUI with a view
// container). Everything runs on the calling thread, which plays the host's
// main, GUI and render threads.

#include "aax/AAX_Description.h"
#include "aax/AAX_Effect.h"
#include "aax/AAX_Midi.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::AAXShim::Testing
{

struct Field
{
    std::string mKind;
    AAX_CFieldIndex mIndex = 0;
    int32_t mSize = 0;
    int32_t mNodeType = 0;
    std::string mName;
    uint32_t mMask = 0;
};

/// The description calls a test makes the host refuse, by name: a call of
/// the collection or of a descriptor ("AddName", "NewPropertyMap", ...) or,
/// for the fields of a component, their kind ("midi", "private", ...).
using FailingCalls = std::set<std::string>;

/// The error a refused call answers with.
constexpr AAX_Result kRefusedCall = AAX_ERROR_INVALID_PARAMETER_ID;

inline bool Refuses(const FailingCalls* failing, const std::string& call)
{
    return failing != nullptr && failing->count(call) != 0;
}

inline AAX_Result Answer(const FailingCalls* failing, const std::string& call)
{
    return Refuses(failing, call) ? kRefusedCall : AAX_SUCCESS;
}

class RecordingPropertyMap : public AAX_IPropertyMap
{
public:
    AAX_Result AddProperty(int32_t property, AAX_CPropertyValue value) override
    {
        mProperties.emplace_back(property, value);
        return AAX_SUCCESS;
    }
    std::vector<std::pair<int32_t, AAX_CPropertyValue>> mProperties;
};

class RecordingComponent : public AAX_IComponentDescriptor
{
public:
    AAX_Result AddAudioIn(AAX_CFieldIndex f) override { return Add({"audio in", f}); }
    AAX_Result AddAudioOut(AAX_CFieldIndex f) override { return Add({"audio out", f}); }
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex f) override { return Add({"buffer length", f}); }
    AAX_Result AddSampleRate(AAX_CFieldIndex f) override { return Add({"sample rate", f}); }
    AAX_Result AddPrivateData(AAX_CFieldIndex f, int32_t size, int32_t) override
    {
        return Add({"private", f, size});
    }
    AAX_Result AddDataInPort(AAX_CFieldIndex f, int32_t size, int32_t) override
    {
        return Add({"data in", f, size});
    }
    AAX_Result AddMIDINode(AAX_CFieldIndex f, int32_t type, const char* name, uint32_t mask) override
    {
        return Add({"midi", f, 0, type, name, mask});
    }
    AAX_IPropertyMap* NewPropertyMap() override
    {
        if (Refuses(mFailing, "NewPropertyMap"))
            return nullptr;
        mMaps.push_back(std::make_unique<RecordingPropertyMap>());
        return mMaps.back().get();
    }
    AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* properties, void*, void*,
                                     void*) override
    {
        mProcess = proc;
        mProperties = static_cast<RecordingPropertyMap*>(properties);
        return Answer(mFailing, "AddProcessProc_Native");
    }

    const FailingCalls* mFailing = nullptr;
    std::vector<Field> mFields;
    std::vector<std::unique_ptr<RecordingPropertyMap>> mMaps;
    AAX_CProcessProc mProcess = nullptr;
    RecordingPropertyMap* mProperties = nullptr;

private:
    AAX_Result Add(Field field)
    {
        const AAX_Result answer = Answer(mFailing, field.mKind);
        mFields.push_back(std::move(field));
        return answer;
    }
};

class RecordingEffect : public AAX_IEffectDescriptor
{
public:
    AAX_IComponentDescriptor* NewComponentDescriptor() override
    {
        if (Refuses(mFailing, "NewComponentDescriptor"))
            return nullptr;
        mComponents.push_back(std::make_unique<RecordingComponent>());
        mComponents.back()->mFailing = mFailing;
        return mComponents.back().get();
    }
    AAX_Result AddComponent(AAX_IComponentDescriptor* c) override
    {
        mAdded = static_cast<RecordingComponent*>(c);
        return Answer(mFailing, "AddComponent");
    }
    AAX_Result AddName(const char* name) override
    {
        mName = name;
        return Answer(mFailing, "AddName");
    }
    AAX_Result AddCategory(uint32_t category) override
    {
        mCategory = category;
        return Answer(mFailing, "AddCategory");
    }
    AAX_Result AddProcPtr(void* proc, int32_t id) override
    {
        mProcs[id] = proc;
        return Answer(mFailing, "AddProcPtr");
    }

    const FailingCalls* mFailing = nullptr;
    std::vector<std::unique_ptr<RecordingComponent>> mComponents;
    RecordingComponent* mAdded = nullptr;
    std::string mName;
    uint32_t mCategory = 0;
    std::map<int32_t, void*> mProcs;
};

class RecordingCollection : public AAX_ICollection
{
public:
    AAX_IEffectDescriptor* NewDescriptor() override
    {
        if (Refuses(&mFailing, "NewDescriptor"))
            return nullptr;
        mDescriptors.push_back(std::make_unique<RecordingEffect>());
        mDescriptors.back()->mFailing = &mFailing;
        return mDescriptors.back().get();
    }
    AAX_Result AddEffect(const char* id, AAX_IEffectDescriptor* d) override
    {
        if (Refuses(&mFailing, "AddEffect"))
            return kRefusedCall;
        mEffects[id] = static_cast<RecordingEffect*>(d);
        return AAX_SUCCESS;
    }
    AAX_Result SetManufacturerName(const char* name) override
    {
        mManufacturer = name;
        return AAX_SUCCESS;
    }
    AAX_Result AddPackageName(const char* name) override
    {
        mPackage = name;
        return AAX_SUCCESS;
    }
    AAX_Result SetPackageVersion(uint32_t version) override
    {
        mVersion = version;
        return AAX_SUCCESS;
    }

    /// The calls this host refuses (none unless a test names some).
    FailingCalls mFailing;
    std::vector<std::unique_ptr<RecordingEffect>> mDescriptors;
    std::map<std::string, RecordingEffect*> mEffects;
    std::string mManufacturer;
    std::string mPackage;
    uint32_t mVersion = 0;
};

class RecordingHostServices : public AAX_IHostServices
{
public:
    AAX_Result HandleAssertFailure(const char*, int32_t, const char* expression) override
    {
        mFailures.push_back(expression);
        return AAX_SUCCESS;
    }
    std::vector<std::string> mFailures;
};

/// Delivers bypass packets into the context's field 0 word.
class TestController : public AAX_IController
{
public:
    AAX_Result GetSampleRate(AAX_CSampleRate* rate) const override
    {
        *rate = mSampleRate;
        return AAX_SUCCESS;
    }
    AAX_Result GetInputStemFormat(int32_t* stem) const override
    {
        *stem = mInputStem;
        return AAX_SUCCESS;
    }
    AAX_Result GetOutputStemFormat(int32_t* stem) const override
    {
        *stem = mOutputStem;
        return AAX_SUCCESS;
    }
    AAX_Result SetSignalLatency(int32_t samples) override
    {
        mLatency = samples;
        return AAX_SUCCESS;
    }
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override
    {
        if (field == 0 && size == sizeof(int32_t) && mBypassWord != nullptr)
        {
            std::memcpy(mBypassWord, data, size);
        }
        ++mPackets;
        return AAX_SUCCESS;
    }

    AAX_CSampleRate mSampleRate = 48000.0f;
    int32_t mInputStem = AAX_eStemFormat_Stereo;
    int32_t mOutputStem = AAX_eStemFormat_Stereo;
    int32_t mLatency = -1;
    int32_t* mBypassWord = nullptr;
    int mPackets = 0;
};

/// Applies every value request at once, as a host's automation does, or,
/// while mLate is set, only when the test delivers them, as a busy host does.
class TestAutomation : public AAX_IAutomationDelegate
{
public:
    AAX_Result RegisterParameter(AAX_CParamID) override { return AAX_SUCCESS; }
    AAX_Result UnregisterParameter(AAX_CParamID) override { return AAX_SUCCESS; }
    AAX_Result PostSetValueRequest(AAX_CParamID id, double value) override
    {
        mRequests.emplace_back(id, value);
        if (mLate)
        {
            mUndelivered.emplace_back(id, value);
            return AAX_SUCCESS;
        }
        return Apply(id, value);
    }
    /// Applies the first count requests held back (all by default), in order.
    void Deliver(size_t count = SIZE_MAX)
    {
        while (count-- > 0 && !mUndelivered.empty())
        {
            const auto request = mUndelivered.front();
            mUndelivered.erase(mUndelivered.begin());
            Apply(request.first.c_str(), request.second);
        }
    }
    AAX_Result PostTouchRequest(AAX_CParamID id) override
    {
        mTouches.push_back(id);
        return AAX_SUCCESS;
    }
    AAX_Result PostReleaseRequest(AAX_CParamID id) override
    {
        mReleases.push_back(id);
        return AAX_SUCCESS;
    }

    AAX_IEffectParameters* mTarget = nullptr;
    bool mLate = false;
    std::vector<std::pair<std::string, double>> mRequests;
    std::vector<std::pair<std::string, double>> mUndelivered;
    std::vector<std::string> mTouches;
    std::vector<std::string> mReleases;

private:
    AAX_Result Apply(AAX_CParamID id, double value)
    {
        return mTarget != nullptr
                   ? mTarget->UpdateParameterNormalizedValue(id, value, AAX_eUpdateSource_Unspecified)
                   : AAX_SUCCESS;
    }
};

class TestTransport : public AAX_ITransport
{
public:
    AAX_Result GetCurrentTempo(double* tempo) const override
    {
        *tempo = mTempo;
        return AAX_SUCCESS;
    }
    AAX_Result GetCurrentMeter(int32_t* n, int32_t* d) const override
    {
        *n = mNumerator;
        *d = mDenominator;
        return AAX_SUCCESS;
    }
    AAX_Result IsTransportPlaying(bool* playing) const override
    {
        *playing = mPlaying;
        return AAX_SUCCESS;
    }
    AAX_Result GetCurrentNativeSampleLocation(int64_t* location) const override
    {
        *location = mLocation;
        return AAX_SUCCESS;
    }
    AAX_Result GetCurrentTickPosition(int64_t* ticks) const override
    {
        *ticks = mTicks;
        return AAX_SUCCESS;
    }
    AAX_Result GetCustomTickPosition(int64_t* ticks, int64_t) const override
    {
        *ticks = mCustomTicks;
        return AAX_SUCCESS;
    }

    double mTempo = 120.0;
    int32_t mNumerator = 4;
    int32_t mDenominator = 4;
    bool mPlaying = false;
    int64_t mLocation = 0;
    int64_t mTicks = 0;
    int64_t mCustomTicks = 0;
};

class TestMidiNode : public AAX_IMIDINode
{
public:
    AAX_CMidiStream* GetNodeBuffer() override
    {
        mStream.mBufferSize = static_cast<uint32_t>(mPackets.size());
        mStream.mBuffer = mPackets.empty() ? nullptr : mPackets.data();
        return &mStream;
    }
    AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) override
    {
        mPosted.push_back(*packet);
        return AAX_SUCCESS;
    }
    AAX_ITransport* GetTransport() override { return mTransport; }

    std::vector<AAX_CMidiPacket> mPackets;
    std::vector<AAX_CMidiPacket> mPosted;
    AAX_ITransport* mTransport = nullptr;

private:
    AAX_CMidiStream mStream;
};

inline AAX_CMidiPacket MidiPacket(uint32_t timestamp, unsigned char status, unsigned char d1,
                                  unsigned char d2, bool immediate = false)
{
    AAX_CMidiPacket packet;
    packet.mTimestamp = timestamp;
    packet.mLength = 3;
    packet.mData[0] = status;
    packet.mData[1] = d1;
    packet.mData[2] = d2;
    packet.mIsImmediate = immediate ? 1 : 0;
    return packet;
}

/// The storage of one algorithm context as a host lays it out: one
/// pointer-sized slot per field, each pointing at the host's own storage.
class TestContext
{
public:
    static constexpr int kFields = 11;
    static constexpr int kPrivateSize = 8;

    TestContext(int maxSamples, int inputs, int outputs)
        : mInputBuffers(static_cast<size_t>(inputs),
                        std::vector<float>(static_cast<size_t>(maxSamples), 0.0f)),
          mOutputBuffers(static_cast<size_t>(outputs),
                         std::vector<float>(static_cast<size_t>(maxSamples), 0.0f))
    {
        for (auto& buffer : mInputBuffers)
            mInputs.push_back(buffer.data());
        for (auto& buffer : mOutputBuffers)
            mOutputs.push_back(buffer.data());
        mMidiIn.mTransport = nullptr;
        mTransportNode.mTransport = &mTransport;
        mSlots[0] = &mBypass;
        mSlots[1] = &mSampleRate;
        mSlots[2] = static_cast<AAX_IMIDINode*>(&mMidiIn);
        mSlots[3] = static_cast<AAX_IMIDINode*>(&mMidiOut);
        mSlots[4] = static_cast<AAX_IMIDINode*>(&mTransportNode);
        mSlots[5] = mInputs.data();
        mSlots[6] = mOutputs.data();
        mSlots[7] = mPrivate7;
        mSlots[8] = &mBufferLength;
        mSlots[9] = mPrivate9;
        mSlots[10] = mPrivate10;
    }

    /// What a host does with a new context: its data model fills the private fields.
    void Reset(const AAX_IEffectParameters& parameters)
    {
        parameters.ResetFieldData(7, mPrivate7, kPrivateSize);
        parameters.ResetFieldData(9, mPrivate9, kPrivateSize);
        parameters.ResetFieldData(10, mPrivate10, kPrivateSize);
    }

    void* Slots() { return mSlots; }

    void* mSlots[kFields] = {};
    int32_t mBypass = 0;
    AAX_CSampleRate mSampleRate = 48000.0f;
    int32_t mBufferLength = 0;
    TestMidiNode mMidiIn;
    TestMidiNode mMidiOut;
    TestMidiNode mTransportNode;
    TestTransport mTransport;
    std::vector<std::vector<float>> mInputBuffers;
    std::vector<std::vector<float>> mOutputBuffers;
    std::vector<float*> mInputs;
    std::vector<float*> mOutputs;
    alignas(8) unsigned char mPrivate7[kPrivateSize] = {};
    alignas(8) unsigned char mPrivate9[kPrivateSize] = {};
    alignas(8) unsigned char mPrivate10[kPrivateSize] = {};
};

/// Calls a render procedure for the given contexts in one call.
inline void RenderContexts(AAX_CProcessProc process, std::vector<TestContext*> contexts, int samples)
{
    std::vector<void*> instances;
    for (TestContext* context : contexts)
    {
        context->mBufferLength = samples;
        instances.push_back(context->Slots());
    }
    process(instances.data(), instances.data() + instances.size());
}

/// A chunk as a host allocates it for a data size.
class TestChunk
{
public:
    explicit TestChunk(uint32_t dataSize, unsigned char fill = 0xAB)
        : mStorage(sizeof(AAX_SPlugInChunkHeader) + dataSize + 1, fill)
    {
        Get()->fSize = static_cast<int32_t>(dataSize);
    }
    AAX_SPlugInChunk* Get() { return reinterpret_cast<AAX_SPlugInChunk*>(mStorage.data()); }
    std::vector<unsigned char> Data() const
    {
        const auto* chunk = reinterpret_cast<const AAX_SPlugInChunk*>(mStorage.data());
        const auto* begin = reinterpret_cast<const unsigned char*>(chunk->fData);
        return std::vector<unsigned char>(begin, begin + chunk->fSize);
    }

private:
    std::vector<unsigned char> mStorage;
};

/// Saves one chunk of a data model as a host does: size, allocation, contents.
inline std::unique_ptr<TestChunk> SaveChunk(AAX_IEffectParameters& parameters, AAX_CTypeID id)
{
    uint32_t size = 0;
    if (parameters.GetChunkSize(id, &size) != AAX_SUCCESS)
        return nullptr;
    auto chunk = std::make_unique<TestChunk>(size);
    if (parameters.GetChunk(id, chunk->Get()) != AAX_SUCCESS)
        return nullptr;
    return chunk;
}

} // namespace Quenmar::AAXShim::Testing
