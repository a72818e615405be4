#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ibstream.h"

#include <pluginterfaces/fst/fst.h>

#include <cstdint>

namespace nks
{

/// What an NKS-capable VST3 host offers through its host context.
class INKSHostInterface : public Steinberg::FUnknown
{
public:
    /// A request to the host; not 0 when the host handled it.
    virtual Steinberg::int32 PLUGIN_API OnPluginRequest(Steinberg::int32 code, Steinberg::int64 size,
                                                        void* data, float option) = 0;
    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(INKSHostInterface, 0x66CE0222, 0xEF124867, 0xA29B88E1, 0xF6565E61)

/// The plug-in's side of the host's requests.
class INKS1Plugin : public Steinberg::FUnknown
{
public:
    virtual Steinberg::int64 PLUGIN_API OnHostRequest(Steinberg::int32 code, Steinberg::int64 size,
                                                      void* data) = 0;
    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(INKS1Plugin, 0x4E93AF45, 0xA4904C68, 0xBF41B535, 0x443028AE)

/// The parameter metadata document an NKS host asks the plug-in for.
class INKSMetadataPlugin : public Steinberg::FUnknown
{
public:
    /// Writes the document to the stream: 0 when written, 1 otherwise.
    virtual Steinberg::tresult PLUGIN_API WriteMetadata(Steinberg::IBStream* stream) = 0;
    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(INKSMetadataPlugin, 0x5F2E1675, 0x46C24B61, 0x87684487, 0x53E4FD07)

} // namespace nks

namespace Quenmar
{

/// The one object that reaches an NKS host, through the NKS host interface
/// of a VST3 host or through the host callback of the VST2 adapter, and that
/// answers the host's requests (request codes: a two-letter prefix in the
/// high 16 bits, the request number in the low 16).
///
/// Threads: sends from the message thread; the host's requests on any thread
/// (they only write constants into the host's buffer, print, or set a flag).
class NKSHostNotifier
{
public:
    static constexpr uint32_t kPluginPrefix = 0x4B490000u; ///< "KI"
    static constexpr uint32_t kHostPrefixNI = 0x4E49u;     ///< "NI"
    static constexpr uint32_t kHostPrefixNi = 0x4E69u;     ///< "Ni"
    static constexpr uint32_t kHostPrefixni = 0x6E69u;     ///< "ni"
    static constexpr int32_t kSetKeyState = 19;
    static constexpr int32_t kSetKeyColor = 20;
    static constexpr int32_t kByteRequest = 22;
    static constexpr int32_t kAudioMasterVendorSpecific = 35;
    static constexpr int32_t kAudioMasterCanDo = 37;
    static constexpr const char* kVendorCallbacks = "NIMKPIVendorSpecificCallbacks";

    /// The value record of the "Ni" answers: the size of the "NI" answer of the same number and a flag.
    struct ValueDescription
    {
        int64_t mSize;
        bool mFlag;
    };

    virtual bool SetKeyColor(uint8_t key, uint8_t colour);
    virtual bool SetKeyState(uint8_t key, uint8_t state);
    virtual bool SendByteRequest(uint8_t value);
    virtual bool SendRequest(int32_t number, void* data, int64_t size);

    bool IsNKSHost() const;
    /// Answers a request of the host; 0 for an unknown code, a missing buffer or a wrong size.
    int64_t AnswerHostRequest(int32_t code, int64_t size, void* data);

    void SetVst2Host(AEffect* effect, audioMasterCallback callback)
    {
        mVst2Effect = effect;
        mVst2HostCallback = callback;
    }
    void SetVst3Host(nks::INKSHostInterface* host) { mVst3Host = host; }
    bool IsViewModeSet() const { return mViewModeSet; }

private:
    AEffect* mVst2Effect = nullptr;
    audioMasterCallback mVst2HostCallback = nullptr;
    bool mViewModeSet = false;
    nks::INKSHostInterface* mVst3Host = nullptr;
};

} // namespace Quenmar
