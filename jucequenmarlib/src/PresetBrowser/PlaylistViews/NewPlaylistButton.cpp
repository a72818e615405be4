#include "PresetBrowser/PlaylistViews/NewPlaylistButton.h"
#include "PresetBrowser/PlaylistViews/PlaylistViewController.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "Utils/XMLUtils.h"
#include "dialogs/TextInputPopup.h"
#include "UserPresets/IPresetDragSource.h"
#include "UserPresets/PlaylistController.h"

#include <boost/filesystem/operations.hpp>

#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

PresetBrowserController* BrowserOf(IPresetManager* manager)
{
    return manager != nullptr ? dynamic_cast<PresetBrowserController*>(manager->GetPresetDatabase())
                              : nullptr;
}

} // namespace

NewPlaylistButton::NewPlaylistButton(const std::string& name, IPresetManager* manager,
                                     PlaylistController* controller)
    : Button(name, false), ISmartComponentListener(name + "_Listener"), mPresetManager(manager),
      mController(controller)
{
    AddListener(this);
    RegisterSlot<>("DragEnded", std::function<void()>(
                                    [this]
                                    {
                                        mDropHovering = false;
                                        ApplyStateTextColours(false);
                                        repaint();
                                    }));
    RegisterSlot<>("NewPlaylistFromToolbar", std::function<void()>([this] { NewPlaylistFromSelection(); }));
}

std::unique_ptr<NewPlaylistButton> NewPlaylistButton::Create(const Node& node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    const std::optional<PlaylistController*> controller = FindPlaylistController(shared);
    if (!controller)
        return nullptr;
    auto button = std::make_unique<NewPlaylistButton>(name, shared.GetPresetManager(), *controller);
    button->SetToggleAttributes(GetToggleAttribute(node, shared));
    if (HasIconFlag(node, shared.GetPredefinedStyleNode(&node), shared))
        button->SetIconAttributes(GetIconAttribute(node, shared));
    button->SetSharedRegistry(&shared);
    return button;
}

void NewPlaylistButton::InitAfterAllGUILoaded()
{
    Button::InitAfterAllGUILoaded();
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
        FindPopups(*shared);
    setVisible(true);
}

void NewPlaylistButton::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent&)
{
    if (component == this)
        CreateNewPlaylist({});
}

std::string NewPlaylistButton::ProposeName() const
{
    for (int n = 1;; ++n)
    {
        const std::string name = PlaylistController::GetPlaylistWord(false) + " " + std::to_string(n);
        if (mController == nullptr || !mController->PlaylistExists(name))
            return name;
    }
}

void NewPlaylistButton::CreateNewPlaylist(std::vector<DraggedPreset> presets)
{
    if (mController == nullptr || mTextInputPopup == nullptr)
        return;
    // The pop-up is shared and the editor may take down either of the two first: the
    // callback checks that the button is still there, and the button never touches
    // the pop-up as it goes.
    ShowNameInput("New " + PlaylistController::GetPlaylistWord(false), kIcon, ProposeName(),
                  [self = juce::Component::SafePointer<NewPlaylistButton>(this),
                   presets = std::move(presets)](const std::string& text)
                  { return self == nullptr || self->ConfirmNewPlaylist(text, presets); });
}

bool NewPlaylistButton::ConfirmNewPlaylist(const std::string& text, const std::vector<DraggedPreset>& presets)
{
    std::string name = text;
    std::string error;
    if (!mController->CreatePlaylist(name, error, true, presets))
    {
        ShowMessagePopup("Error", error);
        return false;
    }
    if (!presets.empty())
        return true;
    std::string song = PlaylistController::GetSongWord(false) + " 1";
    if (!mController->AddSong(name, song, error, true))
        ShowMessagePopup("Error", error);
    return true;
}

void NewPlaylistButton::NewPlaylistFromSelection()
{
    PresetBrowserController* browser = BrowserOf(mPresetManager);
    if (browser == nullptr)
        throw std::runtime_error(IPresetManager::kNoBrowserControllerText);
    PresetBrowserModel& model = browser->GetModel();
    std::vector<DraggedPreset> presets;
    if (model.mSelectedRows.size() > 1)
    {
        for (const std::string& path : model.GetFilePathsAt(model.mSelectedRows))
        {
            // Files that no longer read as presets are left out.
            DraggedPreset preset{PresetData(), path};
            if (PresetData::ReadPresetFile(path, preset.mPreset, 0))
                presets.push_back(std::move(preset));
        }
    }
    else
    {
        // The current preset goes in as it is, with the file the browser knows for it (none for
        // a preset never saved).
        const PresetData& current = mPresetManager->GetCurrentPreset();
        presets.push_back({current, browser->GetPresetPath(current.mId, true)});
    }
    CreateNewPlaylist(std::move(presets));
}

void NewPlaylistButton::SetDropHovering(bool hovering)
{
    mDropHovering = hovering;
    const juce::Colour hover = GetHoverTextColour();
    if (hovering && hover != kButtonUnsetColour)
        GetMainDrawable().SetTextColour(hover);
    else
        ApplyStateTextColours(false);
    repaint();
}

bool NewPlaylistButton::isInterestedInDragSource(const SourceDetails& details)
{
    return dynamic_cast<IPresetDragSource*>(details.sourceComponent.get()) != nullptr;
}

void NewPlaylistButton::itemDragEnter(const SourceDetails&)
{
    SetDropHovering(true);
}

void NewPlaylistButton::itemDragMove(const SourceDetails& details)
{
    SetDropHovering(true);
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::CopyingCursor);
}

void NewPlaylistButton::itemDragExit(const SourceDetails& details)
{
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    // The colour stays until "DragEnded" or the next drop.
    mDropHovering = false;
}

void NewPlaylistButton::itemDropped(const SourceDetails& details)
{
    if (mController == nullptr || mController->UsesFixedSlots())
        return;
    juce::Component* sourceComponent = details.sourceComponent.get();
    if (sourceComponent != nullptr)
        sourceComponent->setMouseCursor(juce::MouseCursor::NormalCursor);
    auto* source = dynamic_cast<IPresetDragSource*>(sourceComponent);
    if (mDropHovering && source != nullptr)
    {
        CreateNewPlaylist(source->TakeDraggedPresets());
    }
    SetDropHovering(false);
}

} // namespace Quenmar::JuceQuenmarLib
