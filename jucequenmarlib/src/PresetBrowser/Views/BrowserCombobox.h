#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

class ButtonBase;
class IPresetManager;
class PresetBrowserController;
class TextBox;

/// The editing panels' combo box: a text box (the child whose name contains
/// "text") with a drop-down button (the child whose name contains "button").
/// The button, or the Down arrow, opens a menu built from the database at
/// that moment: the bank names, or the preset types, each with a submenu of
/// its subtypes ending in " + New", through which a new subtype is typed.
/// The owners read and set the text in the text box, and the current type,
/// the previous type and the new-item mode directly. The menu is shown
/// without waiting. Message thread only.
class BrowserCombobox : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    using Node = rapidxml::xml_node<>;

    enum class ListKind
    {
        eTypes = 0,
        ePacks = 1,
        eNone = 2,
    };

    static constexpr const char* kNewSubtypeItem = " + New";

    /// Throws std::runtime_error when the manager has no browser controller.
    BrowserCombobox(const std::string& name, IPresetManager* manager, bool fixedButtonWidth);
    ~BrowserCombobox() override;

    /// "item-type" ("Types", "Packs"; required) and "fixed-button-w".
    static std::unique_ptr<BrowserCombobox> Create(const Node& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    void SetListKind(ListKind kind) { mListKind = kind; }
    ListKind GetListKind() const { return mListKind; }
    /// Whether the user may type in the text box (nothing without one).
    void SetTextEditable(bool editable);
    /// Reloads the items of the list kind from the database.
    void LoadItems();
    const std::vector<std::string>& GetItems() const { return mItems; }

    /// The menu the button opens now (items loaded first); the types menu
    /// also records the subtypes it shows for ApplyMenuChoice.
    juce::PopupMenu BuildMenu();
    /// What a menu result does (0: dismissed, nothing changes).
    void ApplyMenuChoice(int id);
    /// Opens the menu under the combo box without waiting.
    void ShowMenu();

    TextBox* GetTextBox() const { return mTextBox; }
    ButtonBase* GetButton() const { return mButton; }
    /// The text as entered: the editor's while it is being edited, else the text box's whole text,
    /// which a "text-ellipsize" editor shows shortened (empty without a text box).
    std::string GetEnteredText() const;

    std::string mCurrentType;
    std::string mPreviousType;
    bool mNewItemMode = false;

    bool IsEllipsisOn() const { return mEllipsis; }
    const std::vector<std::string>& GetShownSubtypes() const { return mShownSubtypes; }

    // ---- SmartComponent ------------------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void SetText(const std::string& text) override;
    void enablementChanged() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    void focusLost(juce::Component::FocusChangeType cause) override;

    // ---- ISmartComponentListener ---------------------------------------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event) override;
    void onSmartComponentEditingFinished(DeclarativeUI::SmartComponent* component, bool accepted) override;
    bool onSmartComponentArrowKey(DeclarativeUI::SmartComponent* component, bool up) override;

private:
    juce::PopupMenu BuildPacksMenu() const;
    juce::PopupMenu BuildTypesMenu();
    /// Replays the child's mouse event as this combo box's own mouse-up.
    void ReplayMouseUp(const juce::MouseEvent& event);
    void ClickButton();
    /// Sets the text and commits it as the text box's user would.
    void CommitText(const std::string& text);
    bool HasEllipsizedText() const;
    /// Moves the room of the button between the text box and the button.
    void ResizeForButton(bool buttonShown);
    void FitButtonWidth();

    IPresetManager* mManager;
    PresetBrowserController* mController;
    bool mFixedButtonWidth;
    ListKind mListKind = ListKind::eNone;
    TextBox* mTextBox = nullptr;
    ButtonBase* mButton = nullptr;
    bool mEllipsis = false;
    std::vector<std::string> mItems;
    std::vector<std::string> mShownSubtypes;
    /// Per type of the last types menu, the subtypes up to and including it.
    std::vector<int> mRunningTotals;
    boost::signals2::signal<void(int)> mTextIsEditable;
};

} // namespace Quenmar::JuceQuenmarLib
