#pragma once
// Drives the sound engine library as its host does: loads the library, finds
// GetProcessorFactory by name, creates a processor, initialises it, sets the
// rate, loads a patch, then plays the note list block by block through
// ProcessBlock and collects the stereo output.
//
// Threads: one renderer on one thread.

#include "library/DynamicLibrary.h"
#include "processor/ProcessorInterface.h"
#include "RenderJob.h"

#include <string>
#include <vector>

namespace Quenmar::Render
{

struct RenderResult
{
    std::vector<float> mLeft;
    std::vector<float> mRight;
    float mSampleRate = 44100.0f;
    int mBlockSize = 0;
    std::string mVersion;
    std::string mVendor;
    std::string mName;
    /// Lines the engine sent through the host's handler.
    std::vector<std::string> mEngineMessages;
};

class EngineRenderer
{
public:
    EngineRenderer() = default;
    EngineRenderer(const EngineRenderer&) = delete;
    EngineRenderer& operator=(const EngineRenderer&) = delete;

    /// Loads the library and binds its entry point. False with the reason.
    bool Load(const std::string& path, std::string& error);
    /// One complete render of the job with a new processor. False with the reason.
    bool Render(const RenderJob& job, RenderResult& result, std::string& error);

private:
    DynamicLibrary mLibrary;
    Processor::GetProcessorFactoryFunction mEntry = nullptr;
};

/// The default engine library: tarvexProcessor.so in the folder of this program.
std::string DefaultLibraryPath();

} // namespace Quenmar::Render
