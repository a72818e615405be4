// A VST3 module for the shim's MIDI and transport tests: one object that is
// component, audio processor, edit controller and MIDI mapping, whose
// controller keeps every value its host sets and makes the edit gestures a
// test asks for, as a control of its editor would, and whose processor keeps
// the time information of its last process call. Controller 1 of channel 1
// moves parameter 3.
// Its factory lists a controller class before the audio class, as a module
// with separate classes does.
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <atomic>
#include <cstring>
#include <vector>

using namespace Steinberg;

namespace
{

constexpr int32 kParameters = 8;
constexpr Vst::CtrlNumber kModWheel = 1;
constexpr Vst::ParamID kModWheelParameter = 3;

/// The values the host set on the edit controller, in call order.
struct SetCall
{
    Vst::ParamID mId;
    Vst::ParamValue mValue;
};
std::vector<SetCall> gSetCalls;

/// The time information of the last process call that had any.
Vst::ProcessContext gLastContext{};
bool gHasContext = false;

/// The host's component handler, as the controller was given it.
Vst::IComponentHandler* gHandler = nullptr;

class Plugin : public Vst::IComponent,
               public Vst::IAudioProcessor,
               public Vst::IEditController,
               public Vst::IMidiMapping
{
public:
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
            FUnknownPrivate::iidEqual(iid, IPluginBase::iid) ||
            FUnknownPrivate::iidEqual(iid, Vst::IComponent::iid))
            *obj = static_cast<Vst::IComponent*>(this);
        else if (FUnknownPrivate::iidEqual(iid, Vst::IAudioProcessor::iid))
            *obj = static_cast<Vst::IAudioProcessor*>(this);
        else if (FUnknownPrivate::iidEqual(iid, Vst::IEditController::iid))
            *obj = static_cast<Vst::IEditController*>(this);
        else if (FUnknownPrivate::iidEqual(iid, Vst::IMidiMapping::iid))
            *obj = static_cast<Vst::IMidiMapping*>(this);
        else
        {
            *obj = nullptr;
            return kNoInterface;
        }
        addRef();
        return kResultOk;
    }
    uint32 PLUGIN_API addRef() override { return ++mReferences; }
    uint32 PLUGIN_API release() override
    {
        const uint32 left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

    // IPluginBase
    tresult PLUGIN_API initialize(FUnknown*) override { return kResultOk; }
    tresult PLUGIN_API terminate() override { return kResultOk; }

    // IComponent: one stereo output, one event input.
    tresult PLUGIN_API getControllerClassId(TUID) override { return kNotImplemented; }
    tresult PLUGIN_API setIoMode(Vst::IoMode) override { return kResultOk; }
    int32 PLUGIN_API getBusCount(Vst::MediaType type, Vst::BusDirection direction) override
    {
        return type == Vst::kAudio ? (direction == Vst::kOutput ? 1 : 0) : (direction == Vst::kInput ? 1 : 0);
    }
    tresult PLUGIN_API getBusInfo(Vst::MediaType type, Vst::BusDirection, int32 index,
                                  Vst::BusInfo& bus) override
    {
        if (index != 0)
            return kInvalidArgument;
        bus = {};
        bus.mediaType = type;
        bus.channelCount = type == Vst::kAudio ? 2 : 16;
        bus.busType = Vst::kMain;
        return kResultOk;
    }
    tresult PLUGIN_API getRoutingInfo(Vst::RoutingInfo&, Vst::RoutingInfo&) override
    {
        return kNotImplemented;
    }
    tresult PLUGIN_API activateBus(Vst::MediaType, Vst::BusDirection, int32, TBool) override
    {
        return kResultOk;
    }
    tresult PLUGIN_API setActive(TBool) override { return kResultOk; }
    tresult PLUGIN_API setState(IBStream*) override { return kResultOk; }
    tresult PLUGIN_API getState(IBStream*) override { return kResultOk; }

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements(Vst::SpeakerArrangement*, int32, Vst::SpeakerArrangement*,
                                          int32) override
    {
        return kResultOk;
    }
    tresult PLUGIN_API getBusArrangement(Vst::BusDirection, int32,
                                         Vst::SpeakerArrangement& arrangement) override
    {
        arrangement = Vst::SpeakerArr::kStereo;
        return kResultOk;
    }
    tresult PLUGIN_API canProcessSampleSize(int32 size) override
    {
        return size == Vst::kSample32 ? kResultOk : kResultFalse;
    }
    uint32 PLUGIN_API getLatencySamples() override { return 0; }
    tresult PLUGIN_API setupProcessing(Vst::ProcessSetup&) override { return kResultOk; }
    tresult PLUGIN_API setProcessing(TBool) override { return kResultOk; }
    tresult PLUGIN_API process(Vst::ProcessData& data) override
    {
        if (data.processContext != nullptr)
        {
            gLastContext = *data.processContext;
            gHasContext = true;
        }
        return kResultOk;
    }
    uint32 PLUGIN_API getTailSamples() override { return 0; }

    // IEditController
    tresult PLUGIN_API setComponentState(IBStream*) override { return kResultOk; }
    int32 PLUGIN_API getParameterCount() override { return kParameters; }
    tresult PLUGIN_API getParameterInfo(int32 index, Vst::ParameterInfo& info) override
    {
        if (index < 0 || index >= kParameters)
            return kInvalidArgument;
        info = {};
        info.id = static_cast<Vst::ParamID>(index);
        info.flags = Vst::ParameterInfo::kCanAutomate;
        return kResultOk;
    }
    tresult PLUGIN_API getParamStringByValue(Vst::ParamID, Vst::ParamValue, Vst::String128) override
    {
        return kNotImplemented;
    }
    tresult PLUGIN_API getParamValueByString(Vst::ParamID, Vst::TChar*, Vst::ParamValue&) override
    {
        return kNotImplemented;
    }
    Vst::ParamValue PLUGIN_API normalizedParamToPlain(Vst::ParamID, Vst::ParamValue v) override { return v; }
    Vst::ParamValue PLUGIN_API plainParamToNormalized(Vst::ParamID, Vst::ParamValue v) override { return v; }
    Vst::ParamValue PLUGIN_API getParamNormalized(Vst::ParamID) override { return 0.0; }
    tresult PLUGIN_API setParamNormalized(Vst::ParamID id, Vst::ParamValue value) override
    {
        gSetCalls.push_back({id, value});
        return kResultOk;
    }
    tresult PLUGIN_API setComponentHandler(Vst::IComponentHandler* handler) override
    {
        gHandler = handler;
        return kResultOk;
    }
    IPlugView* PLUGIN_API createView(FIDString) override { return nullptr; }

    // IMidiMapping
    tresult PLUGIN_API getMidiControllerAssignment(int32 bus, int16 channel, Vst::CtrlNumber controller,
                                                   Vst::ParamID& id) override
    {
        if (bus != 0 || channel != 0 || controller != kModWheel)
            return kResultFalse;
        id = kModWheelParameter;
        return kResultTrue;
    }

private:
    std::atomic<uint32> mReferences{1};
};

class Factory : public IPluginFactory
{
public:
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
            FUnknownPrivate::iidEqual(iid, IPluginFactory::iid))
        {
            *obj = static_cast<IPluginFactory*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override
    {
        *info = PFactoryInfo("Test Vendor", "", "", PFactoryInfo::kNoFlags);
        return kResultOk;
    }
    int32 PLUGIN_API countClasses() override { return 2; }
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override
    {
        if (index == 0)
            *info = PClassInfo(kControllerId, PClassInfo::kManyInstances, kVstComponentControllerClass,
                               "Midi Edit");
        else if (index == 1)
            *info = PClassInfo(kAudioId, PClassInfo::kManyInstances, kVstAudioEffectClass, "Midi Mapped");
        else
            return kInvalidArgument;
        return kResultOk;
    }
    /// Only the audio class makes an object: a host that picks the other class gets nothing.
    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override
    {
        *obj = nullptr;
        if (std::memcmp(cid, kAudioId, sizeof(TUID)) != 0)
            return kInvalidArgument;
        auto* plugin = new Plugin();
        const tresult result = plugin->queryInterface(iid, obj);
        plugin->release();
        return result;
    }

private:
    static constexpr TUID kControllerId = INLINE_UID(0x2B3C4D5E, 0x6F708192, 0xA3B4C5D6, 0xE7F8091A);
    static constexpr TUID kAudioId = INLINE_UID(0x3C4D5E6F, 0x708192A3, 0xB4C5D6E7, 0xF8091A2B);
};

Factory gFactory;

} // namespace

extern "C" __attribute__((visibility("default"))) IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return &gFactory;
}

/// The test's view of the controller: copies up to room of the calls so far
/// and answers how many there were.
extern "C" __attribute__((visibility("default"))) int RecordedSetCalls(unsigned* ids, double* values,
                                                                       int room)
{
    const int count = static_cast<int>(gSetCalls.size());
    for (int i = 0; i < count && i < room; ++i)
    {
        ids[i] = gSetCalls[static_cast<size_t>(i)].mId;
        values[i] = gSetCalls[static_cast<size_t>(i)].mValue;
    }
    return count;
}

/// The test's view of the processor: the time information of the last
/// process call; 0 when none had any.
extern "C" __attribute__((visibility("default"))) int LastProcessContext(Vst::ProcessContext* context)
{
    if (!gHasContext)
        return 0;
    *context = gLastContext;
    return 1;
}

/// Begins (begin non-zero) or ends an edit gesture on a parameter, through
/// the host's component handler; false without one.
extern "C" __attribute__((visibility("default"))) bool EditGesture(unsigned id, int begin)
{
    if (gHandler == nullptr)
        return false;
    return (begin != 0 ? gHandler->beginEdit(id) : gHandler->endEdit(id)) == kResultOk;
}

/// Moves a parameter inside an edit gesture, as a dragged control of the
/// editor does, through the host's component handler; false without one.
extern "C" __attribute__((visibility("default"))) bool EditValue(unsigned id, double value)
{
    return gHandler != nullptr && gHandler->performEdit(id, value) == kResultOk;
}
