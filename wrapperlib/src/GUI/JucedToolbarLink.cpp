#include "wrapperlib/src/GUI/JucedToolbarLink.h"

#include "Editor/Views/BaseView.h"
#include "Editor/Views/DeveloperMode.h"
#include "Editor/Views/ViewComp.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "PresetBrowser/PresetBrowserModel.h"

namespace Quenmar::WrapperLib
{

std::vector<std::string> JucedToolbarLink::GetWindowSizes() const
{
    std::vector<std::string> names;
    for (const JuceQuenmarLib::DeclarativeUI::ResolutionEntry& entry : mBuilder.GetResolutions())
        names.push_back(entry.name);
    return names;
}

std::string JucedToolbarLink::GetCurrentWindowSize() const
{
    return mBuilder.GetCurrentResolution();
}

void JucedToolbarLink::SetWindowSize(const std::string& name)
{
    mBuilder.SetResolution(name);
}

std::vector<JucedToolbarLink::Skin> JucedToolbarLink::GetSkins() const
{
    std::vector<Skin> skins;
    for (const std::string& name : mBuilder.GetSkins())
        skins.push_back({name, mBuilder.GetSkinDisplayName(name)});
    return skins;
}

std::string JucedToolbarLink::GetCurrentSkin() const
{
    return mBuilder.GetCurrentSkin();
}

std::uint32_t JucedToolbarLink::GetSlotIndex() const
{
    return mBuilder.GetSlotIndex();
}

bool JucedToolbarLink::RequestGuiRebuild()
{
    // The editor's base view holds the root view and rebuilds the GUI in place.
    auto* root = dynamic_cast<JuceQuenmarLib::DeclarativeUI::ViewComp*>(mBuilder.GetRootComponent());
    JuceQuenmarLib::DeclarativeUI::BaseView* base = root != nullptr ? root->GetBaseView() : nullptr;
    if (base == nullptr)
        return false;
    base->RequestRebuild();
    return true;
}

bool JucedToolbarLink::IsModeFilePresent(const std::string& key) const
{
    return JuceQuenmarLib::DeclarativeUI::DeveloperMode::IsModeFilePresent(key);
}

void JucedToolbarLink::OpenDebugWindow()
{
    mBuilder.ShowDebugWindow(false);
}

JuceQuenmarLib::DescriptionProvider JucedToolbarLink::GetDescriptionProvider() const
{
    return JuceQuenmarLib::MakeProductDescriptionProvider(mBuilder.GetPresetManager());
}

} // namespace Quenmar::WrapperLib
