#include "PresetBrowser/Views/PresetLoaderComponent.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "log/CLog.h"

#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

PresetLoaderComponent::PresetLoaderComponent(const std::string& name, PresetManager* manager, int mode,
                                             bool displayMultiChild)
    : SmartComponent(name), mPresetManager(manager), mMenu(manager, mode, displayMultiChild)
{
    RegisterSignal<const std::string&>(kOpenPopupSignal, &mOpenPopup);
    RegisterSignal<const std::string&>(kHoveredSignal, &mHovered);
    // Listeners hear of the press, not of the release the menu takes.
    SetClickOnMouseDown(true);
}

int PresetLoaderComponent::ParseMode(const std::string& text)
{
    if (text == "single")
        return PresetPopupMenu::eModeSingle;
    if (text == "multi")
        return PresetPopupMenu::eModeMulti;
    return PresetPopupMenu::eModeAll;
}

std::unique_ptr<DeclarativeUI::SmartComponent> PresetLoaderComponent::Create(const rapidxml::xml_node<>& node,
                                                                             const std::string& name,
                                                                             DeclarativeUI::SShared& shared)
{
    // Only the element's own attributes count here.
    const rapidxml::xml_attribute<>* mode = node.first_attribute("mode");
    const bool multiChild = XMLUtils::GetPlainBoolAttribute("display-multi-child", &node, nullptr, true);
    auto loader =
        std::make_unique<PresetLoaderComponent>(name, dynamic_cast<PresetManager*>(shared.GetPresetManager()),
                                                ParseMode(mode != nullptr ? mode->value() : ""), multiChild);
    if (node.first_attribute("display-preset-name") != nullptr)
        loader->SetDisplayPresetName(
            XMLUtils::GetPlainBoolAttribute("display-preset-name", &node, nullptr, true));
    return loader;
}

void PresetLoaderComponent::SetPreset(const PresetDataId& id, bool notify)
{
    mMenu.SetSelectedPreset(id, mMenu.GetSelectedPart());
    if (mDisplayPresetName)
        SetText(id.mName);
    repaint();
    if (notify)
        EmitComponentChanged(getName().toStdString());
}

void PresetLoaderComponent::RefreshModifiedMark()
{
    if (mDisplayPresetName && mPresetManager != nullptr)
    {
        const std::string mark = mPresetManager->GetEditedMark();
        const std::string text = GetText();
        const bool marked =
            text.size() >= mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0;
        if (text.empty())
            SetText(mMenu.GetSelectedPreset().mName + mark);
        else if (!marked)
            SetText(text + mark);
    }
    repaint();
}

std::string PresetLoaderComponent::GetHoverText() const
{
    const PresetDataId& preset = mMenu.GetSelectedPreset();
    std::string text = preset.mName;
    if (preset.mMode == PresetPopupMenu::eModeMulti)
        text +=
            " " +
            GetSlotParamPrefix(mMenu.GetSelectedPart(), static_cast<unsigned>(preset.mInstrumentId)).second;
    return text;
}

void PresetLoaderComponent::mouseDown(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    mOpenPopup(getName().toStdString());
    if (self == nullptr)
        return;
    SmartComponent::mouseDown(event);
    if (self == nullptr)
        return;
    OpenMenu();
}

void PresetLoaderComponent::OpenMenu()
{
    const juce::Component::SafePointer<juce::Component> self(this);
    try
    {
        mMenu.ShowPopupMenuAsync(PresetPopupMenu::eKindPacks,
                                 [self](int chosen)
                                 {
                                     auto* loader = dynamic_cast<PresetLoaderComponent*>(self.getComponent());
                                     if (loader != nullptr && chosen > 0)
                                         loader->SetPreset(loader->mMenu.GetSelectedPreset(), true);
                                 });
    }
    catch (const std::exception& error)
    {
        // A press is no place for an exception: the host would go down with it.
        CLog::GetInstance().Log("gui", LogLevel::Error, "The preset menu cannot open: ", error.what());
    }
}

void PresetLoaderComponent::mouseEnter(const juce::MouseEvent&)
{
    mHovered(GetHoverText());
}

void PresetLoaderComponent::mouseExit(const juce::MouseEvent&)
{
    mHovered(std::string());
}

void PresetLoaderComponent::enablementChanged()
{
    SmartComponent::enablementChanged();
    repaint();
}

void PresetLoaderComponent::PaintOverlays(juce::Graphics& g)
{
    SmartComponent::PaintOverlays(g);
    PaintDisabledOverlay(g);
}

} // namespace Quenmar::JuceQuenmarLib
