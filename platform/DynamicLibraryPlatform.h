#pragma once

#include <string>

namespace Quenmar::Platform
{

/// An opaque handle of a loaded run-time library (null when nothing is loaded).
using LibraryHandle = void*;

/// Loads a library file, resolving every symbol now and keeping them local to it. On failure the
/// handle is null and the error text holds the system's reason.
LibraryHandle OpenLibrary(const std::string& path, std::string& errorText);

/// The address of an exported symbol, or null when the library has none of that name.
void* FindLibrarySymbol(LibraryHandle library, const char* name);

/// Releases a library obtained from OpenLibrary (nothing for null).
void CloseLibrary(LibraryHandle library);

/// One more reference on the loaded library that contains this code (null
/// when the code is in the program itself): the library stays in memory
/// until CloseLibrary releases it, whoever else unloads it meanwhile.
LibraryHandle HoldOwnLibrary();

/// True when the library file is loaded in this process now (it is not loaded by asking).
bool IsLibraryLoaded(const std::string& path);

} // namespace Quenmar::Platform
