#pragma once

namespace Quenmar::Platform
{

/// The operating-system id of the calling thread (the kernel's thread id).
int GetCurrentThreadId();

} // namespace Quenmar::Platform
