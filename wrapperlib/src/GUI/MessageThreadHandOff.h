#pragma once

#include <exception>
#include <functional>

namespace Quenmar::WrapperLib
{

/// Runs work on the library's JUCE message thread and waits for it: how the
/// host's UI thread reaches the GUI, which lives on the message thread.
/// Inline when the caller is the message thread, holds its access lock, or no
/// message thread runs. An exception the work throws is thrown again here.
/// False (work not run) when the message thread refused the message (it is
/// shutting down) or the calling thread is ending the process.
bool RunOnMessageThread(const std::function<void()>& work);

} // namespace Quenmar::WrapperLib
