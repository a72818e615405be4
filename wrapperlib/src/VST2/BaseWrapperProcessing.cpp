// The block step, the parameter transfer and the 50 ms tick of the wrapper.
#include "wrapperlib/src/VST2/BaseWrapper.h"

namespace Quenmar::Vst2
{

using namespace Steinberg;

void BaseWrapper::AddParameterChange(Vst::ParamID id, double value, int32_t offset)
{
    QueueForController(id, value, offset);
    mInputTransfer.Add(id, value, offset);
}

void BaseWrapper::QueueForController(Vst::ParamID id, double value, int32_t offset)
{
    if (!mGuiTransfer.Add(id, value, offset))
        return;
    // The host's display of the parameter shows the queued value until the tick applies it.
    const int32_t index = GetVst2Index(id);
    if (index >= 0 && mQueuedDisplay)
    {
        QueuedDisplay& display = mQueuedDisplay[static_cast<size_t>(index)];
        display.mValue.store(value, std::memory_order_relaxed);
        display.mPending.fetch_add(1, std::memory_order_release);
    }
}

bool BaseWrapper::FindQueuedValue(Vst::ParamID id, double& value) const
{
    const int32_t index = GetVst2Index(id);
    if (index < 0 || !mQueuedDisplay)
        return false;
    const QueuedDisplay& display = mQueuedDisplay[static_cast<size_t>(index)];
    if (display.mPending.load(std::memory_order_acquire) <= 0)
        return false;
    value = display.mValue.load(std::memory_order_relaxed);
    return true;
}

void BaseWrapper::ApplyPendingProcessLevel()
{
    const int32_t mode = mPendingProcessMode.exchange(-1);
    if (mode < 0)
        return;
    mProcessMode = mode;
    if (mProcessing.load())
    {
        mProcessor->setProcessing(false);
        ApplyProcessSetup();
        mProcessor->setProcessing(true);
    }
    else
    {
        ApplyProcessSetup();
    }
}

void BaseWrapper::OnTimer()
{
    if (!mController)
        return;
    if (mProcessor)
        ApplyPendingProcessLevel();
    if (mMidiTableStale.exchange(false))
        BuildMidiControllerTable();
    ApplyQueuedControllerChanges();
}

void BaseWrapper::ApplyQueuedControllerChanges()
{
    ParameterChange change;
    while (mOutputTransfer.Get(change))
        mController->setParamNormalized(change.mId, change.mValue);

    mSnapshotTransfer.Clear();
    const size_t room = mSnapshotTransfer.GetCapacity() > 0 ? mSnapshotTransfer.GetCapacity() - 1 : 0;
    size_t moved = 0;
    while (moved < room && mGuiTransfer.Get(change))
    {
        mSnapshotTransfer.Add(change.mId, change.mValue, change.mOffset);
        ++moved;
    }
    while (mSnapshotTransfer.Get(change))
    {
        mController->setParamNormalized(change.mId, change.mValue);
        const int32_t index = GetVst2Index(change.mId);
        if (index >= 0 && mQueuedDisplay)
        {
            auto& pending = mQueuedDisplay[static_cast<size_t>(index)].mPending;
            int32_t count = pending.load();
            while (count > 0 && !pending.compare_exchange_weak(count, count - 1))
            {
            }
        }
    }
}

void BaseWrapper::TrackHostProcessLevel(int32_t level)
{
    if (level == mLastProcessLevel)
        return;
    mLastProcessLevel = level;
    mBlockProcessMode = level == kHostLevelOffline ? Vst::kOffline : Vst::kRealtime;
    // Setting up the processor again may allocate and lock: the tick does it
    // on the message thread, never this audio thread.
    mPendingProcessMode.store(mBlockProcessMode);
}

void BaseWrapper::ApplyInputChanges()
{
    ParameterChange change;
    while (mInputTransfer.Get(change))
    {
        int32 index = 0;
        if (Vst::IParamValueQueue* queue = mInputChanges.addParameterData(change.mId, index))
            queue->addPoint(change.mOffset, change.mValue, index);
    }
}

void BaseWrapper::StampEventPositions()
{
    if (!mInputEvents || mInputEvents->getEventCount() == 0)
        return;
    const uint32 needed = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kProjectTimeMusicValid;
    if (!mProcessData.processContext || (mProcessContext.state & needed) != needed ||
        mProcessContext.sampleRate <= 0.0)
        return;
    const int32 count = mInputEvents->getEventCount();
    for (int32 i = 0; i < count; ++i)
    {
        Vst::Event* event = mInputEvents->GetEventByIndex(i);
        event->ppqPosition = mProcessContext.projectTimeMusic +
                             event->sampleOffset * mProcessContext.tempo / 60.0 / mProcessContext.sampleRate;
    }
}

void BaseWrapper::TranslateEvent(const MidiTranslation& translation, int32_t offset)
{
    switch (translation.mKind)
    {
    case MidiTranslation::Kind::kEvent:
    {
        if (!mInputEvents)
            return;
        Vst::Event event = translation.mEvent;
        mInputEvents->addEvent(event);
        return;
    }
    case MidiTranslation::Kind::kController:
    {
        const int32_t bus = translation.mEvent.busIndex;
        const std::atomic<int32_t>* table =
            bus < kMaxEventBuses ? MidiTable(bus, translation.mChannel) : nullptr;
        if (table == nullptr || translation.mEntry < 0 || translation.mEntry >= kMidiControllerEntries)
            return;
        const int32_t id = table[translation.mEntry].load(std::memory_order_relaxed);
        if (static_cast<Vst::ParamID>(id) == kNoParamId)
            return;
        int32 index = 0;
        if (Vst::IParamValueQueue* queue =
                mInputChanges.addParameterData(static_cast<Vst::ParamID>(id), index))
            queue->addPoint(offset, translation.mValue, index);
        QueueForController(static_cast<Vst::ParamID>(id), translation.mValue, offset);
        return;
    }
    case MidiTranslation::Kind::kProgramChange:
    {
        const Vst::ParamID id = mProgramChangeParameterIDs[static_cast<size_t>(translation.mChannel)];
        const int32 vst3Index = mProgramChangeParameterIdxs[static_cast<size_t>(translation.mChannel)];
        if (id == kNoParamId || !mController)
            return;
        Vst::ParameterInfo info{};
        double value = 0.0;
        if (mController->getParameterInfo(vst3Index, info) == kResultTrue &&
            ProgramChangeValue(translation.mProgram, info.stepCount, value))
            AddParameterChange(id, value, offset);
        return;
    }
    default:
        return;
    }
}

void BaseWrapper::RunProcessBlock(int32_t frames)
{
    if (!mProcessor)
        return;
    mProcessData.numSamples = frames;
    if (!mProcessing.load())
    {
        mProcessor->setProcessing(true);
        mProcessing.store(true);
    }
    mProcessData.inputEvents = mInputEvents.get();
    mProcessData.outputEvents = mOutputEvents.get();
    FillProcessContext();
    StampEventPositions();
    ApplyInputChanges();
    mProcessData.inputParameterChanges = &mInputChanges;
    mProcessData.outputParameterChanges = &mOutputChanges;
    mOutputChanges.ClearQueue();
    mProcessData.processMode = mBlockProcessMode;

    mProcessor->process(mProcessData);

    const int32 queues = mOutputChanges.getParameterCount();
    for (int32 q = 0; q < queues; ++q)
    {
        Vst::IParamValueQueue* queue = mOutputChanges.getParameterData(q);
        const Vst::ParamID id = queue->getParameterId();
        const int32 points = queue->getPointCount();
        for (int32 p = 0; p < points; ++p)
        {
            int32 offset = 0;
            Vst::ParamValue value = 0.0;
            if (queue->getPoint(p, offset, value) == kResultTrue)
                mOutputTransfer.Add(id, value, offset);
        }
    }
    SendOutputEvents();
    mInputChanges.ClearQueue();
    if (mInputEvents)
        mInputEvents->Clear();
}

} // namespace Quenmar::Vst2
