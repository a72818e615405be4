#include "wrapperlib/src/VST3/IEngineHost.h"

namespace Quenmar::WrapperLib
{

std::unique_ptr<IEngineHost> MakeEngineHost()
{
    return nullptr;
}

} // namespace Quenmar::WrapperLib
