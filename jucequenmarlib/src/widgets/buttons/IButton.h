#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/buttons/ButtonBase.h"

namespace Quenmar::JuceQuenmarLib
{

/// The two-state button of the "ibutton" element. The off look is the
/// component's own (its drawable, hover and disabled looks, "bg-image"...);
/// the on look is three drawables of its own ("active-", "hover-active-",
/// "disable-active-") with their images. It may be bound to one parameter:
/// the state writes an on or an off value and follows the parameter.
/// Momentary ("monostable") or acting on mouse-down; switches the component's
/// effects per state. Message thread only.
class IButton : public ButtonBase, public DeclarativeUI::SmartViewOwner, public DeclarativeUI::IViewControlled
{
public:
    explicit IButton(const std::string& name);
    IButton(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~IButton() override;

    static const AttributeTable& GetIButtonTable();
    const AttributeTable& GetAttributeTable() const override { return GetIButtonTable(); }

    bool GetToggleState() const override { return mToggleState; }
    void SetToggleState(bool on) override;
    virtual float GetValueForState(bool state) const;
    virtual bool GetStateForValue(int paramId) const;
    void UpdateViewFromModel(int paramId) override;

    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    void InitAfterAllGUILoaded() override;
    void PaintBackground(juce::Graphics& g) override;
    /// The effects' per-state switches, before each paint.
    void BeforePaintBackground() override { UpdateEffects(); }
    virtual void UpdateEffects();
    void LayoutChildren() override;
    ADrawable& GetCurrentDrawable() override;
    std::string GetBackgroundImageKey() const override;
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;

    bool IsMonostable() const { return mMonostable; }
    void SetMonostable(bool monostable) { mMonostable = monostable; }
    float GetActiveValue() const { return mActiveValue; }
    float GetInactiveValue() const { return mInactiveValue; }
    bool IsInverted() const { return mInvert; }
    ADrawable& GetActiveDrawable() { return mActiveDrawable; }
    ADrawable& GetHoverActiveDrawable() { return mHoverActiveDrawable; }
    ADrawable& GetDisableActiveDrawable() { return mDisableActiveDrawable; }
    const std::vector<bool>& GetInactiveEffectFlags() const { return mInactiveEffects; }
    const std::vector<bool>& GetActiveEffectFlags() const { return mActiveEffects; }

protected:
    static AttributeTable BuildTable();
    bool ReactsToMouse() const { return !IsDisabledForMouse(); }

private:
    void InitDrawables();

    bool mMonostable = false;
    bool mToggleState = false;
    bool mMouseDownConsumed = false;
    float mActiveValue = 1.0f;
    float mInactiveValue = 0.0f;
    bool mInvert = false;
    ADrawable mActiveDrawable;
    ADrawable mHoverActiveDrawable;
    ADrawable mDisableActiveDrawable;
    std::vector<bool> mInactiveEffects;
    std::vector<bool> mActiveEffects;
    std::shared_ptr<VoidSignal> mToggledOn;
    std::shared_ptr<VoidSignal> mToggledOff;
    std::shared_ptr<IntSignal> mToggleStateChanged;
    bool mUpdatingFromModel = false;
};

} // namespace Quenmar::JuceQuenmarLib
