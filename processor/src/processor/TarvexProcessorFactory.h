#pragma once
// The factory the library's entry point returns: interface version 9, its
// three texts, and new processors.
//
// Threads: any thread; each factory is independent.

#include "processor/ProcessorInterface.h"

namespace Quenmar::Processor
{

class TarvexProcessorFactory final : public IProcessorFactory
{
public:
    static constexpr int32_t kInterfaceVersion = 9;

    TarvexProcessorFactory();
    int32_t GetVersion() override { return kInterfaceVersion; }
    IProcessor* CreateProcessor() override;
};

} // namespace Quenmar::Processor
