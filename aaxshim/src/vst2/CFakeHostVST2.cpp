#include "vst2/CFakeHostVST2.h"

#include "AAXShim_HostServices.h"
#include "AAXShim_Log.h"
#include "AAXShim_Transport.h"
#include "IFakeHostOwner.h"
#include "aax/AAX_Effect.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace Quenmar::AAXShim
{

using namespace Vst2;

namespace
{

constexpr size_t kTextRoom = 256;
constexpr size_t kMidiDataBytes = 4;
constexpr size_t kCheckBlockSamples = 512;
constexpr int kCheckProcessPasses = 5;
/// A window size in one atomic word: the width in the high half, the height in the low half.
constexpr int kSizeHalfBits = 32;
constexpr uint64_t kSizeHalfMask = 0xFFFFFFFFu;

uint64_t PackSize(int32_t width, int32_t height)
{
    return (static_cast<uint64_t>(width) << kSizeHalfBits) | (static_cast<uint64_t>(height) & kSizeHalfMask);
}

std::string CopyText(const char* text)
{
    return std::string(text, strnlen(text, kTextRoom - 1));
}

VstMidiEvent MidiEventOf(const AAX_CMidiPacket& packet)
{
    VstMidiEvent event{};
    event.type = static_cast<decltype(event.type)>(kMidiType);
    event.byteSize = static_cast<int>(packet.mLength);
    event.deltaFrames = static_cast<int>(packet.mTimestamp);
    event.flags = packet.mIsImmediate != 0 ? kEventIsRealtime : 0;
    event.noteOffset = packet.mData[1];
    event.noteOffVelocity = static_cast<short>(packet.mData[2] / 127);
    std::memcpy(event.midiData, packet.mData, kMidiDataBytes);
    return event;
}

} // namespace

CFakeHostVST2::CFakeHostVST2(IFakeHostOwner& owner, const std::string& libraryFile)
    : IFakeHost(owner), mMainThread(std::this_thread::get_id())
{
    static_assert(offsetof(MidiEventList, events) == offsetof(VstEvents, events),
                  "the event list is read as a VST2 one");
    for (size_t i = 0; i < kMaxMidiEvents; ++i)
    {
        mMidiEventList.events[i] = reinterpret_cast<VstEvent*>(&mMidiEvents[i]);
    }
    CLog& log = Log();
    log.Log("bundle", LogLevel::Info, "HOST> Load library...");
    if (!mLibrary.LoadLib(libraryFile, false))
    {
        log.Log("process", LogLevel::Notice, "Library not found - Path = ", libraryFile);
        // Why the system refused it, on a line of its own.
        log.Log("process", LogLevel::Debug, mLibrary.GetErrorText());
        return;
    }
    log.Log("process", LogLevel::Notice, "Loaded.");
    using EntryProc = AEffect* (*)(Vst2::HostCallback);
    EntryProc entry = nullptr;
    for (const char* name : {"VSTPluginMain", "main", "main_macho"})
    {
        if ((entry = mLibrary.GetFunction<EntryProc>(name)) != nullptr)
        {
            break;
        }
    }
    if (entry == nullptr)
    {
        log.Log("bundle", LogLevel::Error, "VST Plugin main entry not found (", libraryFile, ")");
        return;
    }
    log.Log("bundle", LogLevel::Debug, "HOST> Create effect in progress...");
    mEffect = entry(&CFakeHostVST2::HostCallback);
    if (mEffect != nullptr && mEffect->magic != kEffectMagic)
    {
        mEffect = nullptr;
    }
    if (mEffect != nullptr)
    {
        log.Log("bundle", LogLevel::Notice, "Audio Effect ok");
    }
    else
    {
        log.Log("bundle", LogLevel::Error, "Failed to create effect instance (", libraryFile, ")");
    }
}

CFakeHostVST2::~CFakeHostVST2()
{
    Log().Log("bundle", LogLevel::Info, "HOST> Unload library...");
    if (mEffect != nullptr && !mOpen)
    {
        // Made by the entry point but refused by the checks: it still has to be freed.
        Dispatch(kEffClose);
    }
    mEffect = nullptr;
    mLibrary.Free();
}

VstIntPtr CFakeHostVST2::Dispatch(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt) const
{
    return mEffect != nullptr ? mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt) : 0;
}

void CFakeHostVST2::Init()
{
    if (mEffect == nullptr)
    {
        return;
    }
    Log().Log("bundle", LogLevel::Debug, "HOST> Create effect done");
    mEffect->user = this;
    Dispatch(kEffOpen);
    mOpen = true;
    Dispatch(kEffMainsChanged, 0, 1);
    if (Log().IsEnabled("bundle", LogLevel::Debug))
    {
        RunCheckSequence();
    }
    Dispatch(kEffSetProgram, 0, 0);
    mMidiEvents.fill(VstMidiEvent{});
}

std::string CFakeHostVST2::DispatchText(int32_t opcode, int32_t index)
{
    char text[kTextRoom] = {};
    Dispatch(opcode, index, 0, text);
    return CopyText(text);
}

const char* CFakeHostVST2::CanDoAnswerText(VstIntPtr answer)
{
    switch (answer)
    {
    case 1:
        return "yes";
    case -1:
        return "definitely not!";
    case 0:
        return "don't know";
    default:
        return "?????";
    }
}

void CFakeHostVST2::RunCheckSequence()
{
    // Lets a developer see, with debug output on, how the library answers each
    // call the host relies on, before the instance is used for real.
    CLog& log = Log();
    const auto line = [&log](const auto&... parts) { log.Log("init", LogLevel::Debug, parts...); };
    if (sizeof(VstIntPtr) == sizeof(int64_t))
    {
        line("*** This is a 64 Bit Build! ***");
    }
    line("VstIntPtr = ", sizeof(VstIntPtr), " Bytes, VstInt32 = ", sizeof(int32_t),
         " Bytes, Pointer = ", sizeof(void*), " Bytes, AEffect = ", sizeof(AEffect), " Bytes");
    line("HOST> Init check sequence...");
    line("HOST> Gathering properties...");
    line("Name = ", DispatchText(kEffGetEffectName));
    line("Vendor = ", DispatchText(kEffGetVendorString));
    line("Product = ", DispatchText(kEffGetProductString));
    line("numPrograms = ", mEffect->numPrograms);
    line("numParams = ", mEffect->numParams);
    line("numInputs = ", mEffect->numInputs);
    line("numOutputs = ", mEffect->numOutputs);
    for (int32_t program = 0; program < mEffect->numPrograms; ++program)
    {
        line("Program ", program, ": ", DispatchText(kEffGetProgramNameIndexed, program));
    }
    line("Iterate Program OK");
    for (int32_t param = 0; param < mEffect->numParams; ++param)
    {
        line("Param ", param, ": ", DispatchText(kEffGetParamName, param), "[",
             DispatchText(kEffGetParamDisplay, param), ",", DispatchText(kEffGetParamLabel, param),
             "] normalized = ", mEffect->getParameter(mEffect, param));
    }
    line("Iterate parameters OK");
    for (const char* canDo : {"receiveVstEvents", "receiveVstMidiEvent", "midiProgramNames"})
    {
        line("Can do ", canDo);
        std::string query = canDo;
        line(CanDoAnswerText(Dispatch(kEffCanDo, 0, 0, query.data())));
    }
    line("Can-Do OK");
    line("HOST> Resume effect...");
    Dispatch(kEffMainsChanged, 0, 1);
    const auto channels = static_cast<size_t>(std::max(mEffect->numInputs, mEffect->numOutputs));
    std::vector<std::vector<float>> buffers(channels * 2, std::vector<float>(kCheckBlockSamples, 0.0f));
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    for (size_t i = 0; i < channels; ++i)
    {
        inputs.push_back(buffers[i].data());
        outputs.push_back(buffers[channels + i].data());
    }
    for (int pass = 0; pass < kCheckProcessPasses; ++pass)
    {
        line("HOST> Process Replacing...");
        mEffect->processReplacing(mEffect, inputs.data(), outputs.data(),
                                  static_cast<int32_t>(kCheckBlockSamples));
    }
    line("HOST> Suspend effect...");
    Dispatch(kEffMainsChanged, 0, 0);
    line("HOST> Done...");
}

void CFakeHostVST2::Setup()
{
    if (mEffect == nullptr)
    {
        return;
    }
    if (AAX_IController* controller = mOwner.GetAAXController())
    {
        AAX_CSampleRate rate = 0.0f;
        if (controller->GetSampleRate(&rate) != AAX_SUCCESS)
        {
            ReportAssertFailure("res == AAX_SUCCESS", __FILE__, __LINE__);
        }
        else
        {
            mSampleRate = rate;
        }
    }
    else
    {
        mSampleRate = 44100.0;
        Log().Log("warning", LogLevel::Notice, QUENMAR_HERE, " Setup hard-coded to 44100");
    }
    Dispatch(kEffMainsChanged, 0, 0);
    Dispatch(kEffSetSampleRate, 0, 0, nullptr, static_cast<float>(mSampleRate));
    Dispatch(kEffMainsChanged, 0, 1);
}

void CFakeHostVST2::Quit()
{
    if (mEffect == nullptr)
    {
        return;
    }
    Log().Log("fakehost", LogLevel::Info, QUENMAR_HERE);
    DestroyGUI();
    Dispatch(kEffMainsChanged, 0, 0);
    Dispatch(kEffClose);
    mOpen = false;
    mEffect = nullptr;
}

std::string CFakeHostVST2::GetVendor()
{
    if (mEffect == nullptr)
    {
        return {};
    }
    char vendor[kTextRoom] = {};
    Dispatch(kEffGetVendorString, 0, 0, vendor);
    return CopyText(vendor);
}

std::string CFakeHostVST2::GetVersion()
{
    const VstIntPtr version = mEffect != nullptr ? Dispatch(kEffGetVendorVersion) : 0;
    Log().Log("fakehost", LogLevel::Debug, "Vendor version = _", version, "_");
    if (version == 0)
    {
        return {};
    }
    std::vector<int> bytes;
    for (auto rest = static_cast<uint64_t>(version); rest != 0; rest >>= 8)
    {
        bytes.push_back(static_cast<int>(rest & 0xFF));
    }
    std::string text = "V";
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte)
    {
        text += std::to_string(*byte);
        if (byte + 1 != bytes.rend())
        {
            text += '.';
        }
    }
    return text;
}

int32_t CFakeHostVST2::GetUniqueID()
{
    return mEffect != nullptr ? mEffect->uniqueID : -1;
}

int32_t CFakeHostVST2::GetParameterCount()
{
    return mEffect != nullptr ? mEffect->numParams : -1;
}

bool CFakeHostVST2::GetParameterInfo(int32_t index, std::string& name, float& value, bool& automatable)
{
    if (mEffect == nullptr || index < 0 || index >= GetParameterCount())
    {
        if (mEffect != nullptr)
        {
            ReportCheckFailed("fakehost", "0<=inID && inID<GetParameterCount()", __LINE__, __FILE__,
                              "Bad access to parameters info" + VarLine("inID", index) +
                                  VarLine("GetParameterCount()", GetParameterCount()));
        }
        return false;
    }
    char text[kTextRoom] = {};
    Dispatch(kEffGetParamName, index, 0, text);
    name = CopyText(text);
    value = mEffect->getParameter(mEffect, index);
    automatable = true;
    return true;
}

void CFakeHostVST2::FillTimeInfo(const AAXShim_Context& context)
{
    mTimeInfo.flags = kTimePpqPosValid | kTimeTempoValid | kTimeSigValid;
    mTimeInfo.sampleRate = context.mSampleRate != nullptr ? *context.mSampleRate : mSampleRate;
    const std::optional<AAXShim_Transport> transport = ReadTransport(context, false);
    if (!transport)
    {
        return;
    }
    mTimeInfo.samplePos = static_cast<double>(transport->mLocation);
    mTimeInfo.tempo = transport->mTempo;
    mTimeInfo.timeSigNumerator = transport->mNumerator;
    mTimeInfo.timeSigDenominator = transport->mDenominator;
    mTimeInfo.ppqPos = static_cast<double>(transport->mTicks) / kAaxTicksPerQuarter;
    if (transport->mPlaying)
    {
        constexpr int32_t kTransportPlaying = 1 << 1;
        mTimeInfo.flags |= kTransportPlaying;
    }
}

bool CFakeHostVST2::Process(AAXShim_Context& context)
{
    if (mEffect == nullptr)
    {
        return false;
    }
    mCurrentContext.store(&context, std::memory_order_release);
    FillTimeInfo(context);
    PushMidiInput(context);
    const int32_t samples = context.mBufferLength != nullptr ? *context.mBufferLength : 0;
    mEffect->processReplacing(mEffect, context.mInputs, context.mOutputs, samples);
    return true;
}

void CFakeHostVST2::PushMidiInput(const AAXShim_Context& context)
{
    const AAX_CMidiStream* stream =
        context.mMidiInput != nullptr ? context.mMidiInput->GetNodeBuffer() : nullptr;
    if (stream == nullptr || stream->mBuffer == nullptr)
    {
        return;
    }
    const size_t count = std::min<size_t>(stream->mBufferSize, kMaxMidiEvents);
    for (size_t i = 0; i < count; ++i)
    {
        mMidiEvents[i] = MidiEventOf(stream->mBuffer[i]);
    }
    if (count == 0)
    {
        return;
    }
    mMidiEventList.numEvents = static_cast<int32_t>(count);
    Dispatch(kEffProcessEvents, 0, 0, &mMidiEventList);
}

void CFakeHostVST2::AddInputChangeForProcessing(int32_t index, double value)
{
    Log().Log("process", LogLevel::Debug, "VST2> AddInputChangeForProcessing... ", index, " ", value);
    if (mEffect != nullptr)
    {
        mEffect->setParameter(mEffect, index, static_cast<float>(value));
    }
}

bool CFakeHostVST2::GetState(int32_t& size, void* data, int32_t capacity)
{
    const std::vector<char>& state =
        mStateSnapshot.ForCall(data == nullptr,
                               [this](std::vector<char>& bytes)
                               {
                                   void* chunk = nullptr;
                                   const VstIntPtr chunkSize =
                                       mEffect != nullptr ? Dispatch(kEffGetChunk, 0, 0, &chunk) : 0;
                                   if (chunk != nullptr && chunkSize > 0)
                                   {
                                       const auto* first = static_cast<const char*>(chunk);
                                       bytes.assign(first, first + chunkSize);
                                   }
                               });
    const auto stateSize = static_cast<int32_t>(state.size());
    size = mEffect != nullptr ? stateSize + kHostedStateChunkExtra : 0;
    if (data == nullptr)
    {
        return true;
    }
    if (size > capacity)
    {
        return false;
    }
    std::memset(data, 0, static_cast<size_t>(capacity));
    if (stateSize > 0)
    {
        std::memcpy(data, state.data(), static_cast<size_t>(stateSize));
    }
    return true;
}

void CFakeHostVST2::SetState(int32_t size, const void* data)
{
    if (mEffect == nullptr || data == nullptr || size < kHostedStateChunkExtra)
    {
        return;
    }
    mStateSnapshot.Forget();
    Dispatch(kEffSetChunk, 0, size - kHostedStateChunkExtra, const_cast<void*>(data));
}

// ---- Editor -------------------------------------------------------------------

void CFakeHostVST2::CreateGUI(AAX_IViewContainer* container)
{
    mSizePending = true;
    mRequestedSize.store(kNoRequestedSize);
    mViewContainer = container;
    if (mEffect == nullptr || container == nullptr)
    {
        return;
    }
    ERect* rect = nullptr;
    Dispatch(kEffEditGetRect, 0, 0, &rect);
    char canDo[] = "hasCockosViewAsConfig";
    Dispatch(kEffCanDo, 0, 0, canDo);
    Dispatch(kEffEditOpen, 0, 0, container->GetPtr());
}

void CFakeHostVST2::DestroyGUI()
{
    if (mEffect != nullptr && mViewContainer != nullptr)
    {
        Log().Log("gui", LogLevel::Info, "HOST> Close editor...");
        Dispatch(kEffEditClose);
    }
    mViewContainer = nullptr;
    mSizePending = false;
    mRequestedSize.store(kNoRequestedSize);
}

void CFakeHostVST2::GetViewSize(float& width, float& height)
{
    if (mEffect == nullptr)
    {
        return;
    }
    Log().Log("gui", LogLevel::Info, "Ask Get View Size...");
    ERect* rect = nullptr;
    Dispatch(kEffEditGetRect, 0, 0, &rect);
    if (rect == nullptr)
    {
        ReportCheckFailed("gui", "eRect != 0", __LINE__, __FILE__);
        return;
    }
    width = static_cast<float>(rect->right - rect->left);
    height = static_cast<float>(rect->bottom - rect->top);
    Log().Log("gui", LogLevel::Info, "VST2 Get View Size Width = ", width, " - Height = ", height);
    if (Log().IsEnabled("gui", LogLevel::Debug))
    {
        Log().Log("gui", LogLevel::Debug, "VST2 Get View Size", VarLine("eRect->bottom", rect->bottom),
                  VarLine("eRect->top", rect->top), VarLine("eRect->right", rect->right),
                  VarLine("eRect->left", rect->left));
    }
}

AAX_Result CFakeHostVST2::TimerWakeup()
{
    if (mEffect == nullptr)
    {
        return AAX_SUCCESS;
    }
    Dispatch(kEffEditIdle);
    if (mSizePending && mViewContainer != nullptr)
    {
        ERect* rect = nullptr;
        Dispatch(kEffEditGetRect, 0, 0, &rect);
        if (rect != nullptr)
        {
            const int32_t width = rect->right - rect->left;
            const int32_t height = rect->bottom - rect->top;
            Log().Log("gui", LogLevel::Info, "VST2 - TimerWakeup set view size to ", height, "x", width);
            ResizeView(width, height);
            mSizePending = false;
        }
    }
    ApplyRequestedSize();
    return AAX_SUCCESS;
}

void CFakeHostVST2::ResizeView(int32_t width, int32_t height)
{
    if (mViewContainer == nullptr)
    {
        return;
    }
    AAX_Point size;
    size.vert = static_cast<float>(height);
    size.horz = static_cast<float>(width);
    mViewContainer->SetViewSize(size);
}

void CFakeHostVST2::ApplyRequestedSize()
{
    const uint64_t requested = mRequestedSize.exchange(kNoRequestedSize);
    if (requested != kNoRequestedSize)
    {
        ResizeView(static_cast<int32_t>(requested >> kSizeHalfBits),
                   static_cast<int32_t>(requested & kSizeHalfMask));
    }
}

void CFakeHostVST2::MainThreadTimer()
{
    ParameterChange change;
    while (mAutomation.Get(change))
    {
        Automate(static_cast<int32_t>(change.mId), static_cast<float>(change.mValue));
    }
}

void CFakeHostVST2::Automate(int32_t index, float value)
{
    Log().Log("fakehost", LogLevel::Debug, "Plugin asked us to automate parameter ", index, " ", value);
    if (mOwner.SetAAXParameterValue(std::to_string(index), value) != AAX_SUCCESS)
    {
        ReportAssertFailure("res == AAX_SUCCESS", __FILE__, __LINE__);
    }
}

bool CFakeHostVST2::OnMainThread() const
{
    return std::this_thread::get_id() == mMainThread;
}

// ---- Host callback --------------------------------------------------------------

VstIntPtr CFakeHostVST2::HostCallback(AEffect* effect, int32_t opcode, int32_t index, VstIntPtr value,
                                      void* ptr, float opt)
{
    switch (opcode)
    {
    case kAudioMasterVersion:
        return kVst2Version;
    case kAudioMasterGetVendorString:
    case kAudioMasterGetProductString:
        if (ptr != nullptr)
        {
            std::strncpy(static_cast<char*>(ptr), kHostName, kMaxVendorStrLen - 1);
            static_cast<char*>(ptr)[kMaxVendorStrLen - 1] = '\0';
        }
        return 1;
    case 3: // audioMasterIdle
        return 1;
    default:
        break;
    }
    auto* host = effect != nullptr ? static_cast<CFakeHostVST2*>(effect->user) : nullptr;
    return host != nullptr ? host->OnCallback(opcode, index, value, ptr, opt) : 0;
}

VstIntPtr CFakeHostVST2::OnCallback(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt)
{
    CLog& log = Log();
    switch (opcode)
    {
    case kAudioMasterAutomate:
        if (!OnMainThread())
        {
            mAutomation.Add(static_cast<Steinberg::Vst::ParamID>(index), opt, 0);
            return 0;
        }
        Automate(index, opt);
        return 0;
    case kAudioMasterGetTime:
        return reinterpret_cast<VstIntPtr>(&mTimeInfo);
    case kAudioMasterProcessEvents:
    {
        AAXShim_Context* context = mCurrentContext.load(std::memory_order_acquire);
        const auto* events = static_cast<const VstEvents*>(ptr);
        if (context == nullptr || context->mMidiOutput == nullptr || events == nullptr)
        {
            return 0;
        }
        for (int32_t i = 0; i < events->numEvents; ++i)
        {
            const VstEvent* event = events->events[i];
            if (event == nullptr)
            {
                continue;
            }
            const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
            AAX_CMidiPacket packet;
            packet.mTimestamp = static_cast<uint32_t>(event->deltaFrames);
            packet.mLength = static_cast<uint32_t>(event->byteSize);
            std::memcpy(packet.mData, midi->midiData,
                        std::min<size_t>(kMidiDataBytes, static_cast<size_t>(std::max(event->byteSize, 0))));
            context->mMidiOutput->PostMIDIPacket(&packet);
        }
        return 0;
    }
    case kAudioMasterSizeWindow:
        log.Log("fakehost", LogLevel::Info, "VST2 - staticHostCallback - audioMasterSizeWindow ",
                VarLine("index", index), VarLine("value", value));
        if (index < 1 || value < 1 || value > std::numeric_limits<int32_t>::max())
        {
            return 1;
        }
        if (OnMainThread())
        {
            // This size is newer than one the editor's thread asked for before:
            // the next GUI timer must not set the view back to that one.
            mRequestedSize.store(kNoRequestedSize);
            ResizeView(index, static_cast<int32_t>(value));
        }
        else
        {
            // The AAX view is the host's GUI object: only its GUI thread may touch it,
            // and it may be gone by the time another thread would reach it.
            mRequestedSize.store(PackSize(index, static_cast<int32_t>(value)));
        }
        return 1;
    case kAudioMasterGetSampleRate:
        // Asked from processing too, where no line may be formatted.
        if (OnMainThread())
        {
            log.Log("fakehost", LogLevel::Warning, "VST2 - audioMasterGetSampleRate ");
        }
        // The rate itself, as VST 2.4 has it (an address would read as a huge rate).
        return static_cast<VstIntPtr>(mSampleRate);
    default:
        // Processing asks for its process level and for MIDI every block: no line is formatted there.
        if (OnMainThread())
        {
            log.Log("fakehost", LogLevel::Debug, "VST2 - staticHostCallback - .. opcode = ", opcode);
        }
        return 0;
    }
}

} // namespace Quenmar::AAXShim
