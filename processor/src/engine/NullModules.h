#pragma once
// Silent stand-ins for modules whose implementation is not registered: their
// outputs are zeroed ports, they never compute. They keep the engine whole so
// it can render (silence from that module) before every module exists.

#include "engine/IModule.h"

#include <memory>

namespace Quenmar::Processor
{

/// A null module of the given kind with `outputs` silent outputs.
std::unique_ptr<IModule> CreateNullModule(int kindIndex, int outputs);

} // namespace Quenmar::Processor
