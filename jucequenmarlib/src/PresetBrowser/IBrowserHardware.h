#pragma once

#include "Preset/PresetData.h"

#include <cstddef>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// What a controller keyboard's screen shows for one browsing step.
struct HardwareBrowseDisplay
{
    std::string mItem;
    std::string mCategory;
    std::string mDetail;
    bool mIsLoadedPreset = false;

    bool operator==(const HardwareBrowseDisplay& other) const
    {
        return mItem == other.mItem && mCategory == other.mCategory && mDetail == other.mDetail &&
               mIsLoadedPreset == other.mIsLoadedPreset;
    }
};

/// The keyboard buttons whose held state the browser keeps while a hand is on them: the preset
/// steps, the part tabs and the preset button.
enum class HardwareButton
{
    kPrevious,
    kNext,
    kLive,
    kPart1,
    kPart2,
    kValidate,
};
constexpr std::size_t kHardwareButtonCount = static_cast<std::size_t>(HardwareButton::kValidate) + 1;

/// The hardware manager of a plug-in instance as the preset browser uses it:
/// it shows presets and the browsing position on a connected controller
/// keyboard. The plug-in's hardware manager implements it; the browser only
/// holds a pointer it does not own. Message thread.
class IBrowserHardware
{
public:
    virtual ~IBrowserHardware() = default;

    /// Shows a preset (name, bank, parts) on the controller.
    virtual void ShowPreset(const PresetData& preset, int part, int slot) = 0;
    /// Shows the current preset again.
    virtual void RefreshPresetDisplay(bool force) = 0;
    virtual void ShowBrowseDisplay(const HardwareBrowseDisplay& display) = 0;
    /// Switches the browsing screen on or off (nothing when unchanged).
    virtual void SetBrowsingScreen(bool on) = 0;
    /// The marker shown with a liked preset's name.
    virtual std::string GetFavoriteMarker() const = 0;
    /// 0..2: normal, adding a part, replacing a part.
    virtual void SetPartMode(unsigned int mode) = 0;
    virtual void ResetPartMapping() = 0;
    virtual void RefreshBrowserState() = 0;
    /// True for the one controller model whose climb to the root stops there.
    virtual bool MatchesFixedModel() const = 0;
    virtual void OnBrowserNamesChanged() = 0;
    virtual void SetFavoritesMode(bool on) = 0;
};

} // namespace Quenmar::JuceQuenmarLib
