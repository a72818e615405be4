#pragma once

#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/samples/KeyFocusLoan.h"
#include "widgets/samples/SampleBrowserRow.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class IMessagePopup;
class ZoomableComponent;

/// What the lists of both sample browsers share below their rows and looks:
/// the zoomable parent that scrolls them, the keyboard focus they take on a
/// choice and give back, the removal a row asks for, confirmed in the shared
/// message pop-up, and the words of that confirmation. Message thread only.
class SampleRowList : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::ISmartComponentListener,
                      public SampleBrowserRow::Container
{
public:
    static constexpr const char* kMessagePopupName = "MessagePopup";

    /// `logPrefix` names the list in the log; `keepsFocusWish`: the list
    /// still wants the keyboard focus after it lost it once it took it.
    SampleRowList(const std::string& name, const char* logPrefix, bool keepsFocusWish);

    virtual void RemoveItem(const std::string& name) = 0;
    virtual std::string GetRemoveConfirmationText(const std::string& name) const = 0;

    void RequestRemove(SampleBrowserRow& row) override;
    /// Finds the message pop-up (once the shared registry is known) and the zoomable parent, which must be
    /// there.
    void InitAfterAllGUILoaded() override;
    void focusLost(juce::Component::FocusChangeType cause) override;

    void SetSampleType(const std::string& type) { mSampleType = type; }

    /// "Are you sure you want to delete bank <name>?" and what it affects;
    /// `spaced`: a space before the question mark.
    std::string BankRemovalText(const std::string& name, bool spaced) const;
    /// The same for the sample whose file is at `path`.
    std::string SampleRemovalText(const std::string& path, bool spaced) const;

protected:
    /// The attribute of the node, else of its predefined style; null without either.
    static const rapidxml::xml_attribute<>* FindAttribute(const rapidxml::xml_node<>& node,
                                                          DeclarativeUI::SShared& shared, const char* name);
    void SetShared(DeclarativeUI::SShared& shared) { mShared = &shared; }
    DeclarativeUI::SShared* GetShared() const { return mShared; }
    void ScrollToRow(const juce::Component& row);
    ZoomableComponent* GetZoomable() const { return mZoomable; }
    void TakeFocus();
    const char* LogPrefix() const { return mLogPrefix; }

private:
    const char* mLogPrefix;
    KeyFocusLoan mFocusLoan;
    std::string mSampleType = "sample";
    ZoomableComponent* mZoomable = nullptr;
    IMessagePopup* mPopup = nullptr;
    DeclarativeUI::SShared* mShared = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
