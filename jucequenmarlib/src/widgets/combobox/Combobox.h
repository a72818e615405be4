#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "widgets/ITooltipHidingComponent.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/combobox/ComboboxView.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
struct ParametersAttributes;
}

/// The drop-down list of the GUI descriptions ("combobox"), bound to one
/// discrete parameter and optionally to a second on/off parameter. It shows
/// the current value's text; a mouse-down opens a pop-up menu listing the
/// value texts in a configurable order (some hidden, disabled, renamed or in
/// sub-menus); choosing an item sets the parameter.
///
/// Three index spaces are kept apart: the value index k (position in the
/// parameter's text array), the normalised value v, and the display
/// position p (place in the pop-up: main list, then the sub-menus).
///
/// The pop-up is shown asynchronously: its result arrives later on the
/// message thread and is applied only when the box still exists, so a
/// parameter update or the editor's teardown while the menu is open is safe.
/// Message thread only.
class Combobox : public ComboboxView,
                 public DeclarativeUI::SmartViewOwner,
                 public DeclarativeUI::IViewControlled,
                 public ITooltipHidingComponent
{
public:
    struct SubMenu
    {
        std::string mTitle;
        std::vector<int> mPositions;
        bool mEnabled = true;
    };

    Combobox(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    Combobox(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const std::vector<int>& paramIds);
    ~Combobox() override;

    /// The creator of "combobox".
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(const Node& node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    // ---- Configuration (from XML and slots) -------------------------------------------------------------
    /// Reads every attribute of the box. Errors are CExceptions.
    void SetComboboxAttributes(const Node& node, DeclarativeUI::SShared& shared,
                               const DeclarativeUI::ParametersAttributes& binding, bool singleParameter);
    void ResetDisplayTables();
    /// "0_3-5_2": values 0, 3, 4, 5, 2 in that order, the others hidden.
    void SetDisplayOrder(const std::string& text);
    void SetDisplayOrder(const std::vector<int>& order);
    void SetExcludedElements(const std::vector<std::string>& texts);
    void SetDisabledElements(const std::vector<std::string>& texts);
    void AddSubMenu(const std::string& title, const std::string& displayOrder);
    void AddMainViewReplacementText(const std::map<std::string, std::string>& replacements);
    /// The body of the slot "AddRenamedElements": bad pairs are logged and skipped.
    void AddRenamedElements(const std::string& text);

    // ---- Run time ----------------------------------------------------------------------------------------
    void UpdateViewFromModel(int paramId) override;
    virtual void UpdateTextValue();
    virtual void SelectCurrentDisplayIndex();
    void SwitchToIdx(int index);
    int GetParamIdxDisplayed();
    /// Builds the pop-up and shows it; the choice is applied when it closes,
    /// then onClosed (when given) learns the result (0: dismissed).
    void OpenDropDown(std::function<void(int)> onClosed = {});
    /// Applies the pop-up's result r (0: dismissed).
    void HandleDropDownResult(int result);
    /// Builds the pop-up as it would be shown.
    juce::PopupMenu BuildDropDown();
    bool IsDropDownOpen() const { return mDropDownOpen; }

    void mouseDown(const juce::MouseEvent& event) override;
    void PaintMidiLearnOverlay(juce::Graphics& g) override;
    void UpdateAfterChildrenLoading() override;
    static const AttributeTable& GetComboboxTable();
    const AttributeTable& GetAttributeTable() const override { return GetComboboxTable(); }
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // ---- State (read by tests and derived widgets) --------------------------------------------------------
    int GetDisplayValue() const { return mDisplayValue; }
    void SetDisplayValue(int position) { mDisplayValue = position; }
    const std::vector<int>& GetParamToDisplay() const { return mParamToDisplay; }
    const std::vector<int>& GetDisplayToParam() const { return mDisplayToParam; }
    std::uint32_t GetDisplayCount() const { return mDisplayCount; }
    std::uint64_t GetMainCount() const { return mMainCount; }
    const std::vector<bool>& GetDisabledFlags() const { return mDisabled; }
    const std::vector<SubMenu>& GetSubMenus() const { return mSubMenus; }
    const std::unordered_map<std::string, std::string>& GetReplacementTexts() const
    {
        return mReplacementTexts;
    }
    bool HasAdditionalParameter() const { return mHasAdditionalParameter; }

    bool mHeader = true;
    bool mUsesIcon = false;
    juce::Colour mActiveBackgroundColour{kUnsetColour};
    int mItemHeight = -1;
    bool mUpdateSelectedText = true;
    bool mForceNotify = false;
    bool mAlignPopupRight = false;
    std::string mHeaderName;
    bool mShowPopup = true;

protected:
    int ValueCount() const;
    float ValueOfIndex(int index) const;
    std::string ItemText(int index) const;
    void SetMainValue(float value);
    void Init();
    [[noreturn]] void ThrowBadOrder(const std::string& text, const std::string& suffix,
                                    const char* origin) const;
    /// Splits a display-order text and expands its ranges (see SetDisplayOrder).
    std::vector<std::string> ExpandOrder(const std::string& text, bool refuseNegative,
                                         const char* origin) const;

    int mDisplayValue = 0;
    std::vector<int> mParamToDisplay;
    std::vector<int> mDisplayToParam;
    std::uint32_t mDisplayCount = 0;
    std::uint64_t mMainCount = 0;
    bool mHasAdditionalParameter = false;
    std::vector<bool> mDisabled;
    std::unordered_map<int, std::string> mItemTexts;
    std::unordered_map<std::string, std::string> mReplacementTexts;
    float mItemHeightRatio = 1.0f;
    std::vector<SubMenu> mSubMenus;
    bool mDropDownOpen = false;
    /// The id of the additional parameter's item in the last pop-up built; 0 for none.
    int mAdditionalItemId = 0;
    std::shared_ptr<IntSignal> mSwitchIdx;
    std::shared_ptr<IntSignal> mClickOnItem;
    std::shared_ptr<StringSignal> mClickOnItemString;
};

} // namespace Quenmar::JuceQuenmarLib
