#include "wrapperlib/src/GUI/JucedViewComp.h"

#include <algorithm>
#include <functional>

#include "wrapperlib/src/GUI/EditorKeyCommands.h"
#include "wrapperlib/src/GUI/IEditorClient.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedEditorContent.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

namespace Quenmar::WrapperLib
{

void SizeUpdaterTimer::timerCallback(int timerId)
{
    if (timerId == kPollTimer)
    {
        mView.UpdateSize();
        return;
    }
    stopTimer(kDelayTimer);
    startTimer(kPollTimer, kPollMs);
}

JucedViewComp::JucedViewComp() : ViewComp(kName)
{
    RegisterSignal("CurrentGuiVariation", &mCurrentGuiVariation);
    RegisterSignal("CurrentGuiBuildInvalid", &mCurrentGuiBuildInvalid);
    RegisterSignal("CurrentSlotEdited", &mCurrentSlotEdited);
    RegisterSignal("SlotLoaded", &mSlotLoaded);
    RegisterSignal("KeyPressedEchap", &mKeyPressedEchap);
    RegisterSignal("SetAudioSettingsEnabled", &mSetAudioSettingsEnabled);
    RegisterSignal("GuiLoaded", &mGuiLoaded);
    RegisterSignal("CanOptimizeSize", &mCanOptimizeSize);
    RegisterSignal("BaseViewLoaded", &mBaseViewLoaded);
    RegisterSignal("UpOrDownArrowKeyPressed", &mUpOrDownArrowKeyPressed);
    RegisterSignal("LeftOrRightArrowKeyPressed", &mLeftOrRightArrowKeyPressed);

    RegisterSlot<>("OptimizeSize", std::function<void()>(
                                       [this]
                                       {
                                           mApplyOptimalHeight = true;
                                           UpdateSize();
                                       }));
    RegisterSlot<>("OpenAudioSettings", std::function<void()>(
                                            [this]
                                            {
                                                if (mOwner != nullptr)
                                                    mOwner->GetPlugView().GetClient().OpenAudioSettings();
                                            }));
    RegisterSlot<>("OpenAbout", std::function<void()>(
                                    [this]
                                    {
                                        if (mOwner != nullptr && mOwner->GetUIBuilder() != nullptr)
                                            mOwner->GetUIBuilder()->OpenAboutBox();
                                    }));
    RegisterSlot<>("Automap", std::function<void()>(
                                  [this]
                                  {
                                      if (mOwner != nullptr)
                                          mOwner->GetPlugView().GetClient().Automap();
                                  }));
    // Ctrl+F opens the preset browser and focuses its search field.
    RegisterSlot<>("FocusSearchBar",
                   std::function<void()>(
                       [this]
                       {
                           if (mOwner != nullptr)
                               mOwner->keyPressed(juce::KeyPress('f', juce::ModifierKeys::ctrlModifier, 'f'));
                       }));
    // The toolbar menu's "Save Preset" (the toolbar's Save signal) saves as the save key does.
    RegisterSlot<int>("Save", std::function<void(int)>(
                                  [this](int)
                                  {
                                      if (mOwner != nullptr)
                                          mOwner->RunBrowserCommand(EditorKey{EditorKeyCommand::SavePreset});
                                  }));
    RegisterSlot<>("ZoomIn", std::function<void()>(
                                 [this]
                                 {
                                     if (mOwner != nullptr && mOwner->GetUIBuilder() != nullptr)
                                         mOwner->GetUIBuilder()->IncreaseResolution();
                                 }));
    RegisterSlot<>("ZoomOut", std::function<void()>(
                                  [this]
                                  {
                                      if (mOwner != nullptr && mOwner->GetUIBuilder() != nullptr)
                                          mOwner->GetUIBuilder()->DecreaseResolution();
                                  }));
}

JucedViewComp::~JucedViewComp()
{
    mSizeUpdater.reset();
}

bool JucedViewComp::IsNksOwner() const
{
    return mOwner != nullptr && mOwner->GetUIBuilder() != nullptr && mOwner->GetUIBuilder()->IsNksHost();
}

void JucedViewComp::SetOwnerView(JucedEditorContent* owner)
{
    mOwner = owner;
    if (owner == nullptr)
    {
        mSizeUpdater.reset();
        return;
    }
    mSizeUpdater = std::make_unique<SizeUpdaterTimer>(*this);
    if (IsNksOwner())
        mSizeUpdater->startTimer(SizeUpdaterTimer::kDelayTimer, SizeUpdaterTimer::kNksDelayMs);
    else
        mSizeUpdater->startTimer(SizeUpdaterTimer::kPollTimer, SizeUpdaterTimer::kPollMs);
    mBaseViewLoaded();
}

void JucedViewComp::ShowInstrumentSplash(const std::string& instrumentName)
{
    mCurrentGuiVariation(instrumentName.empty() ? std::string() : kSplashFolder + instrumentName + ".jpg");
}

const juce::Displays::Display* JucedViewComp::DisplayUnderView() const
{
    const juce::Point<int> corner = getScreenPosition();
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        if (display.totalArea.contains(corner))
            return &display;
    return nullptr;
}

int JucedViewComp::GetAvailableHeight()
{
    const float guiScale =
        mOwner != nullptr && mOwner->GetUIBuilder() != nullptr ? mOwner->GetUIBuilder()->GetGuiScale() : 1.0f;
    int floor = static_cast<int>(guiScale * kHeightFloorPerScale);
    const juce::Displays::Display* display = DisplayUnderView();
    if (display == nullptr)
        return INT_MAX;
    int available = 0;
    if (mOwner != nullptr && mOwner->isVisible())
    {
        available = display->userArea.getY() + display->userArea.getHeight() - mOwner->getScreenY();
        if (IsNksOwner())
        {
            available -= kNksMenuAllowance;
            floor = 0;
        }
    }
    else
    {
        // X11 windows carry no frame metrics of their own: the window
        // manager decorates outside the client area.
        available = display->userArea.getHeight() - getY();
    }
    return std::max(floor, available);
}

void JucedViewComp::UpdateSize()
{
    if (IsNksOwner())
    {
        const int limit = static_cast<int>(
            std::max(static_cast<float>(kNksMinimumHeight), static_cast<float>(GetAvailableHeight())));
        const int height = std::min(mNaturalHeight, limit);
        if (height != mLastAvailableHeight)
            SmartComponent::SetHeight(height);
        if (limit != mLastAvailableHeight)
        {
            mLastAvailableHeight = limit;
            repaint();
        }
    }
    if (mOwner != nullptr)
        if (const juce::Displays::Display* display = DisplayUnderView(); display != nullptr)
            if (static_cast<float>(display->scale) != mDisplayScale)
            {
                mDisplayScale = static_cast<float>(display->scale);
                mOwner->OnScaleChanged();
            }
    const int optimal = std::min(mNaturalHeight, GetAvailableHeight());
    const bool canOptimize = optimal > getHeight();
    if (canOptimize != mCanOptimize)
    {
        mCanOptimize = canOptimize;
        mCanOptimizeSize(canOptimize ? 1 : 0);
    }
    if (mApplyOptimalHeight)
    {
        mApplyOptimalHeight = false;
        if (optimal > 0 && optimal != getHeight())
            SetSize(getWidth(), optimal);
        else
            FitEditorToRoot();
    }
    if (mRepaintAfterUpdate)
        repaint();
}

void JucedViewComp::SetSize(int width, int height)
{
    mNaturalHeight = height;
    ViewComp::SetSize(width, height);
}

int JucedViewComp::FitEditorToRoot()
{
    if (mOwner == nullptr || mFitting)
        return 0;
    mFitting = true;
    const int height = mOwner->FollowRoot();
    mFitting = false;
    return height;
}

void JucedViewComp::LayoutChildren()
{
    ViewComp::LayoutChildren();
    FitEditorToRoot();
    if (IsNksOwner() && mSizeUpdater)
    {
        if (mSizeUpdater->isTimerRunning(SizeUpdaterTimer::kPollTimer))
            mSizeUpdater->stopTimer(SizeUpdaterTimer::kPollTimer);
        else if (mSizeUpdater->isTimerRunning(SizeUpdaterTimer::kDelayTimer))
            mSizeUpdater->stopTimer(SizeUpdaterTimer::kDelayTimer);
        mSizeUpdater->startTimer(SizeUpdaterTimer::kDelayTimer, SizeUpdaterTimer::kNksDelayMs);
    }
}

bool JucedViewComp::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        mUpOrDownArrowKeyPressed(code == juce::KeyPress::upKey ? 1 : 0);
        return true;
    }
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        mLeftOrRightArrowKeyPressed(code == juce::KeyPress::rightKey ? 1 : 0);
        return true;
    }
    // Told once: the editor view, above, would tell the views again.
    if (code == juce::KeyPress::escapeKey)
    {
        mKeyPressedEchap();
        return true;
    }
    return ViewComp::keyPressed(key);
}

} // namespace Quenmar::WrapperLib
