#pragma once

#include <cstdint>
#include <string>

namespace Quenmar
{

/// Base of the loaders of description files that must be read once per process (per loaded
/// library), whichever plug-in instance and thread asks first. A derived loader reads the file named
/// by mFilePath in ReadContent; Load decides whether to run it, keyed by the path (compared as bytes),
/// and remembers the outcome for every later Load of that path.
///
/// Threads: any thread may call Load. Different paths are read in parallel; a thread asking for a
/// path that another thread is reading waits for it and gets its status. ReadContent must not Load
/// its own path (the locks are not recursive).
class MultiThreadLoader
{
public:
    /// Not read yet; a ReadContent that returns it leaves the path to be read again.
    static constexpr int32_t kStatusNotRead = 0;
    /// The status a failed read should return; also stored when ReadContent throws.
    static constexpr int32_t kStatusFailed = 2;

    virtual ~MultiThreadLoader();

    /// The stored status of the path when it was read before in this process; otherwise runs this
    /// loader's ReadContent(argument) and stores its result. An exception of ReadContent is logged
    /// ("description", error) and stored as kStatusFailed; it never leaves Load.
    int32_t Load(const std::string& path, void* argument);

protected:
    /// Reads the file named by mFilePath; the argument is the caller's. Returns the status to store.
    virtual int32_t ReadContent(void* argument) = 0;

    /// The path being read, set by Load just before ReadContent runs.
    std::string mFilePath;
};

} // namespace Quenmar
