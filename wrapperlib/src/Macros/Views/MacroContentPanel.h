#pragma once

#include <string>
#include <vector>

#include <boost/signals2.hpp>

#include "DeclarativeUI/SmartComponent.h"
#include "wrapperlib/src/Macros/IMacroPanelView.h"
#include "wrapperlib/src/Macros/SlotMappingTable.h"

namespace Quenmar::JuceQuenmarLib
{
class Button;
}

namespace Quenmar::WrapperLib
{

class ParamMappingMgr;

/// The editor of one macro: for the macro selected in the GUI ("Macro
/// Edited"), one row per mapping entry (the target's name on a container
/// button, the entry's minimum and maximum knobs, the macro value the entry
/// sees and its response envelope) and an add-destination button that starts
/// mapping mode. It keeps the instrument's macro knobs and names bound to the
/// macros of the current slot. While it exists it is the mapping manager's
/// macro panel. Message thread only.
class MacroContentPanel : public JuceQuenmarLib::DeclarativeUI::SmartComponent, public IMacroPanelView
{
public:
    static constexpr const char* kAddDestinationName = "Panel Macro Add Destination";
    /// The item of the row menu that deletes mappings.
    static constexpr int kDeleteItem = 1;

    /// The creator of "macro-content-panel".
    static std::unique_ptr<MacroContentPanel> Create(const Node& node, const std::string& name,
                                                     ParamMappingMgr* mappings);

    MacroContentPanel(const std::string& name, ParamMappingMgr* mappings);
    ~MacroContentPanel() override;

    /// Binds the rows of the selected macro and the macro widgets; a GUI
    /// without one of them raises CException "Error in MacroContentPanel ...".
    void InitAfterAllGUILoaded() override;
    void PropagateVisibility(bool showing) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;

    /// Ends the mapping manager's assign mode: the add-destination button
    /// goes off, mapping mode off, no assign target, no macro-assigned parameter.
    void QuitAssignMode();
    /// Redraws the rows from the mapping manager; nothing before the GUI is
    /// built or while a mapping is being deleted.
    void Refresh();
    /// Enables each macro's toolbar slider and info knob while the macro
    /// drives something or MIDI learn is on; refreshes the rows when shown.
    void UpdateMacroKnobs() override;

    // IMacroPanelView
    bool IsPanelOpen() const override { return isShowing(); }
    void RefreshRows() override { Refresh(); }
    void ReleaseMappingButton() override;
    void OnSlotUnloaded(uint32_t slot) override;

    JuceQuenmarLib::Button* GetAddDestination() const { return mAddDestination; }
    bool IsBuilt() const { return mInitialised; }
    size_t GetRowCount() const { return mRows.size(); }
    JuceQuenmarLib::Button* GetRowButton(size_t row) const { return mRows.at(row).mButton; }
    int GetAnchorRow() const { return mAnchorRow; }

    boost::signals2::signal<void()> mOpenMacroPanel;
    boost::signals2::signal<void()> mCloseMacroPanel;
    boost::signals2::signal<void(int)> mOpenEditViewPanel;

private:
    using SmartComponent = JuceQuenmarLib::DeclarativeUI::SmartComponent;

    struct MacroRow
    {
        JuceQuenmarLib::Button* mButton = nullptr;
        SmartComponent* mMinSlider = nullptr;
        SmartComponent* mMaxSlider = nullptr;
        SmartComponent* mMacroViewSlider = nullptr;
        SmartComponent* mMacroEnv = nullptr;
    };
    struct MacroWidgets
    {
        SmartComponent* mKnob = nullptr;
        SmartComponent* mName = nullptr;
        SmartComponent* mToolbarSlider = nullptr;
        SmartComponent* mInfoKnob = nullptr;
    };
    /// Forwards the clicks of the rows and the add-destination button.
    class Listener : public JuceQuenmarLib::DeclarativeUI::ISmartComponentListener
    {
    public:
        Listener(const std::string& name, MacroContentPanel& owner)
            : ISmartComponentListener(name), mOwner(owner)
        {
        }
        void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
        void onSmartComponentDeleted(SmartComponent* component) override;

    private:
        MacroContentPanel& mOwner;
    };

    void OnClicked(SmartComponent* component, const juce::MouseEvent& event);
    void OnDeleted(SmartComponent* component);
    void OnAddDestinationClicked();
    void ShowRowMenu(size_t row);
    void OnRowMenuResult(size_t row, int result);
    void SelectRows(size_t clicked, bool shift, bool ctrl);
    void DeleteMapping(size_t row);
    void DeleteSelectedRows();
    void LeaveAssignMode();
    int32_t RowTarget(size_t row) const;
    /// A row's text: its target's name, with its part in a preset of two parts.
    std::string RowText(int32_t target, bool multi) const;
    /// Binds the rows' knobs, macro views and envelopes to a family's entries.
    void BindRows(const FamilyMappings& family);
    /// Binds the macro knobs and name boxes to a slot's macros.
    void BindMacroWidgets(uint32_t slot);
    int RowOfEditor(const juce::Component* component) const;
    int RowOfContainer(const juce::Component* component) const;
    bool IsSelectedFamilyPresent() const;
    SmartComponent* Root();

    ParamMappingMgr* mMappings;
    bool mInitialised = false;
    bool mDeleting = false;
    JuceQuenmarLib::Button* mAddDestination = nullptr;
    int mAnchorRow = -1;
    /// The row whose envelope gesture is open; -1 for none.
    int mGestureRow = -1;
    /// The row a menu click pressed, and its state before the press: the
    /// button's own click turns it over, a menu click must not.
    int mMenuPressedRow = -1;
    bool mMenuPressedState = false;
    Listener mListener;
    std::vector<MacroRow> mRows;
    std::vector<MacroWidgets> mMacroWidgets;
    /// The editor component the panel listens to the mouse of.
    juce::Component::SafePointer<juce::Component> mMouseSource;
};

} // namespace Quenmar::WrapperLib
