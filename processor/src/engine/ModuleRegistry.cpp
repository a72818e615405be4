#include "engine/ModuleRegistry.h"

namespace Quenmar::Processor
{

namespace
{
// Constant-initialised, so registrations from other files' static
// initialisers never run before it exists.
ModuleFactory sFactories[static_cast<int>(ModuleKind::Count)] = {};
} // namespace

bool ModuleRegistry::Register(ModuleKind kind, ModuleFactory factory)
{
    const int index = static_cast<int>(kind);
    if (index >= 0 && index < static_cast<int>(ModuleKind::Count))
        sFactories[index] = factory;
    return true;
}

ModuleFactory ModuleRegistry::Find(ModuleKind kind)
{
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= static_cast<int>(ModuleKind::Count))
        return nullptr;
    return sFactories[index];
}

} // namespace Quenmar::Processor
