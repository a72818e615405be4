#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DeclarativeUI/Layout/MouseEnterGroup.h"
#include "graphics/ADrawable.h"
#include "graphics/ShadowSettings.h"
#include "graphics/TextDrawable.h"

namespace Quenmar::JuceQuenmarLib
{

class IButton;

/// One behaviour added to an IButton by a ButtonComposer member; it reaches
/// its button through GetButton.
/// The side flags of a feature's placement text: one letter ("t", "b",
/// "l", "r", "a") or a number; other texts throw as ADrawable's do.
int ParseFeatureSide(const std::string& text, const std::string& owner);

class ButtonFeature
{
public:
    virtual ~ButtonFeature() = default;
    virtual IButton& GetButton() = 0;
    virtual const IButton& GetButton() const = 0;
};

/// Keeps the hover look while the mouse is over the button or any of its children.
class WithMouseOverGroup : public ButtonFeature
{
public:
    class MouseOverListener : public DeclarativeUI::MouseEnterGroup
    {
    public:
        explicit MouseOverListener(IButton& button);
        void OnMouseEnterGroup(const juce::MouseEvent& event) override;
        void OnMouseExitGroup(const juce::MouseEvent& event) override;

    private:
        IButton& mButton;
    };

    void SetAttributes(const rapidxml::xml_node<>* node, const rapidxml::xml_node<>* style,
                       const DeclarativeUI::SShared& shared);
    MouseOverListener* GetListener() const { return mListener.get(); }

private:
    std::unique_ptr<MouseOverListener> mListener;
};

/// A sliding switch knob whose place and look follow the state.
class WithToggleSwitch : public ButtonFeature
{
public:
    WithToggleSwitch();
    void SetAttributes(const rapidxml::xml_node<>* node, const rapidxml::xml_node<>* style,
                       const DeclarativeUI::SShared& shared);
    void Paint(juce::Graphics& g);
    void Layout();
    /// Places a switch drawable at the side flags inside the button.
    void Place(ADrawable& drawable, int position);
    ADrawable& CurrentSwitchDrawable();

    ADrawable mSwitch;
    ADrawable mSwitchHover;
    ADrawable mSwitchDisable;
    ADrawable mSwitchActive;
    ADrawable mSwitchHoverActive;
    ADrawable mSwitchDisableActive;
    int mPosition = ADrawable::kLeft;
    int mActivePosition = ADrawable::kRight;
    ShadowSettings mShadow;
};

/// An icon text beside the label, with its own looks per state and automatic placement.
class WithIcon : public ButtonFeature
{
public:
    static constexpr float kDefaultPadding = 10.0f;

    void InitParents();
    void SetAttributes(const rapidxml::xml_node<>* node, const rapidxml::xml_node<>* style,
                       const DeclarativeUI::SShared& shared);
    void UpdateIcon();
    void PaintIcon(juce::Graphics& g) { CurrentIcon().Draw(g); }
    TextDrawable& CurrentIcon();

    bool mLinkedTextColours = true;
    int mAutoPosition = ADrawable::kLeft;
    float mAutoPositionPadding = kDefaultPadding;
    TextDrawable mIcon;
    TextDrawable mIconHover;
    TextDrawable mIconDisable;
    TextDrawable mIconActive;
    TextDrawable mIconHoverActive;
    TextDrawable mIconDisableActive;
};

/// Turns the button into a step button of a discrete parameter.
class WithParamIncrement : public ButtonFeature
{
public:
    void SetAttributes(const rapidxml::xml_node<>* node, const rapidxml::xml_node<>* style,
                       const DeclarativeUI::SShared& shared);
    float GetValueForState(bool state) const;
    /// The state never follows the parameter: the button stays off between clicks.
    bool GetStateForValue(int /*paramId*/) const { return false; }

    int mIncrement = 1;
    bool mWrap = true;
    std::vector<bool> mAllowed;
};

} // namespace Quenmar::JuceQuenmarLib
