#pragma once

namespace Quenmar
{

/// Counts one plug-in instance in (call from its constructor). The first
/// instance of the process looks "log.conf" up in the resource folders and,
/// when found, loads it into the library's log.
void InitLogForInstance();

/// Counts one plug-in instance out (call from its destructor). The last one
/// destroys the log, closing its file; the next first instance starts a new
/// log and reads "log.conf" again.
void ReleaseLogForInstance();

/// The number of instances counted in now.
int GetLogInstanceCount();

} // namespace Quenmar
