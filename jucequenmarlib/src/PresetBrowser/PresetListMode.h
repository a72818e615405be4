#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// List modes of the browser.
enum PresetListMode : int
{
    ePresetListAll = 0,
    ePresetListFavorites = 1,
    ePresetListTag = 2,
    ePresetListUserBanks = 3,
};

} // namespace Quenmar::JuceQuenmarLib
