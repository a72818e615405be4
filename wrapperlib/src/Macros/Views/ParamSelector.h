#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <boost/signals2.hpp>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/SmartComponent.h"
#include "wrapperlib/src/Macros/IMappingSelector.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
class SShared;
class ViewComp;
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

namespace Quenmar::WrapperLib
{

class ParamMappingMgr;

/// The panel widget that shows which parameter one mapping slot (a macro
/// destination, a hardware control...) drives, as text, and offers the
/// signals that indicators of the GUI description follow. The mapping
/// manager drives its text, its defined flag and its signals; the widget
/// draws a small arrow at its right end while it shows a mapped parameter.
/// Message thread only.
class ParamSelector : public JuceQuenmarLib::DeclarativeUI::SmartComponent, public IMappingSelector
{
public:
    using SShared = JuceQuenmarLib::DeclarativeUI::SShared;

    /// No arrow unless the GUI description gives its colour.
    static constexpr std::uint32_t kNoArrow = 0x00FFFFFF;
    static constexpr const char* kNoTarget = "-";

    struct Config
    {
        std::string mParamName;
        bool mShowPopup = true;
        int mMappingIndex = -1;
        int mIndirection = 0;
        bool mShowPrefix = false;
        std::uint32_t mArrowColour = kNoArrow;
    };

    /// The creator of "param-selector". rootView is the builder's root
    /// component when it is the editor's root view, else null, which raises
    /// CException "[ParamSelector] RootComponent should be a JucedViewComp".
    static std::unique_ptr<ParamSelector> Create(const Node& node, const std::string& name,
                                                 ParamMappingMgr* mappings, SShared& shared,
                                                 JuceQuenmarLib::DeclarativeUI::ViewComp* rootView);

    ParamSelector(const std::string& name, ParamMappingMgr* mappings, const Config& config);
    ~ParamSelector() override;

    const Config& GetConfig() const { return mConfig; }
    ParamMappingMgr* GetMappingManager() const { return mMappings; }
    /// Whether the slot shows a mapped parameter (the mapping manager sets it with the text).
    bool IsDefined() const override { return mDefined; }
    void SetDefined(bool defined) { mDefined = defined; }
    bool WasClickableAtLoad() const { return mClickableAtLoad; }
    const juce::Path& GetArrow() const { return mArrow; }

    /// Clears the slot: the text becomes "-" and the mapping slot drives nothing.
    void Reset();
    /// Opens the target menu (or the macro panel for a macro's selector).
    void mouseDown(const juce::MouseEvent& event) override;
    /// What a menu choice does: an item id of the menu (0 dismissed).
    void OnMenuResult(int result);
    /// The menu a click opens now: the targets by part, "-" and "Assign";
    /// empty when the control offers no target.
    juce::PopupMenu BuildMenu();

    /// Menu items besides the targets (whose ids are their place in the list + 1).
    static constexpr int kClearItem = -1;
    static constexpr int kAssignItem = -2;

    // IMappingSelector
    int GetMappingIndex() const override { return mConfig.mMappingIndex; }
    bool ShowsSlotPrefix() const override { return mConfig.mShowPrefix; }
    void ShowMappedLabel(const std::string& label) override;
    void SetDefinedState(bool defined) override;
    void SignalDefinedState(bool defined) override { mSetParamDefined(defined ? 1 : 0); }
    void SetAssociatedMacroState(bool defined) override { mSetAssociatedMacroDefined(defined ? 1 : 0); }
    void ResetMappingIndicators() override;
    void SetBipolarIndicator(bool on) override;
    void SetDiscretizationIndicator(int steps) override;

    /// The indicator flags as last set.
    static constexpr std::uint8_t kBipolarFlag = 1;
    static constexpr std::uint8_t kDiscreteFlag = 2;
    std::uint8_t GetIndicatorFlags() const { return mIndicatorFlags; }

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintOverlays(juce::Graphics& g) override;

    // Signals the mapping manager emits, by the names the GUI description
    // connects; the flags travel as 0 or 1 (connections carry no bool).
    boost::signals2::signal<void(int)> mSetParamDefined;
    boost::signals2::signal<void(int)> mSetAssociatedMacroDefined;
    boost::signals2::signal<void(int)> mSetNbDiscretizationSteps;
    boost::signals2::signal<void(int)> mSetBipolar;
    boost::signals2::signal<void(int)> mEnableClick;

private:
    bool OpenMacroShortcut();
    void ShowMenu();

    ParamMappingMgr* mMappings;
    /// The targets the open menu offers.
    std::vector<std::tuple<int, std::string, std::string>> mMenuTargets;
    Config mConfig;
    bool mDefined = true;
    bool mClickableAtLoad = true;
    std::uint8_t mIndicatorFlags = 0;
    juce::Path mArrow;
};

} // namespace Quenmar::WrapperLib
