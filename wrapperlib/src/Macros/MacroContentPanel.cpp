#include "wrapperlib/src/Macros/MacroContentPanel.h"

#include "error/CException.h"
#include "widgets/buttons/Button.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr int32_t kNoTarget = -1;
}

std::unique_ptr<MacroContentPanel> MacroContentPanel::Create(const Node& /*node*/, const std::string& name,
                                                             ParamMappingMgr* mappings)
{
    return std::make_unique<MacroContentPanel>(name, mappings);
}

MacroContentPanel::MacroContentPanel(const std::string& name, ParamMappingMgr* mappings)
    : SmartComponent(name), mMappings(mappings)
{
    RegisterSignal("OpenMacroPanel", &mOpenMacroPanel);
    RegisterSignal("CloseMacroPanel", &mCloseMacroPanel);
    RegisterSignal("OpenEditViewPanel", &mOpenEditViewPanel);
    RegisterSlot<>("QuitAssignMode", std::function<void()>([this] { QuitAssignMode(); }));
    if (mMappings != nullptr)
        mMappings->SetMacroPanel(this);
}

MacroContentPanel::~MacroContentPanel()
{
    if (mMappings != nullptr && mMappings->GetMacroPanel() == this)
        mMappings->SetMacroPanel(nullptr);
}

void MacroContentPanel::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    mAddDestination = dynamic_cast<JuceQuenmarLib::Button*>(FindChild(kAddDestinationName, true));
    if (mAddDestination == nullptr)
        throw CException("Error in MacroContentPanel mAddDestination", __FILE__, __LINE__);
    mBuilt = true;
}

void MacroContentPanel::QuitAssignMode()
{
    if (mAddDestination != nullptr && mAddDestination->GetToggleState())
        mAddDestination->SetToggleState(false);
    if (mMappings != nullptr)
    {
        mMappings->SetMappingActive(false);
        mMappings->SetCurrentMapAssignTarget(kNoTarget);
        mMappings->NotifyMacroAssignedParamIdChanged(kNoTarget, false);
    }
    Refresh();
}

void MacroContentPanel::Refresh()
{
    if (!mBuilt)
        return;
    repaint();
}

} // namespace Quenmar::WrapperLib
