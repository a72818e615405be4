#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// What the preset browser controller asks of the main preset toolbar it is
/// given (the toolbar lives above the controllers and implements this).
///
/// Threads: the message thread.
class IBrowserToolbar
{
public:
    virtual ~IBrowserToolbar() = default;
    /// Whether one of the toolbar's preset lists is open and on screen.
    virtual bool IsPresetListShown() const = 0;
    /// The loader's result code for a queued load (PresetLoadResult); nothing unless told.
    virtual void OnPresetLoadResult(int code) { (void)code; }
    /// Closes the toolbar's preset panel when it has one (a load some steps away).
    virtual void HidePopupContainer() {}
    /// The browser's list was stepped to that row (its pending row): the toolbar's own preset lists
    /// that are on screen follow it.
    virtual void OnPresetStepped(int row) { (void)row; }
    /// Another view made a preset the model's current one (and asked for its load): the toolbar
    /// shows it at once.
    virtual void ShowModelsCurrentPreset() {}
    /// The loaded preset's favourite mark changed: the favourite button shows it.
    virtual void SetFavoriteButton(bool favorite) { (void)favorite; }
};

} // namespace Quenmar::JuceQuenmarLib
