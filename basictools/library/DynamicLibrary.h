#pragma once

#include "DynamicLibraryPlatform.h"

#include <string>

namespace Quenmar
{

/// One run-time library loaded by the feature that owns this object (the preset database, the sample
/// file binding, the MIDI-port factory). Find the file with Resources::GetLibraryPath, load it, then
/// bind each entry point by name and check it. The library is released with the object.
///
/// Threads: used by its owner only.
class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    /// Loads the library file (a library loaded before by this object is released first) and keeps
    /// the flag. False, with the system's reason in GetErrorText, when it cannot be loaded.
    bool LoadLib(const std::string& path, bool flag);

    /// The system's reason for the last failed load; empty after a successful one.
    const std::string& GetErrorText() const { return mErrorText; }

    bool IsLoaded() const { return mHandle != nullptr; }
    /// The system handle (what a VST3 module entry takes); null when nothing is loaded.
    Platform::LibraryHandle GetHandle() const { return mHandle; }
    /// Unloads the library when one is loaded and forgets the handle.
    void Free() { Release(); }
    bool GetFlag() const { return mFlag; }

    /// The address of an entry point, or null when the library has none of that name (or nothing is
    /// loaded).
    void* GetSymbol(const char* name) const { return Platform::FindLibrarySymbol(mHandle, name); }

    /// An entry point as a function pointer of the given type, or null.
    template <class Function> Function GetFunction(const char* name) const
    {
        return reinterpret_cast<Function>(GetSymbol(name));
    }

private:
    void Release();

    Platform::LibraryHandle mHandle = nullptr;
    bool mFlag = false;
    std::string mErrorText;
};

} // namespace Quenmar
