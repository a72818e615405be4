// The library's one exported entry point.

#include "processor/TarvexProcessorFactory.h"

extern "C" __attribute__((visibility("default"))) Quenmar::Processor::IProcessorFactory* GetProcessorFactory()
{
    return new Quenmar::Processor::TarvexProcessorFactory();
}
