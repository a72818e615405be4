#pragma once

#include "wrapperlib/src/VST3/EngineSwapControl.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
class SmartComponent;
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

namespace Quenmar::WrapperLib
{

class BaseController;
class ControllerEditor;
class JucedUIBuilder;

/// The GUIs of the instruments in slots 1 and 2, shown inside the main GUI:
/// the instrument's own description is built into the main GUI's holder view
/// of the slot, its specific toolbars and its settings panel move into
/// holders of the main GUI, and all of it goes back and is torn down when the
/// slot's instrument changes or the editor is rebuilt. Message thread only.
class ControllerSlotGuis
{
public:
    /// The instrument that gets a bottom padding constant before its GUI is built.
    static constexpr const char* kPaddedInstrument = "Drovan V";
    static constexpr const char* kPaddingConstant = "CORVANE_BOTTOM_PADDING";
    static constexpr double kPadding = 30.0;

    /// What of the instance the slot GUIs change besides its operations: the processor slots
    /// (the instrument GUI each shows) and whether each slot's GUI is on screen.
    struct SharedState
    {
        EngineSwapControl::SlotBank& mSlots;
        std::array<std::atomic<bool>, 3>& mGuiVisible;
    };

    ControllerSlotGuis(BaseController& owner, ControllerEditor& editor, const SharedState& shared);

    /// Builds the instrument's GUI into the holder of the slot; false when
    /// the holder or the file is missing, the build failed or the toolbars
    /// did not fit (what was built is kept).
    bool LoadSlotGui(std::uint32_t slot, const std::string& instrumentName, bool keepCaches);
    /// Hands the moved parts back and tears the slot's GUI down; the previous visibility.
    bool UnloadSlotGui(std::uint32_t slot, bool notify);
    /// (Re)builds part index's GUI when its instrument changed (index 1..2).
    void BuildSlotGui(std::uint32_t index);
    void UnloadPartGuis();
    /// Follows a preset loaded into a slot.
    void OnSlotPresetLoaded(std::uint32_t slot);

    /// Places a specific toolbar in its holder: right-aligned, centred
    /// vertically, as wide as its children reach. False (logged with what)
    /// when the toolbar is wider than the holder; it is placed anyway.
    static bool PlaceToolbar(JuceQuenmarLib::DeclarativeUI::SmartComponent& toolbar,
                             JuceQuenmarLib::DeclarativeUI::SmartComponent& holder, const std::string& what);

private:
    using SmartComponent = JuceQuenmarLib::DeclarativeUI::SmartComponent;

    SmartComponent* FindMainComponent(const std::string& name) const;
    bool MoveSpecificToolbar(std::uint32_t slot, JucedUIBuilder& builder);
    bool MoveBottomToolbar(std::uint32_t slot, JucedUIBuilder& builder);
    void MoveSettingsPanel(std::uint32_t slot, JucedUIBuilder& builder);
    void RecolourToolbar(std::uint32_t slot, JucedUIBuilder& builder, SmartComponent& toolbar);
    /// Moves a main-GUI holder's child back into the slot GUI's component.
    void MoveBack(const std::string& holderName, const std::string& childName, SmartComponent* target);
    void SetSlotVisibleParam(std::uint32_t slot, float value);

    BaseController& mOwner;
    ControllerEditor& mEditor;
    const SharedState mShared;
};

} // namespace Quenmar::WrapperLib
