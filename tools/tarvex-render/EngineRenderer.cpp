#include "EngineRenderer.h"

#include "stlutils/PathUtils.h"
#include "ModulePath.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace Quenmar::Render
{

namespace
{

using namespace Quenmar::Processor;

/// The host's callbacks: keeps what the engine reports.
class Handler final : public IProcessorHandler
{
public:
    explicit Handler(std::vector<std::string>& lines) : mLines(lines) {}
    void Log(const char* text, int32_t type) override
    {
        const char* level = type == 1 ? "warning" : (type == 2 ? "error" : "notice");
        mLines.push_back(std::string(level) + ": " + (text != nullptr ? text : ""));
    }
    void DumpData(const void*, size_t size) override
    {
        mLines.push_back("dump of " + std::to_string(size) + " bytes");
    }

private:
    std::vector<std::string>& mLines;
};

struct ProcessorDeleter
{
    void operator()(IProcessor* processor) const { delete processor; }
};

struct FactoryDeleter
{
    void operator()(IProcessorFactory* factory) const { delete factory; }
};

std::string FixedText(const char (&field)[256])
{
    return std::string(field, std::find(field, field + 256, '\0'));
}

/// A MIDI word scheduled at a frame.
struct MidiAt
{
    long mFrame;
    int mOrder; // note-offs before note-ons at the same frame
    uint32_t mWord;
};

std::vector<MidiAt> Schedule(const std::vector<NoteEvent>& notes, double rate)
{
    std::vector<MidiAt> events;
    for (const NoteEvent& note : notes)
    {
        const long on = static_cast<long>(note.mStart * rate + 0.5);
        const long off = static_cast<long>((note.mStart + note.mDuration) * rate + 0.5);
        const uint32_t key = static_cast<uint32_t>(note.mNote) << 8;
        events.push_back({on, 1, 0x90u | key | (static_cast<uint32_t>(note.mVelocity) << 16)});
        events.push_back({std::max(off, on + 1), 0, 0x80u | key | (64u << 16)});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const MidiAt& a, const MidiAt& b)
                     { return a.mFrame != b.mFrame ? a.mFrame < b.mFrame : a.mOrder < b.mOrder; });
    return events;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

std::string DefaultLibraryPath()
{
    const std::string folder = GetFolderFromPath(Platform::GetExecutablePath());
    return (folder.empty() ? std::string(".") : folder) + "/tarvexProcessor.so";
}

bool EngineRenderer::Load(const std::string& path, std::string& error)
{
    if (!mLibrary.LoadLib(path, false))
    {
        error = "Cannot load " + path + ": " + mLibrary.GetErrorText();
        return false;
    }
    mEntry = mLibrary.GetFunction<GetProcessorFactoryFunction>("GetProcessorFactory");
    if (mEntry == nullptr)
    {
        error = path + " has no entry point GetProcessorFactory";
        return false;
    }
    return true;
}

bool EngineRenderer::Render(const RenderJob& job, RenderResult& result, std::string& error)
{
    if (mEntry == nullptr)
    {
        error = "No engine library loaded";
        return false;
    }
    std::unique_ptr<IProcessorFactory, FactoryDeleter> factory(mEntry());
    if (!factory)
    {
        error = "GetProcessorFactory returned no factory";
        return false;
    }
    result.mVersion = FixedText(factory->mVersion);
    result.mVendor = FixedText(factory->mVendor);
    result.mName = FixedText(factory->mName);
    if (factory->GetVersion() < 9)
    {
        error =
            "The engine serves interface version " + std::to_string(factory->GetVersion()) + "; 9 is needed";
        return false;
    }
    std::unique_ptr<IProcessor, ProcessorDeleter> created(factory->CreateProcessor());
    auto* processor = static_cast<IProcessor_V9*>(created.get());
    if (processor == nullptr)
    {
        error = "The factory created no processor";
        return false;
    }

    Handler handler(result.mEngineMessages);
    Info* info = processor->GetInfo();
    if (info == nullptr || info->mInterfaceVersion < 9 || !processor->Initialize(&handler))
    {
        error = "The processor did not initialise at interface level 9";
        return false;
    }
    std::map<std::string, int32_t> ids;
    for (int32_t index = 0; index < info->mParameterNumber; ++index)
    {
        char name[256] = {};
        uint32_t id = 0;
        if (processor->GetParameterInfo(static_cast<uint32_t>(index), &id, name))
            ids[std::string(name, std::find(name, name + 255, '\0'))] = static_cast<int32_t>(id);
    }

    const float rate = job.mSampleRate;
    const int32_t blockSize = processor->GetBlockSize(rate);
    if (blockSize <= 0 || blockSize > 65536)
    {
        error = "The engine asked for a block size of " + std::to_string(blockSize);
        return false;
    }
    info->mBlockSize = blockSize;
    processor->SetSampleRate(&rate);
    result.mSampleRate = rate;
    result.mBlockSize = blockSize;

    // The patch: the given chunk, else the engine's own default patch, applied through SetState.
    std::vector<uint8_t> chunk;
    if (!job.mStatePath.empty())
    {
        if (!ReadFile(job.mStatePath, chunk))
        {
            error = "Cannot read the state chunk " + job.mStatePath;
            return false;
        }
    }
    else
    {
        size_t size = 0;
        processor->GetState(nullptr, &size);
        chunk.resize(size);
        if (size == 0 || !processor->GetState(chunk.data(), &size))
        {
            error = "The engine gave no default state";
            return false;
        }
    }
    processor->SetState(chunk.data(), chunk.size());
    for (const auto& [name, value] : job.mParameters)
    {
        int32_t id = -1;
        const auto found = ids.find(name);
        if (found != ids.end())
            id = found->second;
        else if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos &&
                 name.size() < 6)
            id = std::atoi(name.c_str());
        if (id < 0 || id >= info->mParameterNumber)
        {
            error = "Unknown parameter " + name;
            return false;
        }
        processor->SetParameter(id, value);
    }

    double seconds = 1.0;
    for (const NoteEvent& note : job.mNotes)
        seconds = std::max(seconds, note.mStart + note.mDuration + 1.0);
    if (job.mLength)
        seconds = *job.mLength;
    const long frames = static_cast<long>(seconds * rate + 0.5);
    result.mLeft.assign(static_cast<size_t>(frames), 0.0f);
    result.mRight.assign(static_cast<size_t>(frames), 0.0f);

    const std::vector<MidiAt> midi = Schedule(job.mNotes, rate);
    size_t next = 0;
    std::vector<float> silence(static_cast<size_t>(blockSize), 0.0f);
    for (long position = 0; position < frames; position += blockSize)
    {
        const long count = std::min<long>(blockSize, frames - position);
        processor->BeginParameterChanges();
        processor->EndParameterChanges();
        for (; next < midi.size() && midi[next].mFrame < position + count; ++next)
            processor->HandleShortMidi(&midi[next].mWord);

        float* outputs[2] = {result.mLeft.data() + position, result.mRight.data() + position};
        float* inputs[2] = {silence.data(), silence.data()};
        HostProcessData data;
        data.mOutputs = outputs;
        data.mOutputCount = 2;
        data.mAuxInputs = inputs;
        data.mAuxInputCount = 2;
        data.mFrameCount = static_cast<uint32_t>(count);
        data.mTiming.mSampleRate = rate;
        data.mTiming.mTempo = job.mTempo;
        data.mTimingV3 = data.mTiming;
        processor->ProcessBlock(&data);

        OutputParameterChange* changes = nullptr;
        int32_t changeCount = 0;
        processor->GetOutputParameterChanges(&changes, &changeCount);
        OutputDataBlock* blocks = nullptr;
        int32_t blockCount = 0;
        processor->GetOutputData(&blocks, &blockCount);
        OutputEvent* events = nullptr;
        int32_t eventCount = 0;
        processor->GetOutputEvents(&events, &eventCount);
    }
    return true;
}

} // namespace Quenmar::Render
