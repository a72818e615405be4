// The VST2 wrapper's creation, identity, capability answers and the module's requests to its host.
#include "wrapperlib/src/VST2/QueryInterface.h"
#include "wrapperlib/src/VST2/Vst2Wrapper.h"

#include "wrapperlib/src/VST2/Vst2EditorWrapper.h"
#include "wrapperlib/src/VST2/Vst2Identity.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "log/CLog.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/gui/iplugview.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::Vst2
{

using namespace Steinberg;

namespace
{
constexpr int32_t kDefaultPrograms = 0;
constexpr int32_t kDefaultParams = 0;
constexpr size_t kNameChars = 64;
constexpr size_t kVendorChars = 64;
constexpr size_t kSubCategoryChars = 128;
constexpr int32_t kVendorStCA = FourCC('s', 't', 'C', 'A');
constexpr int32_t kVendorStCa = FourCC('s', 't', 'C', 'a');
constexpr int32_t kVendorFUID = FourCC('F', 'U', 'I', 'D');
constexpr int32_t kVendorWheel = FourCC('W', 'h', 'e', 'e');

std::string Cut(const char* text, size_t maxChars)
{
    return std::string(text, strnlen(text, maxChars));
}

bool IsZeroClassId(const TUID id)
{
    for (int i = 0; i < 16; ++i)
        if (id[i] != 0)
            return false;
    return true;
}
} // namespace

AudioEffectX* Vst2Wrapper::Create(IPluginFactory* factory, const TUID classId, int32_t uniqueId,
                                  HostCallback host)
{
    if (!factory)
        return nullptr;
    IPtr<IPluginFactory> factoryRef = owned(factory);
    Vst::IAudioProcessor* processor = nullptr;
    factory->createInstance(classId, Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor));
    if (!processor)
        return nullptr;
    IPtr<Vst::IAudioProcessor> processorRef = owned(processor);

    IPtr<Vst::IEditController> controller = QueryAs<Vst::IEditController>(processorRef);
    if (!controller)
    {
        if (auto component = QueryAs<Vst::IComponent>(processorRef))
        {
            TUID controllerId{};
            if (component->getControllerClassId(controllerId) == kResultTrue)
            {
                Vst::IEditController* made = nullptr;
                factory->createInstance(controllerId, Vst::IEditController::iid,
                                        reinterpret_cast<void**>(&made));
                controller = owned(made);
            }
        }
    }

    auto* wrapper = new Vst2Wrapper(processorRef, controller, host, factory, classId, uniqueId);

    if (auto factory2 = QueryAs<IPluginFactory2>(factoryRef))
    {
        PFactoryInfo info{};
        if (factory2->getFactoryInfo(&info) == kResultTrue)
            wrapper->mVendor = Cut(info.vendor, kVendorChars);
        const int32 count = factory2->countClasses();
        for (int32 i = 0; i < count; ++i)
        {
            PClassInfo2 classInfo{};
            if (factory2->getClassInfo2(i, &classInfo) != kResultTrue ||
                std::memcmp(classInfo.cid, classId, sizeof(TUID)) != 0)
                continue;
            wrapper->mSubCategories = Cut(classInfo.subCategories, kSubCategoryChars);
            wrapper->mName = Cut(classInfo.name, kNameChars);
            const std::string vendor = Cut(classInfo.vendor, kVendorChars);
            if (!vendor.empty())
                wrapper->mVendor = vendor;
            wrapper->mVersion = PackVersion(Cut(classInfo.version, sizeof(classInfo.version)));
            wrapper->setVersion(wrapper->mVersion);
            break;
        }
    }
    if (wrapper->mVersion == 0)
    {
        wrapper->mVersion = PackVersion("");
        wrapper->setVersion(wrapper->mVersion);
    }

    if (!wrapper->Init())
    {
        wrapper->Destroy();
        return nullptr;
    }
    return wrapper;
}

Vst2Wrapper::Vst2Wrapper(Vst::IAudioProcessor* processor, Vst::IEditController* controller, HostCallback host,
                         IPluginFactory* factory, const TUID classId, int32_t uniqueId)
    : BaseWrapper(processor, controller, factory, classId),
      AudioEffectX(host, kDefaultPrograms, kDefaultParams)
{
    mSampleRate = 44100.0f;
    mBlockSize = 1024;
    setUniqueID(uniqueId);
    canProcessReplacing(true);
    programsAreChunks(true);
    mUseExportedBypass = false;
    mUseIncIndex = true;
    mLastProcessLevel = kProcessLevelRealtime;
}

Vst2Wrapper::~Vst2Wrapper()
{
    Teardown();
}

void Vst2Wrapper::Destroy()
{
    Teardown();
    release();
}

void Vst2Wrapper::Teardown()
{
    if (mTornDown)
        return;
    mTornDown = true;
    setEditor(nullptr);
    if (mVst2Editor)
    {
        mVst2Editor->DetachEffect();
        mVst2Editor->release();
        mVst2Editor = nullptr;
        mEditorWrapper = nullptr;
    }
    mInputArrangement.clear();
    mOutputArrangement.clear();
    mOutputEventBlock.clear();
    // The notifier lives in the module, which Terminate may release. The
    // message thread's timers send key states through it until it lets go.
    if (mNksNotifier)
    {
        WrapperLib::ScopedMessageThreadAccess access;
        mNksNotifier->SetVst2Host(nullptr, nullptr);
    }
    mNksNotifier = nullptr;
    Terminate();
}

bool Vst2Wrapper::Init()
{
    if (mSubCategories.find("Instrument") != std::string::npos)
        isSynth(true);
    const bool result = BaseWrapper::Init();

    if (auto* baseController = dynamic_cast<WrapperLib::BaseController*>(mController.get()))
    {
        mNksNotifier = &baseController->GetNksHostNotifier();
        WrapperLib::ScopedMessageThreadAccess access;
        mNksNotifier->SetVst2Host(getAeffect(), getHostCallback());
    }
    setNumPrograms(mProgramCount);

    if (mController)
    {
        bool makeEditor = true;
        if (canHostDo(NKSHostNotifier::kVendorCallbacks) != 0)
        {
            IPtr<IPlugView> view = owned(mController->createView(Vst::ViewType::kEditor));
            makeEditor = view != nullptr;
        }
        if (makeEditor)
        {
            mVst2Editor = new Vst2EditorWrapper(this, mController);
            mEditorWrapper = mVst2Editor;
            setEditor(mVst2Editor);
        }
    }
    std::string product;
    if (getHostProductString(product))
        mHostProductString = product;
    return result;
}

void Vst2Wrapper::SetInputCount(int32_t count)
{
    BaseWrapper::SetInputCount(count);
    setNumInputs(count);
}

void Vst2Wrapper::SetOutputCount(int32_t count)
{
    BaseWrapper::SetOutputCount(count);
    setNumOutputs(count);
}

void Vst2Wrapper::BuildParameterMap()
{
    BaseWrapper::BuildParameterMap();
    setNumParams(mExportedCount);
}

void Vst2Wrapper::NotifyDisplayChanged()
{
    if (mController && mHostProductString.find("Live") != std::string::npos)
    {
        const Vst::ParamValue value = mController->getParamNormalized(0);
        BaseWrapper::beginEdit(0);
        BaseWrapper::performEdit(0, 1.0 - value);
        BaseWrapper::performEdit(0, value);
        BaseWrapper::endEdit(0);
    }
    updateDisplay();
}

bool Vst2Wrapper::getEffectName(char* text)
{
    if (mName.empty())
        return false;
    CopyToHostBuffer(mName, text, kTextRoom, kMaxEffectNameLen);
    return true;
}

bool Vst2Wrapper::getVendorString(char* text)
{
    if (mVendor.empty())
        return false;
    CopyToHostBuffer(mVendor, text, kTextRoom, kMaxVendorStrLen);
    return true;
}

int32_t Vst2Wrapper::getPlugCategory()
{
    return PlugCategoryFromSubCategories(mSubCategories);
}

int32_t Vst2Wrapper::canDo(const char* text)
{
    const auto is = [text](const char* word) { return stlutils::EqualsIgnoringAsciiCase(text, word); };
    if (std::strcmp(text, "NKSCallbacks") == 0)
        return mNksNotifier ? 1 : 0;
    if (is("sendVstEvents") || is("receiveVstEvents"))
        return -1;
    if (is("sendVstMidiEvent"))
        return mHasEventOutputBuses ? 1 : -1;
    if (is("receiveVstMidiEvent"))
        return mHasEventInputBuses ? 1 : -1;
    if (is("receiveVstTimeInfo"))
        return 1;
    if (is("offline"))
    {
        if (mProcessing.load())
            return 0;
        if (mProcessMode == Vst::kOffline)
            return 1;
        const bool accepted = ApplyProcessSetup(Vst::kOffline);
        ApplyProcessSetup();
        return accepted ? 1 : -1;
    }
    if (is("midiProgramNames"))
    {
        Vst::UnitID unit = -1;
        return mUnitInfo && mUnitInfo->getUnitByBus(Vst::kEvent, Vst::kInput, 0, 0, unit) == kResultTrue &&
                       unit >= 0
                   ? 1
                   : -1;
    }
    if (is("bypass"))
        return mBypassParameterID != kNoParamId ? 1 : -1;
    return 0;
}

VstIntPtr Vst2Wrapper::vendorSpecific(int32_t index, VstIntPtr value, void* ptr, float opt)
{
    if (index == kVendorStCA || index == kVendorStCa)
    {
        if (value == kVendorFUID && ptr && !IsZeroClassId(mClassId))
        {
            std::memcpy(ptr, mClassId, sizeof(TUID));
            return 1;
        }
        if (value == kVendorWheel)
        {
            if (mVst2Editor)
                mVst2Editor->onWheel(opt);
            return 1;
        }
    }
    if (!mNksNotifier)
        return 0;
    return static_cast<VstIntPtr>(mNksNotifier->AnswerHostRequest(index, value, ptr));
}

void Vst2Wrapper::idle()
{
    // The tick runs on the library's message thread; the host's idle calls need nothing more.
}

tresult PLUGIN_API Vst2Wrapper::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, Vst::IVst3ToVst2Wrapper::iid, Vst::IVst3ToVst2Wrapper)
    return BaseWrapper::queryInterface(iid, obj);
}

} // namespace Quenmar::Vst2
