#pragma once

#include <memory>
#include <string>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "debug/WidgetEditorPanel/IComponentPreviewer.h"

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;
namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib::Debug
{

/// What every panel of the widget editor is handed: the instrument's preset
/// manager, how its previews are made, and the widget editor's own GUI.
struct WidgetEditorContext
{
    IPresetManager* mPresetManager = nullptr;
    PreviewerFactory mMakePreviewer;
    /// The widget editor's component (the root of its GUI), not owned.
    DeclarativeUI::SmartComponent* mEditor = nullptr;
};

/// The base of the widget editor's two panels: not a component itself, it
/// drives one component of the widget editor's GUI. Message thread only.
class WidgetEditorPanel : public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kListenerName = "Widget Editor Catalog Listener";
    static constexpr const char* kSidePanelName = "side-panel";

    WidgetEditorPanel(WidgetEditorContext context, DeclarativeUI::SmartComponent& panelComponent);
    ~WidgetEditorPanel() override;

    /// Finds the side panel; a missing component raises FindComponent's CException.
    virtual void Init(const DeclarativeUI::SShared& registry);
    /// Hides the side panel, then shows or hides the panel's component.
    virtual void Show(bool visible);

    DeclarativeUI::SmartComponent& GetPanelComponent() const { return mPanelComponent; }
    const std::string& GetModuleName() const { return mModuleName; }

    /// The component of that name in the widget editor's GUI; none raises
    /// CException "Component \"<name>\" not found.".
    static DeclarativeUI::SmartComponent& FindComponent(const DeclarativeUI::SShared& registry,
                                                        const std::string& name);
    /// FindComponent of a T; one of another class raises the same exception.
    template <class T>
    static T& FindComponentAs(const DeclarativeUI::SShared& registry, const std::string& name)
    {
        T* component = dynamic_cast<T*>(&FindComponent(registry, name));
        if (component == nullptr)
            ThrowNotFound(name);
        return *component;
    }

protected:
    [[noreturn]] static void ThrowNotFound(const std::string& name);

    WidgetEditorContext mContext;
    std::string mModuleName;
    DeclarativeUI::SmartComponent& mPanelComponent;
    DeclarativeUI::SmartComponent* mSidePanel = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib::Debug
