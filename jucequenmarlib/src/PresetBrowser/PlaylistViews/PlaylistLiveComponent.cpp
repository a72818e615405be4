#include "PresetBrowser/PlaylistViews/PlaylistLiveComponent.h"
#include "widgets/viewport/ZoomableComponent.h"

#include "DeclarativeCore/SShared.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

PlaylistLiveComponent::~PlaylistLiveComponent()
{
    ClearButtons();
}

std::unique_ptr<PlaylistLiveComponent> PlaylistLiveComponent::Create(const rapidxml::xml_node<>& node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<PlaylistLiveComponent>(name);
    list->ReadItemAttributes(node, shared);
    list->SetSharedRegistry(&shared);
    return list;
}

void PlaylistLiveComponent::ClearButtons()
{
    for (const auto& button : mButtons)
        removeChildComponent(button.get());
    mButtons.clear();
}

void PlaylistLiveComponent::SetSong(const std::string& songName, std::int32_t songIdx,
                                    const std::vector<PlaylistPresetEntry>& presets)
{
    mSongName = songName;
    mPresets = presets;
    ClearButtons();
    const float scale = GetScale();
    const int height = static_cast<int>(scale * static_cast<float>(mItemHeight));
    int y = 0;
    for (const PlaylistPresetEntry& preset : mPresets)
    {
        // Placeholders of a fixed-slot layout are no presets to play.
        if (preset.mName.empty() || preset.mFilePath.empty())
            continue;
        auto button = std::make_unique<PresetLiveComponent>(preset.mName, songIdx, preset.mIdx);
        addAndMakeVisible(button.get());
        button->setBounds(0, y, getWidth(), height);
        button->SetUntoggledBackground(GetMainDrawable().GetBackground().GetColour());
        button->SetText(preset.mName);
        button->SetActiveText(preset.mName);
        button->SetToggleState(false);
        button->GetTextPart().SetFont(GetTextPart().GetFont());
        button->GetTextPart().SetFontSize(static_cast<float>(height) * kFontShare);
        button->ApplyItemAttributes(*this, scale);
        y += height;
        mButtons.push_back(std::move(button));
    }
    FitToButtons();
    repaint();
}

void PlaylistLiveComponent::FitToButtons()
{
    const int bottom = mButtons.empty() ? 0 : mButtons.back()->getBottom();
    if (bottom > 0)
    {
        setBounds(0, 0, getWidth(), bottom);
        setVisible(true);
        return;
    }
    setBounds(0, 0, getParentComponent() != nullptr ? getParentComponent()->getWidth() : getWidth(), 1);
    setVisible(false);
}

void PlaylistLiveComponent::LayoutChildren()
{
    for (const auto& button : mButtons)
        button->LayoutChildren();
    SmartComponent::LayoutChildren();
    FitToButtons();
}

void PlaylistLiveComponent::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    mZoomable = nullptr;
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
    {
        const auto found = shared->GetComponents().find(kContentViewportName);
        if (found != shared->GetComponents().end())
            mZoomable = dynamic_cast<ZoomableComponent*>(found->second);
    }
    if (mZoomable == nullptr)
        QUENMAR_THROW("Cannot find zoomable parent of PlaylistLiveComponent(" + getName().toStdString() +
                      ") named " + kContentViewportName);
}

} // namespace Quenmar::JuceQuenmarLib
