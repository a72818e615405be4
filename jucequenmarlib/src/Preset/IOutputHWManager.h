#pragma once

// The hardware output manager of a plug-in instance as the preset side reaches
// it (IPresetManager::GetOutputHWManager): what a connected controller
// keyboard shows of the presets and which keyboard it is. The plug-in's
// manager implements it. Message thread.

#include "Preset/PresetData.h"

#include <string>

namespace Quenmar::JuceQuenmarLib
{

class IOutputHWManager
{
public:
    virtual ~IOutputHWManager() = default;

    /// Stores the preset and shows it; asLoaded false while browsing.
    virtual void ShowPreset(const PresetData& preset, bool refresh, bool asLoaded) = 0;
    /// The preset manager's current preset, as loaded; nothing without a preset manager.
    virtual void ShowCurrentPreset(bool refresh) = 0;
    /// The marker shown before a liked preset's name.
    virtual std::string GetLikedPrefix() const = 0;
    /// Which of the maker's keyboards the current controller is (exact names).
    virtual bool IsTskm3Keyboard() const = 0;
    virtual bool IsPocketra3Keyboard() const = 0;
    virtual bool IsTsk3Keyboard() const = 0;
    /// The current controller definition lets the keyboard choose the filtering mode.
    virtual bool CanSelectFilteringMode() const = 0;
    /// The browser loads into that part of a multi preset (0: the whole preset): the keyboard
    /// shows whether the browsed preset adds or replaces it. True when its screen changed for it.
    virtual bool SetAddOrReplacePart(unsigned part) = 0;
};

} // namespace Quenmar::JuceQuenmarLib
