#pragma once

#include "singleton/CSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// One engine processor named by the description file.
struct ProcessorDescriptor
{
    std::string mLibraryPath;
    std::string mProcessorInstanceName;
    int32_t mProcessorId = 0;
    int32_t mIsMain = 0;
};

/// The processors of the loaded library, in the order they were read. Written
/// only while the description file is read (under the parse-once loader's
/// lock); read without lock afterwards.
class ProcessorDescriptors : public CSingleton<ProcessorDescriptors>
{
public:
    bool AddDescriptor(const std::string& libraryPath, const std::string& instanceName, bool isMain);
    /// The first description with that exact instance name; the empty one
    /// (id -1, after a log) when none.
    const ProcessorDescriptor& GetProcessor(const std::string& instanceName) const;
    /// The first description marked main; the empty one (after a log) when none.
    const ProcessorDescriptor& GetMainProcessor() const;
    bool Contains(const std::string& instanceName) const;
    std::string Dump() const;

    const std::vector<ProcessorDescriptor>& GetDescriptors() const { return mDescriptors; }
    /// Empties the list (tests, and a library that reloads its description).
    void Clear() { mDescriptors.clear(); }

private:
    friend class CSingleton<ProcessorDescriptors>;
    // The empty description answers failed look-ups: its id must not be that
    // of the first real processor.
    ProcessorDescriptors() { mEmpty.mProcessorId = -1; }

    std::vector<ProcessorDescriptor> mDescriptors;
    ProcessorDescriptor mEmpty;
};

} // namespace Quenmar::WrapperLib
