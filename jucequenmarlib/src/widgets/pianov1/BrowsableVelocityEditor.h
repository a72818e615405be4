#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/pianov1/VelocityProfiles.h"

namespace Quenmar::JuceQuenmarLib
{

class Button;
class DeprecatedVelocityCurveEditor;
class OkCancelDialog;
class QuenmarDialog;
struct VelocityCurvePopupMenu;

/// One entry of the profile menu: the profile's name and, for a user
/// profile, a delete mark at its right end. Message thread only.
class VelocityCurvePopupItem : public DeclarativeUI::SmartComponent
{
public:
    VelocityCurvePopupItem(const std::string& name, bool user, bool current, VelocityCurvePopupMenu& owner);

    bool IsUser() const { return mUser; }
    bool IsCurrent() const { return mCurrent; }
    void SetHighlightTextColour(juce::Colour colour) { mHighlightText = colour; }
    /// Whether the menu shows this entry highlighted (the pointer is over it).
    bool IsHighlighted() const override;

    void mouseDown(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& g) override;

private:
    juce::Font mSymbolFont;
    bool mUser;
    bool mCurrent;
    juce::Colour mHighlightText;
    VelocityCurvePopupMenu& mOwner;
};

/// The profile menu of one click: the pop-up, its entries and whether an
/// entry's delete mark was pressed.
struct VelocityCurvePopupMenu
{
    juce::PopupMenu menu;
    std::string userFolder;
    std::vector<std::unique_ptr<VelocityCurvePopupItem>> items;
    bool deleteRequested = false;
    juce::Font itemFont;
    juce::Colour hoverColour;
    juce::Colour textColour;
    juce::Colour highlightTextColour;
    int itemHeight = 0;
    int itemWidth = 0;
    int saveAsId = 1;

    void AddProfileItem(int id, const std::string& name, bool user, bool current);
    /// Removes a user entry and its file, found through the resource folders;
    /// false for a factory entry, a missing file or one outside the user folder.
    bool DeleteProfileItem(int id, const VelocityProfiles& profiles);
    /// The header, every entry, a separator and "Save As".
    void Fill();
};

/// A velocity curve editor with a browser of curve profiles: its list
/// button opens a menu of factory and user profiles; a choice loads the
/// profile into the editor and its parameters, "Save As" stores the current
/// curve as a user profile, a delete mark removes one. The menu and the
/// dialog are asynchronous. Message thread only.
class BrowsableVelocityEditor : public DeclarativeUI::SmartComponent,
                                public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kEditorSuffix = " Editor";
    static constexpr const char* kListButtonSuffix = " List Button";
    static constexpr const char* kSaveAsText = "Save As";
    static constexpr const char* kMenuHeader = "Velocity Curve Presets";
    static constexpr const char* kNameField = "velcurve";

    explicit BrowsableVelocityEditor(const std::string& name);
    ~BrowsableVelocityEditor() override;

    /// The creator of "browsablevelocityeditor".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;

    void RefreshProfileList();
    void AddProfile(const std::string& name, bool user);
    /// Loads a profile into the editor and writes it to the editor's parameters.
    void LoadProfile(const std::string& name, bool user, int index);
    /// The OK action of the Save As dialog: true when the file was written.
    bool SaveVelocityCurveFile(QuenmarDialog& dialog);
    /// Saves the current curve under a name; what the dialog's OK runs.
    bool SaveCurveAs(const std::string& name);

    /// Builds the menu record and shows it; the choice arrives in HandleMenuResult.
    void OpenMenu();
    /// What a closed menu does with the chosen id (0 when dismissed).
    void HandleMenuResult(int result);
    void OpenSaveAsDialog();

    void SetProfiles(VelocityProfiles profiles) { mProfiles = std::move(profiles); }
    void SetProfilesRoot(const std::string& root) { SetProfiles(VelocityProfiles(root)); }
    const VelocityProfiles& GetProfiles() const { return mProfiles; }
    const std::vector<std::string>& GetProfileNames() const { return mNames; }
    const std::vector<bool>& GetUserFlags() const { return mUserFlags; }
    const std::string& GetCurrentName() const { return mCurrentName; }
    int GetCurrentIndex() const { return mCurrentIndex; }
    DeprecatedVelocityCurveEditor* GetEditor() const { return mEditor; }
    VelocityCurvePopupMenu* GetMenu() const { return mMenu.get(); }
    OkCancelDialog* GetDialog() const { return mDialog.get(); }

private:
    void BuildMenu();
    void ShowMenu();
    /// The list position of a profile, -1 when it is not listed.
    int FindProfile(const std::string& name, bool user) const;

    DeprecatedVelocityCurveEditor* mEditor = nullptr;
    Button* mListButton = nullptr;
    VelocityProfiles mProfiles;
    std::vector<std::string> mNames;
    std::vector<bool> mUserFlags;
    std::string mCurrentName;
    /// Whether the profile loaded last is a user profile.
    bool mCurrentUser = false;
    int mCurrentIndex = -1;
    float mItemHeightFactor = 0.0f;
    juce::Colour mBrowserTextColour;
    juce::Colour mBrowserHoverColour;
    std::unique_ptr<VelocityCurvePopupMenu> mMenu;
    std::unique_ptr<OkCancelDialog> mDialog;
};

} // namespace Quenmar::JuceQuenmarLib
