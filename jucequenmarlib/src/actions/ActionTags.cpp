#include "actions/ActionTags.h"

#include "error/CException.h"

#include "DeclarativeUI/TagCreators.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "actions/ABComparison.h"
#include "actions/Animation.h"
#include "actions/ClickAndDragSelector.h"
#include "actions/CopySelector.h"
#include "actions/FunctionGenerator.h"
#include "actions/GroupDispatcher.h"
#include "actions/GroupVoiceManager.h"
#include "actions/KnobMover.h"
#include "actions/ComponentAnimator.h"
#include "actions/DataDispatcher.h"
#include "actions/DiscreteParamConverter.h"
#include "actions/DiscreteSignalConverter.h"
#include "actions/EnvelopePanelManager.h"
#include "actions/EnvelopeTabbedGroup.h"
#include "actions/ExclusiveComboboxValue.h"
#include "actions/Layout.h"
#include "actions/LinkedComponentParamDispatcher.h"
#include "actions/MiniPresetManager.h"
#include "actions/MouseBoundsScroll.h"
#include "actions/MouseDispatcher.h"
#include "actions/MultiEnvAutoZoom.h"
#include "actions/MultiComponentListener.h"
#include "actions/ParamBlockModifier.h"
#include "actions/ParamBlockSelector.h"
#include "actions/ParamCopier.h"
#include "actions/MultipleStepComponentAnimator.h"
#include "actions/LayoutAnimations.h"
#include "actions/ResizableTabbedGroup.h"
#include "actions/SlidingTabbedGroupControlled.h"
#include "actions/TabbedGroupBuilder.h"
#include "LocalPresets/LocalPresetManager.h"
#include "actions/ModulationManager.h"
#include "actions/MsegPanelManager.h"
#include "actions/Positionner.h"
#include "actions/RelativePositionner.h"
#include "actions/UnisonPolyConstrainer.h"
#include "actions/ViewLinked.h"
#include "actions/ViewLinkedGroup.h"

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

std::unique_ptr<ISmartComponentListener> MakeViewLinked(const ActionCreation& creation)
{
    SShared& registry = creation.mContext.GetRegistry();
    return ViewLinked::Create(creation.mElement, creation.mTitle, registry.GetPresetManager(), registry);
}

std::unique_ptr<ISmartComponentListener> MakeViewLinkedControlled(const ActionCreation& creation)
{
    SShared& registry = creation.mContext.GetRegistry();
    return ViewLinkedControlled::Create(creation.mElement, creation.mTitle, registry.GetPresetManager(),
                                        registry);
}

std::unique_ptr<ISmartComponentListener> MakeLayout(const ActionCreation& creation)
{
    return std::make_unique<Layout>(
        creation.mTitle,
        Layout::GetLayoutAttribute(creation.mElement, creation.mTitle, creation.mContext.GetRegistry()));
}

constexpr const char* kDefaultTag = "default";
constexpr const char* kParamAttribute = "param";

/// The parameter of a controlled group: the first of its first "default" child's binding; -1 when none.
int GroupParameter(const ActionCreation& creation)
{
    const rapidxml::xml_node<>* start = FirstChildNamed(creation.mElement, kDefaultTag);
    if (start == nullptr || start->first_attribute(kParamAttribute) == nullptr)
        return -1;
    const ParametersAttributes binding = ParametersAttributes::Parse(
        *start, creation.mTitle, creation.mContext.GetRegistry(), kParamAttribute);
    if (binding.id != -1 || binding.ids.empty())
        return binding.id;
    return binding.ids.front();
}

bool IsControlledGroup(const ActionCreation& creation)
{
    const rapidxml::xml_node<>* start = FirstChildNamed(creation.mElement, kDefaultTag);
    return start != nullptr && start->first_attribute(kParamAttribute) != nullptr;
}

std::unique_ptr<ISmartComponentListener> FinishGroup(const ActionCreation& creation,
                                                     std::unique_ptr<TabbedGroup> group)
{
    group->ReadAttributes(creation.mElement, creation.mContext.GetRegistry());
    if (auto* resizable = dynamic_cast<ResizableTabbedGroupBase*>(group.get()))
    {
        resizable->ReadBaseAttributes(creation.mElement, creation.mContext.GetRegistry());
        // Listened to, so that a base component that goes first is forgotten.
        if (resizable->GetBaseComponent() != nullptr)
            resizable->GetBaseComponent()->AddListener(group.get());
    }
    BuildTabbedGroupControllers(creation.mContext, *group, creation.mElement, creation.mTitle);
    return group;
}

std::unique_ptr<ISmartComponentListener> MakeTabbedGroup(const ActionCreation& creation)
{
    if (!IsControlledGroup(creation))
        return FinishGroup(creation, std::make_unique<TabbedGroup>(creation.mTitle));
    return FinishGroup(creation,
                       std::make_unique<TabbedGroupControlled>(
                           creation.mTitle, creation.mContext.GetRegistry().GetParamControllerGenerator(),
                           GroupParameter(creation)));
}

std::unique_ptr<ISmartComponentListener> MakeResizableTabbedGroup(const ActionCreation& creation)
{
    if (!IsControlledGroup(creation))
        return FinishGroup(creation, std::make_unique<ResizableTabbedGroup>(creation.mTitle));
    return FinishGroup(creation,
                       std::make_unique<ResizableTabbedGroupControlled>(
                           creation.mTitle, creation.mContext.GetRegistry().GetParamControllerGenerator(),
                           GroupParameter(creation)));
}

std::unique_ptr<ISmartComponentListener> MakeSlidingTabbedGroup(const ActionCreation& creation)
{
    if (!IsControlledGroup(creation))
        QUENMAR_THROW("[SlidingTabbedGroupControlled] " + creation.mTitle +
                      " needs a parameter: a \"default\" child with a \"param\" attribute");
    return FinishGroup(creation,
                       std::make_unique<SlidingTabbedGroupControlled>(
                           creation.mTitle, creation.mContext.GetRegistry().GetParamControllerGenerator(),
                           GroupParameter(creation)));
}

/// The converter of a discrete-converter tag, its input and output joined as
/// the element says; paramForm: bound to a parameter.
std::unique_ptr<ISmartComponentListener> CreateDiscreteConverter(const ActionCreation& creation,
                                                                 bool paramForm)
{
    SShared& registry = creation.mContext.GetRegistry();
    const rapidxml::xml_node<>& element = creation.mElement;
    const std::string& title = creation.mTitle;
    std::unique_ptr<DiscreteSignalConverter> converter;
    if (paramForm)
    {
        const ParametersAttributes binding =
            ParametersAttributes::Parse(element, title, registry, kParamAttribute);
        DiscreteConverterType type = DiscreteConverterType::kString;
        std::vector<ChildInfo> children;
        DiscreteSignalConverter::GetTypeAndChildrenInfo(element, title, registry, true, type, children);
        const int id = binding.MainOrFirstId();
        auto bound = std::make_unique<DiscreteParamConverter>(title, registry.GetParamControllerGenerator(),
                                                              id, type, std::move(children));
        bound->SetSignalOnParamChanged(
            XMLUtils::GetPlainBoolAttribute("signal_on_param_changed", &element, nullptr, true));
        converter = std::move(bound);
    }
    else if (std::string(element.name(), element.name_size()) == "discrete_constant_converter")
        converter = DiscreteConstantConverter::Create(element, title, registry);
    else
    {
        DiscreteConverterType type = DiscreteConverterType::kString;
        std::vector<ChildInfo> children;
        DiscreteSignalConverter::GetTypeAndChildrenInfo(element, title, registry, false, type, children);
        converter = std::make_unique<DiscreteSignalConverter>(title, type, std::move(children));
    }
    std::string signal;
    std::string source;
    if (Signals* input = registry.GetConnectorSource(&element, signal, source);
        input != nullptr && !converter->ConnectInput(*input, signal))
        QUENMAR_THROW("Cannot connect signal " + signal + " from component (" + source +
                      ") to discrete converter (" + title + ")");
    std::string slot;
    std::string destination;
    if (Slots* output = registry.GetConnectorDestination(&element, slot, destination);
        output != nullptr && !converter->ConnectOutput(*output, slot))
        QUENMAR_THROW("Cannot connect discrete converter (" + title + ") to slot " + slot +
                      " for component (" + destination + ")");
    return converter;
}

std::unique_ptr<ISmartComponentListener> MakeDiscreteConverter(const ActionCreation& creation)
{
    return CreateDiscreteConverter(creation, false);
}

std::unique_ptr<ISmartComponentListener> MakeDiscreteParamConverter(const ActionCreation& creation)
{
    return CreateDiscreteConverter(creation, true);
}

const ActionTagRow kActionRows[] = {
    {"layout", "Layout", MakeLayout},
    {"animated-layout", "AnimatedLayout", ActionFromRegistry<AnimatedLayout>},
    {"animation", "Animation", MakeAnimation},
    {"component-animator", "ComponentAnimator", ActionFromRegistry<ComponentAnimator>},
    {"ms-component-animator", "MultipleStepComponentAnimator",
     ActionFromRegistry<MultipleStepComponentAnimator>},
    {"function-generator", "FunctionGenerator", ActionFromRegistry<FunctionGenerator>},
    {"knob-mover", "KnobMover", MakeKnobMover},
    {"mini_preset_manager", "MiniPresetManager", ActionFromRegistry<MiniPresetManager>},
    {"exclusive_combobox", "ExclusiveComboboxValue", ActionFromRegistry<ExclusiveComboboxValue>},
    {"env_tabbed_group", "EnvelopeTabbedGroup", ActionFromRegistry<EnvelopeTabbedGroup>},
    {"unisonpolyconstrainer", "UnisonPolyConstrainer", ActionFromRegistry<UnisonPolyConstrainer>},
    {"view_linked", "ViewLinked", MakeViewLinked},
    {"view_linked_controlled", "ViewLinkedControlled", MakeViewLinkedControlled},
    {"view_linked_group", "ViewLinkedGroup", ActionFromRegistry<ViewLinkedGroup>},
    {"data_dispatcher", "DataDispatcher", ActionFromRegistry<DataDispatcher>},
    {"group_dispatcher", "GroupDispatcher", ActionFromRegistry<GroupDispatcher>},
    {"mouse_dispatcher", "MouseDispatcher", ActionFromRegistry<MouseDispatcher>},
    {"linkedcompparamdispatcher", "LinkedComponentParamDispatcher",
     ActionFromRegistry<LinkedComponentParamDispatcher>},
    {"discrete_signal_converter", "DiscreteSignalConverter", MakeDiscreteConverter},
    {"discrete_constant_converter", "DiscreteConstantConverter", MakeDiscreteConverter},
    {"discrete_param_converter", "DiscreteParamConverter", MakeDiscreteParamConverter},
    {"tabbed_group", "TabbedGroup", MakeTabbedGroup},
    {"resizable_tabbed_group", "ResizableTabbedGroup", MakeResizableTabbedGroup},
    {"sliding_tabbed_group", "SlidingTabbedGroupControlled", MakeSlidingTabbedGroup},
    {"mouseboundsscroll", "MouseBoundsScroll", ActionFromRegistry<MouseBoundsScroll>},
    {"click_and_drag_selector", "ClickAndDragSelector", ActionFromRegistry<ClickAndDragSelector>},
    {"copyselector", "CopySelector", ActionFromRegistry<CopySelector>},
    {"positionner", "Positionner", ActionFromRegistry<Positionner>},
    {"relative-positionner", "RelativePositionner", ActionFromRegistry<RelativePositionner>},
    {"multicomponentlistener", "MultiComponentListener", ActionFromRegistry<MultiComponentListener>},
    {"multienvautozoom", "MultiEnvAutoZoom", ActionFromRegistry<MultiEnvAutoZoom>},
    {"envelopepanelmanager", "EnvelopePanelManager", ActionFromRegistry<EnvelopePanelManager>},
    {"msegpanelmanager", "MsegPanelManager", ActionFromRegistry<MsegPanelManager>},
    {"param_copier", "ParamCopier", ActionFromRegistry<ParamCopier>},
    {"param_block_modifier", "ParamBlockModifier", ActionFromRegistry<ParamBlockModifier>},
    {"param_block_selector", "ParamBlockSelector", ActionFromRegistry<ParamBlockSelector>},
    {"groupvoicemanager", "GroupVoiceManager", MakeGroupVoiceManager},
    {"abcomparison", "ABComparison", ActionFromRegistry<ABComparison>},
    {"modulationmanager", "ModulationManager", ActionFromRegistry<ModulationManager>},
    {"localpresetmanager", "LocalPresetManager", MakeLocalPresetManager},
};

} // namespace

TagSpans ActionTags()
{
    return {{}, kActionRows};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
