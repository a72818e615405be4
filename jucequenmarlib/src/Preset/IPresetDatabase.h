#pragma once

#include "Preset/PresetDataId.h"

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// What saving and importing presets need of the preset database and the
/// browser's list. The preset browser controller implements it.
///
/// Threads: the message thread.
class IPresetDatabase
{
public:
    virtual ~IPresetDatabase() = default;

    /// Inserts or updates the preset's row (time 0: the file's time).
    virtual void AddPresetToDatabase(const PresetDataId& id, const std::string& path, std::uint64_t time,
                                     bool useTransaction) = 0;
    /// A visible preset of that name, instrument and pack (and factory flag when asked).
    virtual bool PresetExists(const PresetDataId& id, bool matchFactory) = 0;
    /// The file of such a preset; empty when none.
    virtual std::string GetPresetPath(const PresetDataId& id, bool matchFactory) = 0;
    /// Any preset of that name, in any pack or instrument.
    virtual bool PresetNameExists(const std::string& name) = 0;
    /// Any pack of that name.
    virtual bool BankExists(const std::string& name) = 0;
    virtual void UpdateSmartFilledControllers(bool refilter) = 0;
    virtual void RefreshPresetList(bool refilter, bool scrollToPreset) = 0;
    /// The database file; its folder is the presets root.
    virtual std::string GetDatabasePath() const = 0;
    /// Records that the preset file at that path ("/" separators) was opened now.
    virtual void UpdateTimeLastOpen(const std::string& path) = 0;
    /// A synchronous load applied a preset, whole or (`part`) into one part.
    virtual void OnPresetLoaded(bool part) = 0;
};

} // namespace Quenmar::JuceQuenmarLib
