#pragma once

#include <memory>
#include <string>
#include <utility>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

class Button;
class Highlightable;
class HighlightOverlay;

/// Wraps one panel control ("highlightcontainer") and points the user at it:
/// driven by its four parameters it colours the control's border or lets the
/// control show its highlighted value region, shows its label in the
/// highlight colour, fills its background while hovered and offers a small
/// edit button that creates or removes the region. Registered with the
/// panel's highlight overlay, which leaves it undimmed while its region is
/// set. Message thread only.
class HighlightContainer : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::SmartViewOwner,
                           public DeclarativeUI::IViewControlledWithParamList,
                           public DeclarativeUI::ISmartComponentListener
{
public:
    enum Role : std::size_t
    {
        kHighlightOn = 0,
        kHighlightEdit,
        kHighlightHover,
        kHighlightedRegion,
    };
    enum Method : int
    {
        kKnob = 0,
        kBorder = 1,
        kNone = 2,
    };
    enum LabelMethod : int
    {
        kTextColour = 0,
        kToggle = 1,
        kOpenClose = 2,
    };
    static constexpr std::uint32_t kDefaultHighlight = 0xFFFFFF00u;
    static constexpr std::uint32_t kDefaultHighlightedBackground = 0x90000000u;
    static constexpr const char* kEditGlyph = "\xEE\xA5\xBD";

    HighlightContainer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& ids, const std::vector<std::string>& titles,
                       std::string compName, std::string labelName);
    ~HighlightContainer() override;

    /// The creator of "highlightcontainer".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    virtual void UpdateBackground();
    virtual void SetMouseOver(bool over);
    virtual void UpdateEditButton();
    virtual void ReadHighlightAttributes(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                                         const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void resized() override;
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                    const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;

    /// The region (lower, upper); (-1, -1) when none.
    std::pair<float, float> GetRegion() const;
    bool HasRegion() const;
    bool IsHighlightActive() const;
    bool IsHighlightShown() const { return IsHighlightActive() && HasRegion(); }
    void RemoveHighlight();
    void SetEditButtonBounds(int x, int y, int w, int h);

    Button* GetEditButton() const { return mEditButton; }
    DeclarativeUI::SmartComponent* GetComp() const { return mComp; }
    DeclarativeUI::SmartComponent* GetLabel() const { return mLabel; }
    bool IsMouseOverContainer() const { return mMouseOver; }
    bool GetHasHighlight() const { return mHasHighlight; }
    int GetMethod() const { return mMethod; }

private:
    float RoleValue(Role role) const;
    bool IsBound(Role role) const;
    void WriteRegion(float lower, float upper);
    void ApplyHighlight();
    void UpdateHasHighlight();
    void ListenToDescendants(DeclarativeUI::SmartComponent& parent);
    /// The one-pixel inset test of the hover.
    bool InsideInset(juce::Point<float> at) const;
    /// The glyph's font for the edit button's height as it is laid out now.
    void FitEditGlyph();

    std::string mCompName;
    std::string mLabelName;
    Button* mEditButton = nullptr;
    int mEditX = -1;
    int mEditY = -1;
    int mEditW = -1;
    int mEditH = -1;
    DeclarativeUI::SmartComponent* mComp = nullptr;
    Highlightable* mHighlightable = nullptr;
    DeclarativeUI::SmartComponent* mLabel = nullptr;
    juce::Colour mSavedCompBorder{0x00FFFFFFu};
    juce::Colour mSavedLabelColour{0x00FFFFFFu};
    juce::Colour mHighlightColour{kDefaultHighlight};
    juce::Colour mHighlightedBackground{kDefaultHighlightedBackground};
    bool mMouseOver = false;
    bool mHasHighlight = false;
    int mMethod = kKnob;
    int mLabelMethod = kTextColour;
    bool mHoverOnly = false;
    std::shared_ptr<boost::signals2::signal<void(int)>> mHasHighlightSignal;
    juce::Component::SafePointer<HighlightOverlay> mOverlay;
    const DeclarativeUI::SShared* mRegistry = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
