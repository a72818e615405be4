#include "wrapperlib/src/VST3/BaseControllerInitFirst.h"

#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <atomic>

namespace Quenmar::WrapperLib
{

namespace
{
std::atomic<int> gInstanceCount{0};
}

BaseControllerInitFirst::BaseControllerInitFirst()
{
    PluginMessageThread::Acquire();
    ++gInstanceCount;
}

BaseControllerInitFirst::~BaseControllerInitFirst()
{
    --gInstanceCount;
    PluginMessageThread::Release();
}

int BaseControllerInitFirst::GetInstanceCount()
{
    return gInstanceCount.load();
}

} // namespace Quenmar::WrapperLib
