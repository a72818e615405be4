#include "LocalTime.h"

namespace Quenmar::Platform
{

bool ToLocalTime(std::time_t time, std::tm& local)
{
    return ::localtime_r(&time, &local) != nullptr;
}

} // namespace Quenmar::Platform
