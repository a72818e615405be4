#include "wrapperlib/src/Macros/Views/ParamSelector.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Editor/Views/ViewComp.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "log/LogHelpers.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Preset/IPresetManager.h"
#include "wrapperlib/src/Macros/Views/MacroContentPanel.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <algorithm>
#include <array>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kGuiCategory = "gui";
// The arrow: its width and right margin as parts of the widget's width, its
// height a sixth of the widget's, just below the middle.
constexpr float kArrowMarginFactor = -0.02f;
constexpr float kArrowWidthFactor = 0.08f;
constexpr int kArrowTopDivisor = 12;
constexpr int kArrowHeightDivisor = 6;
/// With an arrow the text keeps clear of the arrow's end of the widget.
constexpr float kTextWidthFactor = 0.9f;
/// The menu's sub-menus: the main slot, part 1, part 2.
constexpr int kMenuSections = 3;
constexpr const char* kAssignModeName = "MapAssignModeOn";
/// The name that clears a slot before assign mode starts.
constexpr const char* kEmptyTarget = "Empty";

int ReadInt(const rapidxml::xml_attribute<>* attribute, const ParamSelector::SShared& shared)
{
    return static_cast<int>(XMLUtils::Detail::Evaluate(attribute, shared.GetDoubleConstants()));
}
} // namespace

std::unique_ptr<ParamSelector> ParamSelector::Create(const Node& node, const std::string& name,
                                                     ParamMappingMgr* mappings, SShared& shared,
                                                     JuceQuenmarLib::DeclarativeUI::ViewComp* rootView)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    Config config;
    const auto parsed =
        JuceQuenmarLib::DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    config.mParamName = parsed.titles.empty() ? parsed.name : parsed.titles.front();
    config.mShowPopup = XMLUtils::GetBoolAttribute("show-popup", &node, style, config.mShowPopup,
                                                   shared.GetDoubleConstants());
    config.mShowPrefix = XMLUtils::GetBoolAttribute("show-prefix", &node, style, config.mShowPrefix,
                                                    shared.GetDoubleConstants());
    if (const auto* attribute = XMLUtils::FindAttribute("mapping-index", &node, style))
        config.mMappingIndex = ReadInt(attribute, shared);
    if (const auto* attribute = XMLUtils::FindAttribute("indirection", &node, style))
        config.mIndirection = ReadInt(attribute, shared);
    if (const auto* attribute = XMLUtils::FindAttribute("arrow-color", &node, style))
        config.mArrowColour = JuceQuenmarLib::AColour::ColourFromXmlAttribute(attribute, shared).getARGB();
    if (rootView == nullptr)
        throw CException("[ParamSelector] RootComponent should be a JucedViewComp", __FILE__, __LINE__);
    return std::make_unique<ParamSelector>(name, mappings, config);
}

ParamSelector::ParamSelector(const std::string& name, ParamMappingMgr* mappings, const Config& config)
    : SmartComponent(name), mMappings(mappings), mConfig(config)
{
    RegisterSignal("SetParamDefined", &mSetParamDefined);
    RegisterSignal("SetAssociatedMacroDefined", &mSetAssociatedMacroDefined);
    RegisterSignal("SetNbDiscretizationSteps", &mSetNbDiscretizationSteps);
    RegisterSignal("SetBipolar", &mSetBipolar);
    RegisterSignal("EnableClick", &mEnableClick);
    RegisterSlot<>("Reset", std::function<void()>([this] { Reset(); }));
    mArrow.setUsingNonZeroWinding(true);
    if (mMappings != nullptr)
        mMappings->RecordParamSelector(mConfig.mParamName, this);
}

ParamSelector::~ParamSelector()
{
    if (mMappings != nullptr)
        mMappings->UnrecordParamSelector(mConfig.mParamName, this);
}

void ParamSelector::Reset()
{
    Log().Log(kGuiCategory, LogLevel::Notice, "[param selector] reset");
    // Clearing the slot refreshes this selector with an empty label: "-" is shown after it.
    if (mMappings != nullptr)
        mMappings->AssignFromSelector(mConfig.mParamName, kNoTarget, mConfig.mMappingIndex,
                                      mConfig.mIndirection);
    SetText(kNoTarget);
    repaint();
}

void ParamSelector::ShowMappedLabel(const std::string& label)
{
    SetText(label);
    repaint();
}

void ParamSelector::SetDefinedState(bool defined)
{
    mDefined = defined;
    mSetParamDefined(defined ? 1 : 0);
}

void ParamSelector::ResetMappingIndicators()
{
    mIndicatorFlags = 0;
    mSetBipolar(0);
    mSetNbDiscretizationSteps(0);
}

void ParamSelector::SetBipolarIndicator(bool on)
{
    mIndicatorFlags =
        static_cast<std::uint8_t>(on ? (mIndicatorFlags | kBipolarFlag) : (mIndicatorFlags & ~kBipolarFlag));
    mSetBipolar(on ? 1 : 0);
}

void ParamSelector::SetDiscretizationIndicator(int steps)
{
    mIndicatorFlags = static_cast<std::uint8_t>(steps > 0 ? (mIndicatorFlags | kDiscreteFlag)
                                                          : (mIndicatorFlags & ~kDiscreteFlag));
    mSetNbDiscretizationSteps(steps);
}

bool ParamSelector::OpenMacroShortcut()
{
    if (mConfig.mMappingIndex >= 0)
        return false;
    const uint32_t instrument = mMappings->GetActiveTable(0).mInstrument;
    const std::optional<uint32_t> index = GetParamIdFromName(instrument, mConfig.mParamName);
    if (!index)
        return false;
    int macro = 0;
    if (!mMappings->GetMacroNumber(MakeParamId(0, *index), macro))
        return false;
    mMappings->SetMappingActive(false);
    if (MacroContentPanel* panel = mMappings->GetMacroPanel())
    {
        panel->mOpenEditViewPanel(static_cast<int>(mMappings->GetCurrentSlot()));
        panel->mOpenMacroPanel();
    }
    mMappings->SelectMacro(macro - 1);
    return true;
}

void ParamSelector::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled() || mMappings == nullptr)
        return;
    if (OpenMacroShortcut())
    {
        SmartComponent::mouseDown(event);
        return;
    }
    const uint32_t instrument = mMappings->GetActiveTable(0).mInstrument;
    const std::optional<uint32_t> assignMode = GetParamIdFromName(instrument, kAssignModeName);
    IParamManager* controller = mMappings->GetController();
    if (assignMode && controller != nullptr &&
        controller->GetParamFloatValue(MakeParamId(0, *assignMode)) > 0.0f)
    {
        const int32_t target = mMappings->GetCurrentMapAssignTarget();
        if (target != -1 && controller->GetDescriptor(static_cast<ParamId>(target)).mNbMapping <= 1 &&
            !mMappings->IsParamMappedToMacro(static_cast<ParamId>(target)))
        {
            mMappings->SetMappingActive(false);
            return;
        }
        if (MacroContentPanel* panel = mMappings->GetMacroPanel())
            panel->mCloseMacroPanel();
        mMappings->SetMappingActive(false);
    }
    if (!mConfig.mShowPopup)
    {
        Log().Log(kGuiCategory, LogLevel::Notice, "[param selector] do not show popup");
        return;
    }
    ShowMenu();
}

juce::PopupMenu ParamSelector::BuildMenu()
{
    const std::vector<ParamMappingMgr::SelectableTarget> targets =
        mMappings->GetSelectableTargets(mConfig.mParamName, mConfig.mShowPrefix);
    mMenuTargets.clear();
    if (targets.empty())
        return {};
    const std::string current = GetText();
    std::array<juce::PopupMenu, kMenuSections> sections;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        const ParamMappingMgr::SelectableTarget& target = targets[i];
        mMenuTargets.emplace_back(target.mTag, target.mName, target.mLabel);
        if (target.mTag < 0 || target.mTag >= kMenuSections)
        {
            Log().Log(kGuiCategory, LogLevel::Error, "Slot id = ", target.mTag, ", should never happened");
            continue;
        }
        sections[static_cast<size_t>(target.mTag)].addItem(static_cast<int>(i) + 1, target.mLabel, true,
                                                           target.mLabel == current);
    }
    const uint32_t tab = mMappings->GetCurrentSlot();
    juce::PopupMenu menu;
    menu.addSubMenu("Main", sections[0]);
    if (tab == 0 || tab == 1)
        menu.addSubMenu("Part 1", sections[1]);
    if (tab == 0 || tab == 2)
        menu.addSubMenu("Part 2", sections[2]);
    menu.addItem(kClearItem, kNoTarget, true, current == kNoTarget);
    // A part's tab assigns only where that part offers something.
    const bool assignable = (tab == 1 && sections[1].getNumItems() > 0) ||
                            (tab == 2 && sections[2].getNumItems() > 0) || (tab != 1 && tab != 2);
    if (assignable)
        menu.addItem(kAssignItem, "Assign", true, false);
    // The nearest look-and-feel set on the selector or an ancestor, else the default.
    menu.setLookAndFeel(&getLookAndFeel());
    return menu;
}

void ParamSelector::ShowMenu()
{
    juce::PopupMenu menu = BuildMenu();
    if (mMenuTargets.empty())
        return;
    const juce::Component::SafePointer<ParamSelector> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                       [self](int result)
                       {
                           if (self != nullptr)
                               self->OnMenuResult(result);
                       });
}

void ParamSelector::OnMenuResult(int result)
{
    if (mMappings == nullptr || result == 0)
        return;
    const uint32_t tab = mMappings->GetCurrentSlot();
    if (result == kAssignItem)
    {
        if (GetText().empty() && tab == 0)
        {
            mMappings->AssignFromSelector(mConfig.mParamName, kEmptyTarget, mConfig.mMappingIndex,
                                          mConfig.mIndirection);
            SetText("");
            repaint();
        }
        if (JuceQuenmarLib::IPresetManager* presets = mMappings->GetPresetManager())
            // The macro manager already edits this tab's part and mapping mode must
            // stay on: the part is only recorded, no editor is rebuilt under the menu.
            presets->RecordCurrentPart(static_cast<int>(tab));
        if (MacroContentPanel* panel = mMappings->GetMacroPanel())
            panel->mOpenEditViewPanel(static_cast<int>(tab));
        mMappings->NotifyMacroAssignedParamIdChanged(-1, false);
        mMappings->OnSelectorActivated(mConfig.mParamName);
        return;
    }
    if (result == kClearItem)
    {
        Reset();
        return;
    }
    const size_t entry = static_cast<size_t>(result - 1);
    if (entry >= mMenuTargets.size())
        return;
    const auto [tag, name, label] = mMenuTargets[entry];
    SetText(label);
    repaint();
    if (!mMappings->AssignFromSelector(mConfig.mParamName, name, mConfig.mMappingIndex, mConfig.mIndirection))
        Reset();
    Log().Log(kGuiCategory, LogLevel::Notice, "[param selector] update text to  ", GetText());
}

void ParamSelector::UpdateAfterChildrenLoading()
{
    bool children = false;
    bool self = false;
    getInterceptsMouseClicks(self, children);
    mClickableAtLoad = self;
}

void ParamSelector::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if ((mConfig.mArrowColour >> 24) == 0)
        return;
    const int w = getWidth();
    const int h = getHeight();
    const juce::Rectangle<float> text = GetTextPart().GetBounds();
    GetTextPart().SetBounds(text.withWidth(std::max(0.0f, kTextWidthFactor * static_cast<float>(w))));
    const int margin = static_cast<int>(static_cast<double>(kArrowMarginFactor) * w) / 2;
    const int half = static_cast<int>(static_cast<double>(kArrowWidthFactor) * w) / 2;
    const int cx = w + margin - half;
    const int top = h / 2 - h / kArrowTopDivisor;
    const int bottom = top + h / kArrowHeightDivisor;
    mArrow.clear();
    mArrow.addTriangle(static_cast<float>(cx - half), static_cast<float>(top), static_cast<float>(cx + half),
                       static_cast<float>(top), static_cast<float>(cx), static_cast<float>(bottom));
}

void ParamSelector::PaintOverlays(juce::Graphics& g)
{
    SmartComponent::PaintOverlays(g);
    bool self = false;
    bool children = false;
    getInterceptsMouseClicks(self, children);
    if (!self || !mDefined || mArrow.isEmpty() || g.getClipBounds().isEmpty())
        return;
    g.setColour(juce::Colour(mConfig.mArrowColour));
    g.fillPath(mArrow);
}

} // namespace Quenmar::WrapperLib
