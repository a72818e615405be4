#include "debug/DebugTool/DebugController.h"

#include "Editor/Views/BaseView.h"
#include "Editor/Views/ViewComp.h"
#include "debug/Inspectors/DebugPanelParts.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr int kMoverY = 0;
constexpr int kMoverHeight = 250;
constexpr int kParamEditorY = 250;
constexpr int kParamEditorHeight = 180;
constexpr int kLogLevelEditorY = 430;
constexpr int kLogLevelEditorHeight = 180;
constexpr int kButtonY = 630;
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 35;
constexpr int kButtonHalfWidth = kButtonWidth / 2;
constexpr float kButtonFontSize = 12.0f;

WidgetEditorHooks& Hooks()
{
    static WidgetEditorHooks hooks;
    return hooks;
}

} // namespace

DebugController::DebugController(IPresetManager* presets, bool openWidgetEditor)
    : IDebugToolController(kListenerName), SmartComponent(kName), mPresets(presets),
      mMover(std::make_unique<SmartComponentMover>(kMoverName)),
      mParamEditor(std::make_unique<SmartComponentParamEditor>(kParamEditorName)),
      mLogLevelEditor(std::make_unique<LogLevelEditor>(kLogLevelEditorName))
{
    mRebuildButton = MakeDebugButton(*this, this, kRebuildName, kRebuildLabel);
    mRepaintButton = MakeDebugButton(*this, this, kRepaintName, kRepaintLabel, true);
    mWidgetEditorButton = MakeDebugButton(*this, this, kWidgetEditorName, kWidgetEditorLabel);
    for (juce::Component* panel :
         {static_cast<juce::Component*>(mMover.get()), static_cast<juce::Component*>(mParamEditor.get()),
          static_cast<juce::Component*>(mLogLevelEditor.get())})
        addAndMakeVisible(*panel);
    if (openWidgetEditor)
        OpenWidgetEditor();
}

DebugController::~DebugController()
{
    Deselect();
    mRebuildButton->RemoveListener(this);
    stopTimer();
    mWidgetEditorWindow.reset();
    mWidgetEditorButton.reset();
    mRepaintButton.reset();
    mRebuildButton.reset();
    mLogLevelEditor.reset();
    mParamEditor.reset();
    mMover.reset();
}

void DebugController::SetWidgetEditorHooks(WidgetEditorHooks hooks)
{
    Hooks() = std::move(hooks);
}

const WidgetEditorHooks& DebugController::GetWidgetEditorHooks()
{
    return Hooks();
}

void DebugController::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                              const juce::MouseEvent& event)
{
    if (component == nullptr)
        return;
    if (component == mRebuildButton.get())
    {
        Rebuild();
        return;
    }
    if (component == mRepaintButton.get())
    {
        ShowRepaintZones(mRepaintButton->GetToggleState());
        return;
    }
    if (component == mWidgetEditorButton.get())
    {
        OpenWidgetEditor();
        return;
    }
    if (!event.mods.isAltDown())
        return;
    if (component == mSelected)
    {
        // Not from inside the click: the component still handles it.
        startTimer(kDeselectDelayMs);
        return;
    }
    Deselect();
    Select(*component);
}

void DebugController::Select(DeclarativeUI::SmartComponent& component)
{
    mSelected = &component;
    component.mDebugToolSelected = true;
    component.mShowErrorHighlight = true;
    component.repaint();
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    mParamEditor->SetComponent(&component);
    mMover->SetComponent(&component);
    if (mWidgetEditorWindow != nullptr && Hooks().mShowComponent)
        Hooks().mShowComponent(*mWidgetEditorWindow, component);
}

void DebugController::Deselect()
{
    if (mSelected == nullptr)
        return;
    mSelected->mDebugToolSelected = false;
    mSelected->mShowErrorHighlight = false;
    mSelected->repaint();
    mParamEditor->SetComponent(nullptr);
    mMover->SetComponent(nullptr);
    mSelected = nullptr;
}

void DebugController::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component == nullptr || component != mSelected)
        return;
    mParamEditor->SetComponent(nullptr);
    mMover->SetComponent(nullptr);
    mSelected = nullptr;
}

void DebugController::timerCallback()
{
    Deselect();
    stopTimer();
}

void DebugController::OpenWidgetEditor()
{
    if (mWidgetEditorWindow != nullptr)
        return;
    if (!Hooks().mCreateWindow)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "No widget editor in this build");
        return;
    }
    const juce::Component::SafePointer<DebugController> self(this);
    mWidgetEditorWindow = Hooks().mCreateWindow(mPresets,
                                                [self]
                                                {
                                                    if (self != nullptr)
                                                        self->mWidgetEditorWindow.reset();
                                                });
    if (auto* window = dynamic_cast<juce::DocumentWindow*>(mWidgetEditorWindow.get()))
        window->setUsingNativeTitleBar(true);
}

DeclarativeUI::ViewComp* DebugController::FindViewComp() const
{
    DeclarativeUI::SmartComponent* root = mRootView.getComponent();
    if (root == nullptr)
        return nullptr;
    if (auto* view = dynamic_cast<DeclarativeUI::ViewComp*>(root))
        return view;
    return root->findParentComponentOfClass<DeclarativeUI::ViewComp>();
}

DeclarativeUI::BaseView* DebugController::FindBaseView() const
{
    if (DeclarativeUI::ViewComp* view = FindViewComp(); view != nullptr && view->GetBaseView() != nullptr)
        return view->GetBaseView();
    DeclarativeUI::SmartComponent* root = mRootView.getComponent();
    return root != nullptr ? root->findParentComponentOfClass<DeclarativeUI::BaseView>() : nullptr;
}

void DebugController::Rebuild()
{
    // The rebuild's timer closes this window and opens a new one.
    if (DeclarativeUI::BaseView* base = FindBaseView())
        base->RequestRebuild();
    else
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "Rebuild: the GUI has no editor view");
}

void DebugController::ShowRepaintZones(bool show)
{
    if (DeclarativeUI::ViewComp* view = FindViewComp())
        view->SetShowRepaintZones(show);
}

void DebugController::LayoutChildren()
{
    const int width = getWidth();
    mMover->setBounds(0, kMoverY, width, kMoverHeight);
    mParamEditor->setBounds(0, kParamEditorY, width, kParamEditorHeight);
    mLogLevelEditor->setBounds(0, kLogLevelEditorY, width, kLogLevelEditorHeight);
    const int xs[] = {width / 5 - kButtonHalfWidth, width / 2 - kButtonHalfWidth,
                      4 * width / 5 - kButtonHalfWidth};
    Button* buttons[] = {mRebuildButton.get(), mRepaintButton.get(), mWidgetEditorButton.get()};
    for (std::size_t i = 0; i < std::size(buttons); ++i)
    {
        buttons[i]->GetTextPart().SetFontSize(kButtonFontSize);
        buttons[i]->setBounds(xs[i], kButtonY, kButtonWidth, kButtonHeight);
    }
    mMover->LayoutChildren();
    mParamEditor->LayoutChildren();
    mMover->repaint();
    mParamEditor->repaint();
}

} // namespace Quenmar::JuceQuenmarLib::Debug
