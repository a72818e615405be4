// The builder's developer tools (the debug tool window and its watching
// controller) and the about box.

#include "Editor/Builder/DebugToolWindow.h"
#include "Editor/Builder/UIBuilder.h"

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kAboutPanelName = "AboutPanel";

/// Every smart component of the registry, once each.
template <class Visit> void ForEachRegisteredComponent(SShared& registry, Visit visit)
{
    for (const auto& [name, holder] : registry.GetComponents())
        if (auto* component = dynamic_cast<SmartComponent*>(holder))
            visit(*component);
}

} // namespace

void UIBuilder::OpenAboutBox()
{
    SmartComponent* panel = FindComponentByName(kAboutPanelName);
    if (panel == nullptr)
    {
        QUENMAR_LOG_LOCATED(kGuiCategory, LogLevel::Error, "No component called AboutPanel");
        return;
    }
    panel->Show();
}

std::unique_ptr<DebugToolWindow> UIBuilder::CreateDebugWindow(bool /*openWidgetEditor*/)
{
    return nullptr;
}

void UIBuilder::ShowDebugWindow(bool openWidgetEditor)
{
    if (mDebugWindow != nullptr)
        return;
    std::unique_ptr<DebugToolWindow> window = CreateDebugWindow(openWidgetEditor);
    if (window == nullptr)
    {
        QUENMAR_LOG_LOCATED(kGuiCategory, LogLevel::Error, "This editor has no debug tool");
        return;
    }
    mDebugWindow = std::move(window);
    mDebugWindow->setAlwaysOnTop(false);
    // The window exists only while this builder owns it, so the close
    // callback, which runs only while the window does, may use the builder.
    mDebugWindow->SetCloseCallback([this] { CloseDebugWindow(); });
    mDebugWindow->setBounds(DebugToolWindow::kX, DebugToolWindow::kY, DebugToolWindow::kWidth,
                            DebugToolWindow::kHeight);
    mDebugWindow->setUsingNativeTitleBar(true);
    mDebugWindow->setVisible(true);
    AttachDebugController(&mDebugWindow->GetController());
}

void UIBuilder::CloseDebugWindow()
{
    if (mDebugWindow == nullptr)
        return;
    AttachDebugController(nullptr);
    mDebugWindow.reset();
}

void UIBuilder::AttachDebugController(IDebugToolController* controller)
{
    if (controller == mDebugController)
        return;
    ForEachRegisteredComponent(mShared,
                               [this](SmartComponent& component)
                               {
                                   if (mDebugController != nullptr)
                                       component.RemoveListener(mDebugController);
                                   component.mDebugToolWatched = false;
                               });
    if (mDebugController != nullptr)
        mDebugController->SetRootView(nullptr);
    mDebugController = controller;
    if (controller == nullptr)
        return;
    controller->SetRootView(mRootComponent);
    ForEachRegisteredComponent(mShared,
                               [controller](SmartComponent& component)
                               {
                                   component.AddListener(controller);
                                   component.mDebugToolWatched = true;
                               });
}

void UIBuilder::SetTutoEditorListener(ISmartComponentListener* listener)
{
    if (listener == mTutoEditorListener)
        return;
    ForEachRegisteredComponent(mShared,
                               [this](SmartComponent& component)
                               {
                                   if (mTutoEditorListener != nullptr)
                                       component.RemoveListener(mTutoEditorListener);
                               });
    mTutoEditorListener = listener;
    if (listener == nullptr)
        return;
    ForEachRegisteredComponent(mShared,
                               [listener](SmartComponent& component) { component.AddListener(listener); });
    // The controller is a component too: now that it watches the GUI, it
    // looks up the components it works with.
    if (auto* controller = dynamic_cast<SmartComponent*>(listener))
        controller->InitAfterAllGUILoaded();
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
