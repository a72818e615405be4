#pragma once

#include "Preset/PresetDataId.h"

namespace Quenmar::JuceQuenmarLib
{

/// What the save pop-up tells the widget that opened it: the finished id to
/// write, and that it closed. Message thread only.
class SavePopupListener
{
public:
    virtual ~SavePopupListener() = default;
    /// The id as entered; the flag is true from the pop-up.
    virtual void PopupSaveOk(const PresetDataId& id, bool fromPopup) = 0;
    virtual void PopupClosed() {}
};

} // namespace Quenmar::JuceQuenmarLib
