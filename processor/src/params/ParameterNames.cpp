#include "params/ParameterRows.h"
#include "params/ParameterSet.h"

namespace Quenmar::Processor
{

const char* GetParameterNameText(int32_t id)
{
    if (id < 0 || id >= kParameterCount)
        return nullptr;
    return kParameterRows[id].mName;
}

} // namespace Quenmar::Processor
