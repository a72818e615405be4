#include "actions/ActionTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "actions/ABComparison.h"
#include "actions/Animation.h"
#include "actions/ClickAndDragSelector.h"
#include "actions/ComponentFlasher.h"
#include "actions/FunctionGenerator.h"
#include "actions/GroupVoiceManager.h"
#include "actions/KnobMover.h"
#include "LocalPresets/LocalPresetManager.h"
#include "actions/ModulationManager.h"
#include "actions/MsegPanelManager.h"
#include "actions/Positionner.h"
#include "actions/RelativePositionner.h"
#include "actions/UnisonPolyConstrainer.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

constexpr const char* kComponentAttribute = "component";

/// The component that the required "component" attribute names.
DeclarativeUI::SmartComponent& RequiredComponent(const ActionCreation& creation)
{
    const rapidxml::xml_attribute<>* attribute =
        XMLUtils::FindAttribute(kComponentAttribute, &creation.mElement, nullptr);
    return *creation.mContext.GetComponentFromAttribute(attribute, kComponentAttribute, creation.mTag, true);
}

std::unique_ptr<ISmartComponentListener> MakeKnobMover(const ActionCreation& creation)
{
    return KnobMover::Create(creation.mElement, creation.mTitle, RequiredComponent(creation),
                             creation.mContext.GetRegistry());
}

std::unique_ptr<ISmartComponentListener> MakeAnimation(const ActionCreation& creation)
{
    return Animation::Create(creation.mElement, creation.mTitle, RequiredComponent(creation),
                             creation.mContext.GetRegistry());
}

std::unique_ptr<ISmartComponentListener> MakeLocalPresetManager(const ActionCreation& creation)
{
    SShared& registry = creation.mContext.GetRegistry();
    return LocalPresetManager::Create(creation.mElement, creation.mTitle, registry.GetPresetManager(),
                                      registry);
}

std::unique_ptr<ISmartComponentListener> MakeGroupVoiceManager(const ActionCreation& creation)
{
    return GroupVoiceManager::Create(creation.mElement, creation.mTitle,
                                     creation.mContext.GetGroupSettingsCopier(),
                                     creation.mContext.GetRegistry());
}

const ActionTagRow kActionRows[] = {
    {"animation", "Animation", MakeAnimation},
    {"component-animator", "ComponentAnimator", nullptr},
    {"ms-component-animator", "MultipleStepComponentAnimator", nullptr},
    {"function-generator", "FunctionGenerator", ActionFromRegistry<FunctionGenerator>},
    {"knob-mover", "KnobMover", MakeKnobMover},
    {"mini_preset_manager", "MiniPresetManager", nullptr},
    {"exclusive_combobox", "ExclusiveComboboxValue", nullptr},
    {"env_tabbed_group", "EnvelopeTabbedGroup", nullptr},
    {"unisonpolyconstrainer", "UnisonPolyConstrainer", ActionFromRegistry<UnisonPolyConstrainer>},
    {"view_linked", "ViewLinked", nullptr},
    {"view_linked_controlled", "ViewLinkedControlled", nullptr},
    {"view_linked_group", "ViewLinkedGroup", nullptr},
    {"data_dispatcher", "DataDispatcher", nullptr},
    {"group_dispatcher", "GroupDispatcher", nullptr},
    {"mouse_dispatcher", "MouseDispatcher", nullptr},
    {"linkedcompparamdispatcher", "LinkedComponentParamDispatcher", nullptr},
    {"discrete_signal_converter", "DiscreteSignalConverter", nullptr},
    {"discrete_constant_converter", "DiscreteConstantConverter", nullptr},
    {"discrete_param_converter", "DiscreteParamConverter", nullptr},
    {"tabbed_group", "TabbedGroup", nullptr},
    {"resizable_tabbed_group", "ResizableTabbedGroup", nullptr},
    {"sliding_tabbed_group", "SlidingTabbedGroupControlled", nullptr},
    {"mouseboundsscroll", "MouseBoundsScroll", nullptr},
    {"click_and_drag_selector", "ClickAndDragSelector", ActionFromRegistry<ClickAndDragSelector>},
    {"copyselector", "CopySelector", nullptr},
    {"positionner", "Positionner", ActionFromRegistry<Positionner>},
    {"relative-positionner", "RelativePositionner", ActionFromRegistry<RelativePositionner>},
    {"multicomponentlistener", "MultiComponentListener", nullptr},
    {"multienvautozoom", "MultiEnvAutoZoom", nullptr},
    {"envelopepanelmanager", "EnvelopePanelManager", nullptr},
    {"msegpanelmanager", "MsegPanelManager", ActionFromRegistry<MsegPanelManager>},
    {"component-flasher", "ComponentFlasher", ActionFromRegistry<ComponentFlasher>},
    {"param_copier", "ParamCopier", nullptr},
    {"param_block_modifier", "ParamBlockModifier", nullptr},
    {"param_block_selector", "ParamBlockSelector", nullptr},
    {"groupvoicemanager", "GroupVoiceManager", MakeGroupVoiceManager},
    {"abcomparison", "ABComparison", ActionFromRegistry<ABComparison>},
    {"modulationmanager", "ModulationManager", ActionFromRegistry<ModulationManager>},
    {"localpresetmanager", "LocalPresetManager", MakeLocalPresetManager},
    {"tuto_action", "TutorialAction", nullptr},
};

} // namespace

TagSpans ActionTags()
{
    return {{}, kActionRows};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
