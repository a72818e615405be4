#include "DeclarativeUI/Builder/Nodes/ActionTagTable.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "DeclarativeUI/Builder/Nodes/NodeBuilder.h"
#include "widgets/editors/FilePathFormatter.h"
#include "DeclarativeUI/Builder/Nodes/ParamChangedNotifier.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/StandIns.h"
#include "DeclarativeUI/Builder/Nodes/TagHash.h"
#include "DeclarativeUI/Layout/SignalDispatcher.h"
#include "Utils/XMLUtils.h"
#include "DeclarativeUI/Builder/Nodes/PanelTags.h"
#include "actions/LocalPresetManager.h"
#include "actions/ModulationManager.h"
#include "actions/ClickAndDragSelector.h"
#include "actions/GroupVoiceManager.h"
#include "actions/Positionner.h"
#include "actions/RelativePositionner.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kComponentAttribute = "component";

std::unique_ptr<ISmartComponentListener> StandIn(const ActionCreation& creation)
{
    return MakeStandInAction(creation.mTag, creation.mRow.mClassName, creation.mTitle);
}

/// Actions that act on one component named by their required "component"
/// attribute ("animation", "knob-mover"): the name is checked even while the
/// class itself is not in this build, so the description's error shows.
std::unique_ptr<ISmartComponentListener> WithRequiredComponent(const ActionCreation& creation)
{
    const rapidxml::xml_attribute<>* attribute =
        XMLUtils::FindAttribute(kComponentAttribute, &creation.mElement, nullptr);
    creation.mBuilder.GetComponentFromAttribute(attribute, kComponentAttribute, creation.mTag, true);
    return StandIn(creation);
}

constexpr const char* kParamAttribute = "param";
constexpr const char* kTimerIntervalAttribute = "timer-interval";

/// Bound to the element's parameters; fires "oneParamChanged" once per burst of changes.
std::unique_ptr<ISmartComponentListener> MakeFilePathFormatter(const ActionCreation& creation)
{
    return FilePathFormatter::Create(creation.mElement, creation.mTitle, creation.mBuilder.GetRegistry());
}

std::unique_ptr<ISmartComponentListener> MakeParamChangedNotifier(const ActionCreation& creation)
{
    SShared& registry = creation.mBuilder.GetRegistry();
    const ParametersAttributes binding =
        ParametersAttributes::Parse(creation.mElement, creation.mTitle, registry, kParamAttribute);
    const double interval = XMLUtils::GetAttributeWithMax<double>(
        kTimerIntervalAttribute, &creation.mElement, nullptr, registry.GetDoubleConstants(),
        ParamChangedNotifier::kDefaultIntervalMs, std::numeric_limits<double>::max());
    // Truncated toward zero; a negative or oversized interval would make no timer.
    const int intervalMs =
        static_cast<int>(std::clamp(interval, 0.0, double(std::numeric_limits<int>::max())));
    // The main parameter first, then those of the parameter list.
    std::vector<int> ids = binding.ids;
    if (binding.id != -1 && std::find(ids.begin(), ids.end(), binding.id) == ids.end())
        ids.insert(ids.begin(), binding.id);
    return std::make_unique<ParamChangedNotifier>(creation.mTitle, registry.GetParamControllerGenerator(),
                                                  ids, intervalMs);
}

std::unique_ptr<ISmartComponentListener> MakeSignalDispatcher(const ActionCreation& creation)
{
    return SignalDispatcher::Create(creation.mElement, creation.mTitle, creation.mBuilder.GetRegistry());
}

std::unique_ptr<ISmartComponentListener> MakeLocalPresetManager(const ActionCreation& creation)
{
    SShared& registry = creation.mBuilder.GetRegistry();
    return LocalPresetManager::Create(creation.mElement, creation.mTitle, registry.GetPresetManager(),
                                      registry);
}

std::unique_ptr<ISmartComponentListener> MakeModulationManager(const ActionCreation& creation)
{
    return ModulationManager::Create(creation.mElement, creation.mTitle, creation.mBuilder.GetRegistry());
}

std::unique_ptr<ISmartComponentListener> MakePositionner(const ActionCreation& creation)
{
    return Positionner::Create(creation.mElement, creation.mTitle, creation.mBuilder.GetRegistry());
}

std::unique_ptr<ISmartComponentListener> MakeRelativePositionner(const ActionCreation& creation)
{
    return RelativePositionner::Create(creation.mElement, creation.mTitle, creation.mBuilder.GetRegistry());
}

std::unique_ptr<ISmartComponentListener> MakeGroupVoiceManager(const ActionCreation& creation)
{
    return GroupVoiceManager::Create(creation.mElement, creation.mTitle,
                                     creation.mBuilder.GetGroupSettingsCopier(),
                                     creation.mBuilder.GetRegistry());
}

std::unique_ptr<ISmartComponentListener> MakeClickAndDragSelector(const ActionCreation& creation)
{
    return ClickAndDragSelector::Create(creation.mElement, creation.mTitle, creation.mBuilder.GetRegistry());
}

// One line per tag; a null creator marks an action class this build does not have yet.
const std::vector<ActionTagRow> kRows = {
    {"layout", "Layout", nullptr},
    {"animated-layout", "AnimatedLayout", nullptr},
    {"animation", "Animation", WithRequiredComponent},
    {"component-animator", "ComponentAnimator", nullptr},
    {"ms-component-animator", "MultipleStepComponentAnimator", nullptr},
    {"function-generator", "FunctionGenerator", nullptr},
    {"knob-mover", "KnobMover", WithRequiredComponent},
    {"mini_preset_manager", "MiniPresetManager", nullptr},
    {"exclusive_combobox", "ExclusiveComboboxValue", nullptr},
    {"env_tabbed_group", "EnvelopeTabbedGroup", nullptr},
    {"unisonpolyconstrainer", "UnisonPolyConstrainer", nullptr},
    {"view_linked", "ViewLinked", nullptr},
    {"view_linked_controlled", "ViewLinkedControlled", nullptr},
    {"view_linked_group", "ViewLinkedGroup", nullptr},
    {"data_dispatcher", "DataDispatcher", nullptr},
    {"signal_dispatcher", "SignalDispatcher", MakeSignalDispatcher},
    {"group_dispatcher", "GroupDispatcher", nullptr},
    {"mouse_dispatcher", "MouseDispatcher", nullptr},
    {"linkedcompparamdispatcher", "LinkedComponentParamDispatcher", nullptr},
    {"discrete_signal_converter", "DiscreteSignalConverter", nullptr},
    {"discrete_constant_converter", "DiscreteConstantConverter", nullptr},
    {"discrete_param_converter", "DiscreteParamConverter", nullptr},
    {"expression", "Expression", PanelTags::CreateExpression},
    {"file-path-formatter", "FilePathFormatter", MakeFilePathFormatter},
    {"tabbed_group", "TabbedGroup", nullptr},
    {"resizable_tabbed_group", "ResizableTabbedGroup", nullptr},
    {"sliding_tabbed_group", "SlidingTabbedGroupControlled", nullptr},
    {"mouseboundsscroll", "MouseBoundsScroll", nullptr},
    {"click_and_drag_selector", "ClickAndDragSelector", MakeClickAndDragSelector},
    {"copyselector", "CopySelector", nullptr},
    {"positionner", "Positionner", MakePositionner},
    {"relative-positionner", "RelativePositionner", MakeRelativePositionner},
    {"multicomponentlistener", "MultiComponentListener", nullptr},
    {"multienvautozoom", "MultiEnvAutoZoom", nullptr},
    {"envelopepanelmanager", "EnvelopePanelManager", nullptr},
    {"msegpanelmanager", "MsegPanelManager", nullptr},
    {"component-flasher", "ComponentFlasher", nullptr},
    {"param_copier", "ParamCopier", nullptr},
    {"param_block_modifier", "ParamBlockModifier", nullptr},
    {"param_block_selector", "ParamBlockSelector", nullptr},
    {"groupvoicemanager", "GroupVoiceManager", MakeGroupVoiceManager},
    {"abcomparison", "ABComparison", nullptr},
    {"param_changed_notifier", "ParamChangedNotifier", MakeParamChangedNotifier},
    {"modulationmanager", "ModulationManager", MakeModulationManager},
    {"localpresetmanager", "LocalPresetManager", MakeLocalPresetManager},
    {"tuto_action", "TutorialAction", nullptr},
};

using RowIndex = std::unordered_map<std::uint64_t, const ActionTagRow*>;

RowIndex MakeIndex()
{
    RowIndex index;
    for (const ActionTagRow& row : kRows)
        index.emplace(TagHash(row.mTag), &row);
    return index;
}

} // namespace

const std::vector<ActionTagRow>& GetActionTagRows()
{
    return kRows;
}

const ActionTagRow* FindActionTagRow(std::string_view tag)
{
    static const RowIndex sIndex = MakeIndex();
    if (tag.empty())
        return nullptr;
    const auto found = sIndex.find(TagHash(tag));
    return found == sIndex.end() ? nullptr : found->second;
}

std::unique_ptr<ISmartComponentListener> CreateActionFromRow(const ActionCreation& creation)
{
    const ActionCreator create = creation.mRow.mCreate != nullptr ? creation.mRow.mCreate : StandIn;
    return create(creation);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
