#include "processor/TarvexProcessorFactory.h"

#include "processor/TarvexProcessor.h"

#include <cstdio>

namespace Quenmar::Processor
{

TarvexProcessorFactory::TarvexProcessorFactory()
{
    std::snprintf(mVersion, sizeof(mVersion), "%s", "?.?.?");
    std::snprintf(mVendor, sizeof(mVendor), "%s", "Quenmar");
    std::snprintf(mName, sizeof(mName), "%s", "Tarvex");
}

IProcessor* TarvexProcessorFactory::CreateProcessor()
{
    // A processor whose construction throws is freed by the new-expression.
    return new TarvexProcessor();
}

} // namespace Quenmar::Processor
