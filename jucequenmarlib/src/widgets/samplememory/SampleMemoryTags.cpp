#include "widgets/samplememory/SampleMemoryTags.h"

#include "DeclarativeCore/SharedComponentMakers.h"
#include "widgets/samplememory/MultiSampleMemory.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

// Constant, so that no table can be composed before it is filled in.
constexpr SharedComponentMakers kMakers{nullptr, nullptr, nullptr,
                                        nullptr, nullptr, MultiSampleMemory::CreateForTag};

} // namespace

TagSpans SampleMemoryTags()
{
    TagSpans spans;
    spans.mSharedComponents = &kMakers;
    return spans;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
