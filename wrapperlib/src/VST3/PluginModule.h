#pragma once

#include "pluginterfaces/base/ipluginbase.h"

namespace Quenmar::WrapperLib::PluginModule
{

/// The module's side of the VST3 entry points; ModuleEntry.cpp exports them.

/// Counts a user of the module; true.
bool InitDll();
/// Counts one out; false once the count has gone below zero.
bool ExitDll();
int GetUserCount();

/// The process's one factory while referenced (a reference is added for the
/// caller); after the last release the next call builds a new one with the
/// same classes. Creation is serialised. Null only when building it failed
/// (logged). Any thread.
Steinberg::IPluginFactory* GetPluginFactory();

/// The class records, built once per process: 0 the audio module, 1 the
/// compatibility class.
const Steinberg::PClassInfo2& GetAudioModuleClassInfo();
const Steinberg::PClassInfo2& GetCompatibilityClassInfo();

} // namespace Quenmar::WrapperLib::PluginModule
