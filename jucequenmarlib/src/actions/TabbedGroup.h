#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

class ButtonBase;

/// Shows one page of components at a time; each page may have a tab button.
/// A one-page group is a toggle, with an optional "off" component shown while
/// its page is closed. Layouts follow its signals. The active page is the one
/// whose tab button is active. Message thread only.
class TabbedGroup : public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots
{
public:
    using Node = rapidxml::xml_node<>;
    using SmartComponent = DeclarativeUI::SmartComponent;

    static constexpr const char* kSwitchVisibleSignal = "SwitchVisible";
    static constexpr const char* kSwitchVisibleByClickSignal = "SwitchVisibleByClick";
    static constexpr const char* kChangeFinishedSignal = "ChangeFinished";
    static constexpr const char* kChangeFinishedForComponentSignal = "ChangeFinishedForComponent";

    struct Page
    {
        ButtonBase* tabButton = nullptr;
        std::vector<SmartComponent*> components;
    };

    explicit TabbedGroup(const std::string& title);
    ~TabbedGroup() override;

    /// The binding checks of the controlled forms; nothing here.
    virtual void CheckParameterBinding() {}
    /// Shows page index and hides the others; a one-page group opens (index
    /// above 0) or closes. An invalid index of a several-page group raises
    /// CException.
    virtual void SetActivePage(int index, bool byClick);
    /// A tab button was clicked (or entered); other components are ignored.
    virtual void OnTabTriggered(SmartComponent* component);
    virtual void SetToggleOpen(bool open);
    /// The group's own attributes. Faults raise CException.
    virtual void ReadAttributes(const Node& element, DeclarativeUI::SShared& registry);

    /// One page per "controller", in document order: the first starts active
    /// and shown, the others hidden. A page after the one that named an off
    /// component raises CException.
    void AddPage(ButtonBase* tabButton, std::vector<SmartComponent*> components,
                 SmartComponent* toggleOffComponent);
    void ShowPage(int index);
    void HidePage(int index);
    /// Opens every page and tab button, changing no button state.
    void AllVisible();

    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

    const std::vector<Page>& GetPages() const { return mPages; }
    SmartComponent* GetToggleOffComponent() const { return mToggleOffComponent; }
    int GetPreviousIndex() const { return mPreviousIndex; }
    bool GetSetActiveOnShow() const { return mSetActiveOnShow; }
    /// The page whose tab button is active, -1 when none is.
    int GetActiveTab() const;

protected:
    /// Opening shows, closing hides, except with "close-instead-of-open".
    void Open(SmartComponent* component) const;
    void Close(SmartComponent* component) const;
    void SetOpen(SmartComponent* component, bool open) const;
    bool PageHolds(int index, const SmartComponent* component) const;

    boost::signals2::signal<void(int)> mSwitchVisible;
    boost::signals2::signal<void(int)> mSwitchVisibleByClick;
    boost::signals2::signal<void()> mChangeFinished;
    boost::signals2::signal<void(int)> mChangeFinishedForComponent;
    std::vector<Page> mPages;
    SmartComponent* mToggleOffComponent = nullptr;
    bool mSelectOnMouseEntry = false;
    int mAllOffIndex = -1;
    bool mSetActiveOnShow = true;
    bool mBringToFront = false;
    bool mBringControlsToFront = false;
    bool mCloseInsteadOfOpen = false;
    int mPreviousIndex = -1;

private:
    void StopListening();
};

} // namespace Quenmar::JuceQuenmarLib
