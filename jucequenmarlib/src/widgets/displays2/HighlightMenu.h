#pragma once

#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

class MessagePopup;

/// The button of the sound-design tips menu ("highlightmenu"): show or hide
/// the tips, switch the tip editor, remove all tips after a confirmation
/// ("RemoveAll" signal). It also mirrors the pointer hovering the watched
/// tips button into "highlight-hover". The menu opens asynchronously (no
/// nested loop inside a host). Message thread only.
class HighlightMenu : public Button,
                      public DeclarativeUI::SmartViewOwner,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    enum Role : std::size_t
    {
        kOn,
        kEdit,
        kHover
    };
    enum Item
    {
        kNoChoice = 0,
        kShowTips = 1,
        kEditTips = 2,
        kRemoveAll = 3
    };
    static constexpr const char* kRemoveQuestion =
        "Are you sure you want to remove all Sound Design Tips from this preset?";

    HighlightMenu(const std::string& name, const ParamListArgs& args, std::string watchedName,
                  DeclarativeUI::SShared& shared);
    ~HighlightMenu() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;

    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                    const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    /// The menu as it stands for the current parameters.
    juce::PopupMenu BuildMenu() const;
    /// What a chosen item does (the menu's asynchronous callback).
    void HandleChoice(int item);
    bool IsMenuOpen() const { return mMenuOpen; }

private:
    float Value(Role role) const;
    void Write(Role role, float value);

    std::string mWatchedName;
    DeclarativeUI::SmartComponent* mWatched = nullptr;
    boost::signals2::signal<void()> mRemoveAll;
    MessagePopup* mMessagePopup = nullptr;
    DeclarativeUI::SShared& mShared;
    bool mMenuOpen = false;
};

} // namespace Quenmar::JuceQuenmarLib
