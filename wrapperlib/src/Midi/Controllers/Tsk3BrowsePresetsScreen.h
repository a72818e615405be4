#pragma once

// The third-generation keyboard's preset page: the browsed (or loaded)
// preset's name, marked "*" when the loaded preset is edited, the icons of
// its instruments and its category line. The encoder walks the presets and
// its click loads the highlighted one; on the part-swap page the click
// confirms the part's preset instead.

#include "wrapperlib/src/Midi/Controllers/Tsk3Screen2L.h"

#include <boost/signals2/connection.hpp>

namespace Quenmar::WrapperLib
{

class Tsk3BrowsePresetsScreen : public Tsk3Screen2L
{
public:
    static constexpr const char* kSplitPrompt = "PRESS A KEY TO SET SPLIT POINT";

    Tsk3BrowsePresetsScreen(std::string name, OutputHWManager& manager, bool isHotswapSlot);
    ~Tsk3BrowsePresetsScreen() override;

    void UpdateContent(bool display) override;
    bool HandleControllerEvent(const ControllerEvent& event) override;
    /// Line 1: the shown preset's name, "*" after it when the loaded preset is shown edited.
    void UpdatePresetName();
    /// The name, the instruments' icons and (not on the part-swap page) the category line.
    void UpdateIcons();

    bool IsHotswapSlot() const { return mIsHotswapSlot; }

private:
    bool mIsHotswapSlot;
    boost::signals2::scoped_connection mPresetUpdated;
};

} // namespace Quenmar::WrapperLib
