#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

/// A pad that edits an X and a Y parameter by moving its pin ("xypad"):
/// X grows to the right, Y upwards. An optional lock parameter and the
/// force-lock flag decide whether the pin stays shown after a release. The
/// pin (the pad's name + " Pin") and its optional hover overlay (+ " Pin
/// Hover") are children declared in the description. Message thread only.
class XYPad : public DeclarativeUI::SmartComponent,
              public DeclarativeUI::SmartViewOwner,
              public DeclarativeUI::IViewControlledWithParamList
{
public:
    static constexpr const char* kPinSuffix = " Pin";
    static constexpr const char* kHoverSuffix = " Pin Hover";

    explicit XYPad(const std::string& name,
                   const DeclarativeUI::IViewControlledWithParamList::ParamListArgs& args);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    static const std::vector<std::string>& RoleNames();

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    juce::Point<int> GetPopupPosition() const override;
    bool CreateSlot(const std::string& name) override;
    void UpdateViewFromModel(int paramId) override;

    /// Normalized values of a point of the pad, the pin's centre on it.
    virtual void PositionToValues(int px, int py, float& vx, float& vy) const;
    void SetValuesFromPosition(int px, int py);
    void PlacePin();
    void SetPinHovered(bool hovered);
    bool IsOverPin(int px, int py) const;
    void HidePinIfUnlocked();
    void SetForceLock(bool force);
    void SetJumpToMouse(bool jump) { mJumpToMouse = jump; }

    DeclarativeUI::SmartComponent* GetPin() const { return mPin; }
    bool IsPinHovered() const { return mPinHovered; }
    bool IsPinPressed() const { return mPinPressed; }

private:
    bool HasLock() const;
    bool IsLockOn() const;
    juce::Rectangle<int> PinBounds() const;
    void RetestHover(const juce::MouseEvent* event);

    bool mJumpToMouse = true;
    bool mForceLock = true;
    DeclarativeUI::SmartComponent* mPin = nullptr;
    DeclarativeUI::SmartComponent* mHoverOverlay = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    bool mPinPressed = false;
    bool mPinHovered = false;
};

class XYParameterPin;

/// The timer of a pin's glide.
class XYParameterPinTimer : public juce::Timer
{
public:
    explicit XYParameterPinTimer(XYParameterPin& pin) : mPin(pin) {}
    void timerCallback() override;

private:
    XYParameterPin& mPin;
};

/// A pin inside any parent that edits its own X and Y parameters
/// ("xyparameterpin"): dragged by the mouse, gliding to a new place over
/// "time-ms" when its parameters change from elsewhere, reset to the
/// defaults on a double-click (on the parent too with "reset-from-parent").
/// Message thread only.
class XYParameterPin : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::SmartViewOwner,
                       public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kGlidePeriodMs = 20;

    XYParameterPin(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<int>& ids);
    ~XYParameterPin() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void parentSizeChanged() override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    juce::Point<int> GetPopupPosition() const override;
    void UpdateViewFromModel(int paramId) override;
    void CollectParamEntries(std::vector<ParamEntry>& entries) const override;

    void MoveToValues(bool animate);
    void SetGlideMs(int ms);
    void SetResetFromParent(bool reset) { mResetFromParent = reset; }
    /// One step of the glide (the timer's callback).
    void GlideStep();
    bool IsGliding() const { return mTimer != nullptr && mTimer->isTimerRunning(); }
    juce::Point<int> GetGlideTarget() const { return mGlideTo; }
    /// The pin's two values as the tooltip shows them.
    std::string ValueText() const;

private:
    /// Listens to the parent's double-clicks for the reset.
    class ParentListener : public DeclarativeUI::ISmartComponentListener
    {
    public:
        explicit ParentListener(XYParameterPin& pin);
        void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                           const juce::MouseEvent& event) override;

    private:
        XYParameterPin& mPin;
    };

    DeclarativeUI::SmartComponent* ResolveParent();
    void HandleDoubleClick(const juce::MouseEvent& event);

    std::vector<int> mIds;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    int mGlideMs = 0;
    juce::Point<int> mGlideFrom;
    juce::Point<int> mGlideTo;
    std::int64_t mGlideStart = 0;
    bool mPlaced = false;
    std::unique_ptr<XYParameterPinTimer> mTimer;
    juce::Point<int> mDragOrigin;
    bool mResetFromParent = false;
    ParentListener mListener;
    DeclarativeUI::SmartComponent* mListenedParent = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
