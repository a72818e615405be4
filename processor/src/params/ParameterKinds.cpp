#include "params/ParameterRows.h"
#include "params/ParameterSet.h"

namespace Quenmar::Processor
{

ParamKind GetParameterKind(int32_t id)
{
    if (id < 0 || id >= kParameterCount)
        return ParamKind::Command;
    return kParameterRows[id].mKind;
}

} // namespace Quenmar::Processor
