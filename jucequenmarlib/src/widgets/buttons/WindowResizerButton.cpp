#include "widgets/buttons/WindowResizerButton.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kIconButtonTag = "icon-button";
constexpr const char* kListenerSuffix = "_Listener";

bool IsIconTag(const rapidxml::xml_node<>& node)
{
    return std::string(node.name(), node.name_size()) == kIconButtonTag;
}
} // namespace

// ---- WindowResizerButton -------------------------------------------------------------------------------

std::unique_ptr<WindowResizerButton> WindowResizerButton::Create(const Node& node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    const ToggleAttributes toggle = GetToggleAttribute(node, shared);
    const ResizerAttributes steps = ResizerAttributes::Read(node, shared);
    auto button = std::make_unique<WindowResizerButton>(name, toggle.bistable, steps);
    button->SetToggleAttributes(toggle);
    if (IsIconTag(node) || HasIconFlag(node, shared.GetPredefinedStyleNode(&node), shared))
        button->SetIconAttributes(GetIconAttribute(node, shared));
    return button;
}

WindowResizerButton::WindowResizerButton(const std::string& name, bool isToggle, const ResizerAttributes& attributes)
    : Button(name, isToggle), ISmartComponentListener(name + kListenerSuffix), IWindowResizer(attributes)
{
}

WindowResizerButton::~WindowResizerButton()
{
    stopTimer();
}

void WindowResizerButton::InitAfterAllGUILoaded()
{
    Button::InitAfterAllGUILoaded();
    AddListener(this);
    ApplyIfOn();
}

void WindowResizerButton::onSmartComponentStateChanged(DeclarativeUI::SmartComponent* component)
{
    if (component == this)
        Resize(GetToggleState());
}

// ---- WindowResizerButtonControlled ---------------------------------------------------------------------

std::unique_ptr<WindowResizerButtonControlled>
WindowResizerButtonControlled::Create(const Node& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const ToggleAttributes toggle = GetToggleAttribute(node, shared);
    const ResizerAttributes steps = ResizerAttributes::Read(node, shared);
    auto button = std::make_unique<WindowResizerButtonControlled>(
        name, toggle.bistable, shared.GetParamControllerGenerator(), binding.id, steps);
    button->InitFromXML(node, name, shared, toggle, binding);
    return button;
}

WindowResizerButtonControlled::WindowResizerButtonControlled(const std::string& name, bool isToggle,
                                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                                             int paramId, const ResizerAttributes& attributes)
    : ButtonControlled(name, isToggle, generator, paramId),
      ISmartComponentListener(name + kListenerSuffix),
      IWindowResizer(attributes)
{
}

WindowResizerButtonControlled::~WindowResizerButtonControlled()
{
    stopTimer();
}

void WindowResizerButtonControlled::InitAfterAllGUILoaded()
{
    ButtonControlled::InitAfterAllGUILoaded();
    AddListener(this);
    ApplyIfOn();
}

void WindowResizerButtonControlled::onSmartComponentStateChanged(DeclarativeUI::SmartComponent* component)
{
    if (component == this)
        Resize(GetToggleState());
}

} // namespace Quenmar::JuceQuenmarLib
