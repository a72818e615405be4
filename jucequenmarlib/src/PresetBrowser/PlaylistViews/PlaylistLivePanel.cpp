#include "PresetBrowser/PlaylistViews/PlaylistLivePanel.h"
#include "PresetBrowser/PlaylistViews/PlaylistLiveComponent.h"
#include "PresetBrowser/PlaylistViews/PlaylistViewController.h"
#include "PresetBrowser/PlaylistViews/ViewportScroll.h"
#include "widgets/viewport/ZoomableComponent.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "UserPresets/PlaylistController.h"

#include <algorithm>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

PlaylistLivePanel::PlaylistLivePanel(const std::string& name, IPresetManager* manager,
                                     PlaylistController* controller)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mPresetManager(manager),
      mController(controller)
{
    RegisterSignal<const std::string&>("song-name-changed", &mSongNameChanged);
    RegisterSignal<const std::string&>("preset-name-changed", &mPresetNameChanged);
    RegisterSignal<const std::string&>("preset-comments-changed", &mPresetCommentsChanged);
    RegisterSignal<const std::string&>("song-preset-name-changed", &mSongPresetNameChanged);
    RegisterSlot<>("previous-preset", std::function<void()>([this] { PreviousPreset(); }));
    RegisterSlot<>("next-preset", std::function<void()>(
                                      [this]
                                      {
                                          if (mController != nullptr)
                                              mController->LoadNextPreset();
                                      }));
    RegisterSlot<>("previous-song", std::function<void()>(
                                        [this]
                                        {
                                            if (mShownSong > 0)
                                                ShowSong(mShownSong - 1, true);
                                        }));
    RegisterSlot<>("next-song",
                   std::function<void()>(
                       [this]
                       {
                           if (mController != nullptr &&
                               static_cast<std::size_t>(mShownSong) + 1 < mController->GetSongs().size())
                               ShowSong(mShownSong + 1, true);
                       }));
    setWantsKeyboardFocus(true);
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(&mPresetFollower);
}

PlaylistLivePanel::~PlaylistLivePanel()
{
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(&mPresetFollower);
    if (mController != nullptr)
        mController->RemoveView(this);
    StopWatchingButtons();
    if (mPresetList != nullptr)
        mPresetList->RemoveListener(this);
    if (mMenuButton != nullptr)
        mMenuButton->RemoveListener(this);
}

std::unique_ptr<PlaylistLivePanel> PlaylistLivePanel::Create(const rapidxml::xml_node<>& node,
                                                             const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    const std::optional<PlaylistController*> controller = FindPlaylistController(shared);
    if (!controller)
        throw std::runtime_error(IPresetManager::kNoBrowserControllerText);
    auto panel = std::make_unique<PlaylistLivePanel>(name, shared.GetPresetManager(), *controller);
    panel->ReadItemAttributes(node, shared);
    panel->SetSharedRegistry(&shared);
    return panel;
}

void PlaylistLivePanel::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    setVisible(true);
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
    {
        const std::string context = getName().toStdString();
        mViewport = shared->GetRequiredComponentAs<ZoomableComponent>(kViewportName, context, {});
        mPresetList = shared->GetRequiredComponentAs<PlaylistLiveComponent>(kPresetListName, context, {});
        mPresetList->AddListener(this);
        mMenuButton =
            shared->GetRequiredComponentAs<DeclarativeUI::SmartComponent>(kMenuButtonName, context, {});
        mMenuButton->AddListener(this);
    }
    if (mController != nullptr)
        mController->AddView(this);
}

void PlaylistLivePanel::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    PlaylistUpdated();
}

// ---- The songs and the shown song's presets -------------------------------------------------------------

void PlaylistLivePanel::WatchPresetButtons(bool watch)
{
    if (mPresetList == nullptr)
        return;
    for (const auto& button : mPresetList->GetButtons())
        if (watch)
            button->AddListener(this);
        else
            button->RemoveListener(this);
}

void PlaylistLivePanel::StopWatchingButtons()
{
    for (const auto& button : mSongButtons)
    {
        button->RemoveListener(this);
        removeChildComponent(button.get());
    }
    mSongButtons.clear();
    WatchPresetButtons(false);
}

void PlaylistLivePanel::BuildSongButtons()
{
    const float scale = GetScale();
    const int height = static_cast<int>(scale * static_cast<float>(mItemHeight));
    const juce::Colour background = GetMainDrawable().GetBackground().GetColour();
    int y = 0;
    for (const PlaylistSongEntry& song : mController->GetSongs())
    {
        auto button = std::make_unique<PlaylistLiveItem>(song.mName);
        addAndMakeVisible(button.get());
        button->setBounds(0, y, getWidth(), height);
        button->SetUntoggledBackground(background);
        const juce::Rectangle<float> text = button->GetTextPart().GetBounds();
        button->GetTextPart().SetBounds(
            {text.getX(), text.getY(), text.getWidth(), static_cast<float>(height)});
        button->GetTextPart().SetFont(GetTextPart().GetFont());
        button->GetTextPart().SetFontSize(static_cast<float>(height) * kFontShare);
        button->ApplyItemAttributes(*this, scale);
        button->SetToggleState(song.mIdx == mShownSong);
        button->SetText(song.mName);
        button->repaint();
        button->AddListener(this);
        y += height;
        mSongButtons.push_back(std::move(button));
    }
}

void PlaylistLivePanel::PlaylistUpdated()
{
    // Placing the panel lays it out again, which lands here.
    if (mUpdating || mController == nullptr)
        return;
    const juce::ScopedValueSetter<bool> updating(mUpdating, true);
    StopWatchingButtons();
    BuildSongButtons();
    if (mPresetList != nullptr)
    {
        const std::vector<PlaylistSongEntry>& songs = mController->GetSongs();
        if (mShownSong < 0 || static_cast<std::size_t>(mShownSong) >= songs.size())
        {
            mPresetList->SetSong({}, -1, {});
            mSongNameChanged(std::string());
        }
        else
        {
            const PlaylistSongEntry& song = songs[static_cast<std::size_t>(mShownSong)];
            mPresetList->SetSong(song.mName, song.mIdx, song.mPresets);
            mSongNameChanged(song.mName);
            if (mSelectionElsewhere)
            {
                mSelectionElsewhere = false;
                SelectedEntryChanged(mController->GetHighlightedEntryIndex());
            }
        }
        WatchPresetButtons(true);
    }
    CurrentEntryChanged(mController->GetCurrentEntryIndex());
    const int total = mSongButtons.empty() ? 0 : mSongButtons.back()->getBottom();
    if (total > 0)
    {
        setBounds(0, 0, getWidth(), total);
        setVisible(true);
    }
    else
    {
        setBounds(0, 0, getParentComponent() != nullptr ? getParentComponent()->getWidth() : getWidth(), 1);
        setVisible(false);
    }
    repaint();
}

std::pair<int, int> PlaylistLivePanel::SongAndPlace(int index) const
{
    if (mController == nullptr || index <= 0 ||
        static_cast<std::size_t>(index) >= mController->GetEntries().size())
        return {-1, -1};
    const PlaylistEntry& entry = mController->GetEntries()[static_cast<std::size_t>(index)];
    if (entry.mIsSong)
        return {-1, -1};
    return {mController->GetSongOfEntry(index).mIdx, entry.mPreset.mIdx};
}

std::string PlaylistLivePanel::ShownSongName() const
{
    const std::vector<PlaylistSongEntry>& songs = mController->GetSongs();
    if (mShownSong < 0 || static_cast<std::size_t>(mShownSong) >= songs.size())
        return {};
    return songs[static_cast<std::size_t>(mShownSong)].mName;
}

void PlaylistLivePanel::CurrentEntryChanged(int index)
{
    if (mController == nullptr)
        return;
    const int song = mController->GetSongOfEntry(index).mIdx;
    const auto [unused, place] = SongAndPlace(index);
    (void)unused;
    std::string presetName;
    if (mPresetList != nullptr)
    {
        for (const auto& button : mPresetList->GetButtons())
            if (button->GetToggleState())
                button->SetToggleState(false);
        if (song != mShownSong || place == -1)
        {
            mPresetCommentsChanged(std::string());
        }
        else
        {
            for (const auto& button : mPresetList->GetButtons())
                if (button->mIdx == place)
                    button->SetToggleState(true);
            presetName = mController->GetEntries()[static_cast<std::size_t>(index)].mName;
            mPresetCommentsChanged(mPresetManager != nullptr ? mPresetManager->GetCurrentPreset().mId.mComment
                                                             : std::string());
        }
        // A button's toggle repaints its background: the cursor's look goes back on top.
        for (const auto& button : mPresetList->GetButtons())
            if (button->HasCursorMark())
                button->SetCursorMark(true);
    }
    mPresetNameChanged(presetName);
    mSongPresetNameChanged(ShownSongName() + kSongPresetSeparator + presetName);
}

void PlaylistLivePanel::LoadedPresetFollower::CurrentPresetChanged()
{
    if (mPanel.mController != nullptr)
        mPanel.CurrentEntryChanged(mPanel.mController->GetCurrentEntryIndex());
}

void PlaylistLivePanel::SelectedEntryChanged(int index)
{
    if (mPresetList == nullptr)
        return;
    const auto [song, place] = SongAndPlace(index);
    for (const auto& button : mPresetList->GetButtons())
        button->SetCursorMark(false);
    if (song == -1 || place == -1)
        return;
    if (song != mShownSong)
    {
        // Marked when the cursor's song is shown again.
        mSelectionElsewhere = true;
        return;
    }
    for (const auto& button : mPresetList->GetButtons())
        if (button->mIdx == place)
            button->SetCursorMark(true);
}

void PlaylistLivePanel::ShowEntry(int index)
{
    if (mViewport == nullptr)
        return;
    const auto [song, place] = SongAndPlace(index);
    if (song < 0 || static_cast<std::size_t>(song) >= mSongButtons.size())
        return;
    juce::MessageManager::callAsync(
        [panel = juce::Component::SafePointer<PlaylistLivePanel>(this), song = song, place = place]
        {
            if (panel == nullptr)
                return;
            if (song != panel->mShownSong)
            {
                panel->mShownSong = song;
                panel->PlaylistUpdated();
            }
            if (panel->mViewport != nullptr && static_cast<std::size_t>(song) < panel->mSongButtons.size())
                CentreInViewport(panel->mViewport->GetViewport(),
                                 *panel->mSongButtons[static_cast<std::size_t>(song)]);
            // The first preset of a song is in view with its song already.
            PlaylistLiveComponent* list = panel->mPresetList;
            if (place < 1 || list == nullptr || list->GetZoomable() == nullptr)
                return;
            for (const auto& button : list->GetButtons())
                if (button->mIdx == place)
                    CentreInViewport(list->GetZoomable()->GetViewport(), *button);
        });
}

void PlaylistLivePanel::ShowSong(int song, bool load)
{
    if (mController == nullptr)
        return;
    if (load && song != mController->GetSongOfEntry(mController->GetCurrentEntryIndex()).mIdx)
        mController->SelectSongPreset(song, 0, false);
    if (song != mShownSong)
    {
        mShownSong = song;
        PlaylistUpdated();
    }
}

void PlaylistLivePanel::PreviousPreset()
{
    if (mController == nullptr)
        return;
    const int current = mController->GetCurrentEntryIndex();
    if (current <= 0)
        return;
    if (!mController->GetEntries()[static_cast<std::size_t>(current - 1)].mIsSong)
    {
        mController->SelectEntryAndLoad(current - 1, false);
        return;
    }
    mController->SelectCurrentEntry(current - 1, false);
    mController->LoadPreviousPreset();
}

// ---- Input ------------------------------------------------------------------------------------------------

bool PlaylistLivePanel::keyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    if (mController == nullptr || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    if (key.getKeyCode() == juce::KeyPress::upKey)
    {
        PreviousPreset();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::downKey)
    {
        mController->LoadNextPreset();
        return true;
    }
    return false;
}

void PlaylistLivePanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& event)
{
    (void)event;
    if (mController == nullptr)
        return;
    if (component == mMenuButton && mMenuButton != nullptr)
    {
        ShowPlaylistsMenu();
        return;
    }
    if (auto* preset = dynamic_cast<PresetLiveComponent*>(component))
    {
        // The preset list lies outside the panel: without this the arrows
        // would go to the list's viewport and on to the editor, never here.
        grabKeyboardFocus();
        mController->SelectSongPreset(preset->mSongIdx, preset->mIdx, false);
        return;
    }
    for (std::size_t i = 0; i < mSongButtons.size(); ++i)
    {
        if (mSongButtons[i].get() != component)
            continue;
        juce::MessageManager::callAsync(
            [panel = juce::Component::SafePointer<PlaylistLivePanel>(this), song = static_cast<int>(i)]
            {
                if (panel != nullptr)
                    panel->ShowSong(song, true);
            });
        return;
    }
}

void PlaylistLivePanel::ShowPlaylistsMenu()
{
    juce::PopupMenu menu;
    const std::vector<std::string> names = mController->GetPlaylistNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        menu.addItem(static_cast<int>(i) + 1, names[i], true,
                     names[i] == mController->GetCurrentPlaylistName());
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(mMenuButton),
                       [panel = juce::Component::SafePointer<PlaylistLivePanel>(this)](int result)
                       {
                           if (panel != nullptr)
                               panel->OnPlaylistMenuResult(result);
                       });
}

void PlaylistLivePanel::OnPlaylistMenuResult(int result)
{
    if (mController == nullptr)
        return;
    const std::vector<std::string> names = mController->GetPlaylistNames();
    if (result < 1 || static_cast<std::size_t>(result) > names.size())
        return;
    const std::string& name = names[static_cast<std::size_t>(result - 1)];
    if (name == mController->GetCurrentPlaylistName())
        return;
    mController->SetCurrentPlaylist(name);
    mController->LoadNextPreset();
}

void PlaylistLivePanel::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The list tells us from its base destructor: its own part and its buttons are already gone,
    // and the buttons took our listener registration with them.
    if (component == mPresetList)
    {
        mPresetList = nullptr;
    }
    else if (component == mMenuButton)
    {
        mMenuButton = nullptr;
    }
}

} // namespace Quenmar::JuceQuenmarLib
