#pragma once

namespace Quenmar::Platform
{

/// The operating-system id of this process.
int GetCurrentProcessId();

} // namespace Quenmar::Platform
