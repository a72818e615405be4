#pragma once

#include <string>

namespace Quenmar::WrapperLib
{

class HostCallBridge;
class JucedBaseView;

/// What the editor view needs of the controller that made it.
class IEditorClient
{
public:
    virtual ~IEditorClient() = default;
    /// The queue of the calls the host wants on its UI thread.
    virtual HostCallBridge& GetHostCallBridge() = 0;
    /// The editor window was shown or hidden (message thread).
    virtual void SetEditorVisible(bool visible) = 0;
    /// Builds the GUI again into a new root view and hands it to the view
    /// (message thread); true when it loaded.
    virtual bool RebuildGui(JucedBaseView& view) = 0;
    /// The host type (DetectHostName).
    virtual int GetHostType() const = 0;
    /// The note input: the note's keyboard-note parameter on (velocity 100) or
    /// off; an unforced off of a note already off is skipped (message thread).
    virtual void PlayKeyboardNote(int /*note*/, bool /*on*/, bool /*force*/) {}
    /// Whether the computer keyboard plays notes: the maker's standalone
    /// application hosting an instrument.
    virtual bool PlaysComputerKeyboard() const { return false; }
    /// The editor runs in the maker's standalone application, which leaves
    /// undo and redo to the editor (a host keeps them for itself).
    virtual bool RunsInStandaloneApplication() const { return false; }
    /// The product's display name with its version (names the session log).
    virtual std::string GetProductNameWithVersion() const { return {}; }
    /// Asks the maker's standalone application to open its audio settings (message thread).
    virtual void OpenAudioSettings() {}
    /// Maps the macros of the current slot by the instrument's defaults (message thread).
    virtual void Automap() {}
};

} // namespace Quenmar::WrapperLib
