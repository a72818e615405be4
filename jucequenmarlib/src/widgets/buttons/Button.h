#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "widgets/buttons/ButtonAttributes.h"
#include "widgets/IStateColouredButton.h"
#include "widgets/buttons/ButtonBase.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The basic clickable widget of the GUI descriptions ("button",
/// "icon-button"): a toggle (each click flips it) or a push button (on while
/// pressed). Each state has its own images, label, text, background and
/// border colours; it may carry an icon glyph and a switch knob. Its state is
/// published through six signals and driven by nineteen slots, all made on
/// first request by name. Message thread only.
class Button : public ButtonBase, public IStateColouredButton
{
public:
    using Node = rapidxml::xml_node<>;

    class ButtonAH : public SmartComponentAH
    {
    public:
        explicit ButtonAH(Button& button);
    };

    Button(const std::string& name, bool isToggle);
    ~Button() override;

    /// The creator of "button" and "icon-button".
    static std::unique_ptr<Button> Create(const Node& node, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    // ---- Attribute readers (shared with the derived buttons) ----------------------------
    static ToggleAttributes GetToggleAttribute(const Node& node, const DeclarativeUI::SShared& shared);
    static IconAttributes GetIconAttribute(const Node& node, const DeclarativeUI::SShared& shared);
    static void GetSwitchAttributes(const DeclarativeUI::SShared& shared, const Node& node,
                                    SwitchAttributes& record);
    void SetToggleAttributes(const ToggleAttributes& attributes);
    /// "is-icon" (bool with the build's constants), present and true.
    static bool HasIconFlag(const Node& node, const Node* style, const DeclarativeUI::SShared& shared);
    /// "switch" present and true.
    static bool HasSwitchFlag(const Node& node, const Node* style, const DeclarativeUI::SShared& shared);

    static const AttributeTable& GetButtonTable();
    const AttributeTable& GetAttributeTable() const override { return GetButtonTable(); }

    // ---- State ----------------------------------------------------------------------------
    bool GetToggleState() const override { return mToggleState; }
    /// The background of the inactive state (an override of the drawn one);
    /// applied at once unless the button is on.
    void SetBackgroundColourInactive(juce::Colour colour);
    void SetToggleState(bool on) override;
    virtual juce::Image GetStateImage(bool on) const;
    bool IsToggle() const { return mIsToggle; }
    /// Off, a click no longer leaves the button on: it is a plain push button.
    void SetToggleable(bool toggleable) { mIsToggle = toggleable; }

    void ApplyStateTextColours(bool on);
    /// The text colour of the on state; the button then keeps per-state text
    /// colours and shows the one of its present state at once.
    void SetOnTextColour(juce::Colour colour) override;
    /// The text colour of the off state, kept per state like the on one.
    void SetOffTextColour(juce::Colour colour) override;
    void ReapplyStateColours() override { ApplyStateTextColours(GetToggleState()); }
    /// The text colour under the mouse, or kButtonUnsetColour when the look has none.
    juce::Colour GetHoverTextColour() const { return mTextColourHover; }
    /// The text colour under the mouse, for a look given in code.
    void SetHoverTextColour(juce::Colour colour)
    {
        mTextColourHover = colour;
        ApplyStateTextColours(mToggleState);
    }
    juce::Colour GetOffTextColour() const
    {
        return mTextColoursSet ? mTextColourInactive : GetTextPart().GetColour();
    }
    /// The text colour of the on state, or kButtonUnsetColour when the look has none.
    juce::Colour GetOnTextColour() const { return mTextColourActive; }
    /// The background of a state: the per-state one when the button keeps
    /// them, else the one it shows (a toggle then leaves it as it is).
    juce::Colour GetStateBackgroundColour(bool on) const;
    void ApplyStateBorderColours(bool on);
    void SetActiveBackgroundColour(juce::Colour colour);
    /// The border colour of the on state; the button then keeps per-state
    /// border colours and shows the one of its present state at once.
    void SetActiveBorderColour(juce::Colour colour);
    void SetActiveText(const std::string& text);
    void SetInactiveText(const std::string& text);
    void SetIconAttributes(const IconAttributes& icon);
    void SetIconText(const std::string& text);
    void SetIconFont(const std::string& name);
    void UpdateIconLayout();
    const IconAttributes& GetIcon() const { return mIcon; }
    const SwitchAttributes& GetSwitch() const { return mSwitch; }
    void SetSwitch(const SwitchAttributes& record) { mSwitch = record; }
    const std::vector<std::pair<bool, bool>>& GetFxStates() const { return mFxStates; }

    // ---- Toolkit and widget hooks ---------------------------------------------------------
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    void enablementChanged() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void PaintBackground(juce::Graphics& g) override;
    void PaintDisabledOverlay(juce::Graphics& g) override;
    void LayoutChildren() override;
    ADrawable& GetCurrentDrawable() override;
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;
    /// The icon-button defaults stay where the element's own looks say nothing.
    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;

    /// The image, tinted or replaced as the state asks, then the looks, icon and switch.
    void PaintStateImage(juce::Graphics& g, const juce::Image& image);
    void PaintIcon(juce::Graphics& g);
    void PaintSwitch(juce::Graphics& g);

protected:
    /// The mouse-button filter of "right-click-only" and "left-click-only".
    bool AcceptsButton(const juce::MouseEvent& event) const;
    /// A Shift-click on the component the debug tool has selected: no toggle.
    bool IsDebugInspectedClick(const juce::MouseEvent& event) const;
    /// An Alt-click while the debug window watches the component: it selects
    /// the component there, so the release is no click of the button.
    bool IsDebugSelectingClick(const juce::MouseEvent& event) const;
    /// The hover background of the component: the hover look's own fill when
    /// it differs from the main look's, else unset.
    juce::Colour GetHoverBackground();
    void SetHoverBackground(juce::Colour colour);
    bool IsHoverImageSvg() const;
    /// The base state change without the derived widgets' additions.
    void SetToggleStateBase(bool on) { Button::SetToggleState(on); }
    bool mIconFontFollowsWidth = true;

private:
    static AttributeTable BuildTable();
    void ApplyIconDefaults(const Node* node, const Node* style);
    void SwapStateTexts(bool on);
    void ApplyEffectStates(bool on);
    bool EmitStatus();
    void PaintIconGlow(juce::Graphics& g, const juce::Rectangle<float>& area,
                       juce::Justification justification, juce::Colour colour);
    template <class... Args, class Function> void AddSlot(const std::string& name, Function slot);

    bool mIsToggle;
    bool mToggleState = false;
    bool mRightClickOnly = false;
    bool mLeftClickOnly = false;
    bool mTextColoursSet = false;
    juce::Colour mTextColourInactive = kButtonUnsetColour;
    juce::Colour mTextColourActive = kButtonUnsetColour;
    juce::Colour mTextColourHover = kButtonUnsetColour;
    juce::Colour mTextColourHoverActive = kButtonUnsetColour;
    bool mBackgroundColoursSet = false;
    bool mBorderColoursSet = false;
    juce::Colour mBackgroundColourActive = kButtonUnsetColour;
    juce::Colour mBackgroundColourInactive{0x00000000u};
    juce::Colour mOverlayColourEnabled{0x00000000u};
    juce::Colour mBorderColourActive = kButtonUnsetColour;
    juce::Colour mBorderColourInactive{0x00000000u};
    juce::Colour mBorderColourHover = kButtonUnsetColour;
    juce::Colour mBorderColourHoverActive = kButtonUnsetColour;
    juce::Colour mHoverBackgroundInactive = kButtonUnsetColour;
    bool mHoverBackgroundCaptured = false;
    juce::Colour mHoverActiveColour = kButtonUnsetColour;
    std::string mTextActive;
    std::string mTextInactive;
    std::string mIconTextActive;
    std::string mIconTextInactive;
    std::string mHoverText;
    bool mTextGlowActive = false;
    IconAttributes mIcon;
    bool mIconDefaultsPending = false;
    SwitchAttributes mSwitch;
    std::vector<std::pair<bool, bool>> mFxStates;

    std::shared_ptr<IntSignal> mToggleStateChanged;
    std::shared_ptr<IntSignal> mToggleStateChangedInverted;
    std::shared_ptr<VoidSignal> mToggleOn;
    std::shared_ptr<VoidSignal> mToggleOff;
    std::shared_ptr<IntSignal> mToggleStatus;
    std::shared_ptr<IntSignal> mToggleStatusInverted;
};

} // namespace Quenmar::JuceQuenmarLib
