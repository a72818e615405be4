#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include "wrapperlib/src/Params/ParamsLog.h"

namespace Quenmar::WrapperLib
{

bool ProcessorDescriptors::AddDescriptor(const std::string& libraryPath, const std::string& instanceName,
                                         bool isMain)
{
    if (libraryPath.empty() || instanceName.empty())
    {
        ParamsLog::Log("description", ParamsLog::kError, "empty id or type of descriptor");
        return false;
    }
    ProcessorDescriptor descriptor;
    descriptor.mLibraryPath = libraryPath;
    descriptor.mProcessorInstanceName = instanceName;
    descriptor.mIsMain = isMain ? 1 : 0;
    descriptor.mProcessorId = static_cast<int32_t>(mDescriptors.size());
    mDescriptors.push_back(std::move(descriptor));
    return true;
}

bool ProcessorDescriptors::Contains(const std::string& instanceName) const
{
    for (const auto& descriptor : mDescriptors)
        if (descriptor.mProcessorInstanceName == instanceName)
            return true;
    return false;
}

const ProcessorDescriptor& ProcessorDescriptors::GetProcessor(const std::string& instanceName) const
{
    for (const auto& descriptor : mDescriptors)
        if (descriptor.mProcessorInstanceName == instanceName)
            return descriptor;
    ParamsLog::Log("description", ParamsLog::kError,
                   "ProcessorDescriptors: processor not found: " + instanceName);
    return mEmpty;
}

const ProcessorDescriptor& ProcessorDescriptors::GetMainProcessor() const
{
    for (const auto& descriptor : mDescriptors)
        if (descriptor.mIsMain != 0)
            return descriptor;
    ParamsLog::Log("description", ParamsLog::kError, "ProcessorDescriptors: main processor not found.");
    return mEmpty;
}

std::string ProcessorDescriptors::Dump() const
{
    std::string text;
    for (size_t i = 0; i < mDescriptors.size(); ++i)
    {
        const auto& d = mDescriptors[i];
        text += "ProcessorDescriptor idx" + std::to_string(i) + " Type:" + d.mLibraryPath +
                " Name:" + d.mProcessorInstanceName + " Id:" + std::to_string(d.mProcessorId) + "\n";
    }
    return text;
}

} // namespace Quenmar::WrapperLib
