// The builder's developer tools (the debug tool window and its watching
// controller) and the about box.

#include "Editor/Builder/DebugWindow.h"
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

void UIBuilder::OpenDebugWindow(bool verbose)
{
    if (mDebugWindow != nullptr)
        return;
    // The window exists only while this builder owns it, so the close
    // callback, which runs only while the window does, may use the builder.
    mDebugWindow = std::make_unique<DebugWindow>(verbose, [this] { CloseDebugWindow(); });
    SetDebugListener(&mDebugWindow->GetController());
}

void UIBuilder::CloseDebugWindow()
{
    if (mDebugWindow == nullptr)
        return;
    SetDebugListener(nullptr);
    mDebugWindow.reset();
}

void UIBuilder::SetDebugListener(DebugController* controller)
{
    if (controller == mDebugListener)
        return;
    ForEachRegisteredComponent(mShared,
                               [this](SmartComponent& component)
                               {
                                   if (mDebugListener != nullptr)
                                       component.RemoveListener(mDebugListener);
                                   component.mDebugToolWatched = false;
                               });
    mDebugListener = controller;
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
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
