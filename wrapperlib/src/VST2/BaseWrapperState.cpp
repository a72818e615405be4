// The state chunk of the wrapper: the component's and the controller's state in one block.
#include "wrapperlib/src/VST2/QueryInterface.h"
#include "wrapperlib/src/VST2/BaseWrapper.h"

#include "wrapperlib/src/VST2/Vst2Chunk.h"
#include "wrapperlib/src/VST2/VstPresetStream.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "log/CLog.h"
#include "pluginterfaces/base/ustring.h"

namespace Quenmar::Vst2
{

using namespace Steinberg;

namespace
{
std::vector<char> StateBytes(const std::function<tresult(IBStream*)>& write)
{
    auto stream = owned(new MemoryStream());
    if (write(stream) != kResultTrue)
        return {};
    const TSize size = stream->getSize();
    return std::vector<char>(stream->getData(), stream->getData() + size);
}

void MarkProject(VstPresetStream& stream)
{
    static const Vst::TChar kProject[] = {'P', 'r', 'o', 'j', 'e', 'c', 't', 0};
    stream.getAttributes()->setString("StateType", kProject);
}
} // namespace

int32_t BaseWrapper::WriteChunk(void** data, bool)
{
    if (!mComponent)
        return 0;
    if (mController)
    {
        // A host that sets a parameter and saves before the next tick gets
        // the change in the chunk.
        WrapperLib::ScopedMessageThreadAccess access;
        ApplyQueuedControllerChanges();
    }
    const std::vector<char> component = StateBytes([this](IBStream* s) { return mComponent->getState(s); });
    const std::vector<char> controller =
        mController ? StateBytes([this](IBStream* s) { return mController->getState(s); })
                    : std::vector<char>{};
    if (component.empty() && controller.empty())
        return 0;
    std::vector<char> bytes;
    Vst2Chunk::Build(component, controller, bytes);
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        return 0;
    mChunk = owned(new MemoryStream());
    int32 written = 0;
    mChunk->write(bytes.data(), static_cast<int32>(bytes.size()), &written);
    if (written != static_cast<int32>(bytes.size()))
    {
        mChunk = nullptr;
        return 0;
    }
    *data = mChunk->getData();
    return written;
}

int32_t BaseWrapper::ReadChunk(const void* data, int32_t size, bool isPreset)
{
    if (!mComponent)
        return 0;
    int64_t componentOffset = 0;
    int64_t componentSize = 0;
    int64_t controllerOffset = 0;
    int64_t controllerSize = 0;
    if (!Vst2Chunk::Parse(data, size, componentOffset, componentSize, controllerOffset, controllerSize))
    {
        CLog::GetInstance().Log("vst2", LogLevel::Error, "[VST2] setChunk refused: the lengths do not fit ",
                                size, " bytes");
        return 0;
    }
    // The queued changes are dropped by their consumers (the block step and the tick).
    mInputTransfer.RequestDiscard();
    mGuiTransfer.RequestDiscard();
    if (mQueuedDisplay)
        for (int32_t i = 0; i < mExportedCount; ++i)
            mQueuedDisplay[static_cast<size_t>(i)].mPending.store(0);

    auto* bytes = static_cast<char*>(const_cast<void*>(data));
    auto componentStream =
        owned(new VstPresetStream(componentSize ? bytes + componentOffset : nullptr, componentSize));
    auto controllerStream =
        owned(new VstPresetStream(controllerSize ? bytes + controllerOffset : nullptr, controllerSize));
    if (!isPreset)
    {
        MarkProject(*componentStream);
        MarkProject(*controllerStream);
    }
    auto ownController = QueryAs<Vst::IEditController>(mComponent);
    if (!mController || ownController.get() != mController.get())
    {
        mComponent->setState(componentStream);
        componentStream->seek(0, IBStream::kIBSeekSet, nullptr);
    }
    if (mController)
    {
        mController->setComponentState(componentStream);
        mController->setState(controllerStream);
    }
    return 0;
}

} // namespace Quenmar::Vst2
