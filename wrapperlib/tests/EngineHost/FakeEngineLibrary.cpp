// The fake engine libraries of the engine host's tests: one source, built once
// per variant with a definition that selects it.

#include "FakeEngine.h"

using namespace Quenmar::Testing;

namespace
{
FakeEngineConfig Config()
{
    FakeEngineConfig config;
    config.mRecord = false;
    config.mParameterCount = 8;
    config.mOutputs = 2;
#if defined(FAKE_ENGINE_VERSION)
    config.mVersion = FAKE_ENGINE_VERSION;
#endif
#if defined(FAKE_ENGINE_DUPLICATE_NAMES)
    config.mDuplicateNameIndex = 2;
#endif
#if defined(FAKE_ENGINE_FLOOD)
    config.mOutputChangesPerBlock = 600;
#endif
#if defined(FAKE_ENGINE_STREAMS)
    config.mFeedbackStreams = 3;
    config.mOutputs = 2;
#endif
#if defined(FAKE_ENGINE_ASYNC)
    config.mAsyncLoadBlocks = 10;
#endif
    return config;
}
} // namespace

#if !defined(FAKE_ENGINE_NO_FACTORY)
extern "C" __attribute__((visibility("default"))) Quenmar::Processor::IProcessorFactory* GetProcessorFactory()
{
    return new FakeEngineFactory(Config(), "FakeEngine");
}
#else
extern "C" __attribute__((visibility("default"))) int SomethingElse()
{
    return 1;
}
#endif

#if defined(FAKE_ENGINE_PRE)
extern "C" __attribute__((visibility("default"))) Quenmar::Processor::IProcessorFactory*
GetPreProcessorFactory()
{
    FakeEngineConfig config = Config();
    config.mNamePrefix = "Pre";
    config.mParameterCount = 6;
    config.mLastName = "PresetLoading";
    return new FakeEngineFactory(config, "FakePre");
}
#endif
