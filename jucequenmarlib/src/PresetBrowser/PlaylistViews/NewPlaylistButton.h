#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "UserPresets/IPresetDragSource.h"
#include "dialogs/PopupsHelper.h"
#include "widgets/buttons/Button.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;
class PlaylistController;

/// The preset browser's button that makes a playlist: a click asks for a name
/// in the shared text-input pop-up (proposing the first free "Playlist n")
/// and makes the playlist with one empty song; the slot
/// "NewPlaylistFromToolbar" makes one holding the browser's selected presets,
/// or the current preset. A refused name shows "Error" and keeps the input
/// open. Message thread only.
class NewPlaylistButton : public Button,
                          public DeclarativeUI::ISmartComponentListener,
                          public PopupsHelper,
                          public juce::DragAndDropTarget
{
public:
    /// The icon-font glyph of the input's title.
    static constexpr const char* kIcon = "\xEE\xAC\xAB";

    NewPlaylistButton(const std::string& name, IPresetManager* manager, PlaylistController* controller);

    /// The creator of "newplaylistbutton"; null when the preset manager has no
    /// browser controller (the caller shows a stand-in then).
    static std::unique_ptr<NewPlaylistButton> Create(const Node& node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);

    void InitAfterAllGUILoaded() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    /// Asks for a name; the playlist then holds copies of the presets' files
    /// (one empty "Song 1" when the list is empty).
    virtual void CreateNewPlaylist(std::vector<DraggedPreset> presets);
    /// The name proposed: the first "Playlist n" no playlist has.
    std::string ProposeName() const;
    /// The selected presets of the browser when more than one, else the
    /// current one; throws std::runtime_error without a browser controller.
    void NewPlaylistFromSelection();

    // ---- Presets dropped on the button make a playlist holding them ---------------------------
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

private:
    bool ConfirmNewPlaylist(const std::string& text, const std::vector<DraggedPreset>& presets);

    IPresetManager* mPresetManager;
    /// Shows the hover text colour while presets are dragged over the button.
    void SetDropHovering(bool hovering);

    PlaylistController* mController;
    bool mDropHovering = false;
};

} // namespace Quenmar::JuceQuenmarLib
