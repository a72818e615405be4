#include "wrapperlib/src/GUI/EditorConsole.h"

#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "DeclarativeUI/SmartComponent.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "PresetBrowser/PlaylistViews/PlaylistsMenu.h"
#include "error/CException.h"
#include "widgets/textbox/TextBox.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"

namespace Quenmar::WrapperLib
{

namespace
{
using JuceQuenmarLib::DeclarativeUI::MakeMouseEvent;
using JuceQuenmarLib::DeclarativeUI::MouseEventSpec;
using JuceQuenmarLib::DeclarativeUI::SmartComponent;

/// A press or release at the component's origin, addressed to it: a widget's
/// handlers read the event's component (a slider asks it where the press is
/// on screen).
juce::MouseEvent EventAt(juce::Component& component)
{
    MouseEventSpec spec;
    spec.mEventComponent = &component;
    return MakeMouseEvent(spec);
}

void RepaintWhenVisible(juce::Component& component)
{
    if (component.isVisible())
        component.repaint();
}

/// A component of the built GUI. It holds the component weakly: a command
/// that rebuilds the GUI (a click on a page button) leaves the adapter
/// pointing at nothing rather than at a freed component.
class ComponentAdapter : public IConsoleComponent
{
public:
    explicit ComponentAdapter(SmartComponent& component) : mComponent(&component) {}

    std::string GetName() override
    {
        return mComponent ? mComponent->getName().toStdString() : std::string();
    }
    void MouseDown() override
    {
        if (mComponent)
            mComponent->mouseDown(EventAt(*mComponent));
    }
    void MouseUp() override
    {
        if (mComponent)
            mComponent->mouseUp(EventAt(*mComponent));
    }
    void SetForcedHover(bool forced) override
    {
        if (!mComponent)
            return;
        mComponent->SetSimulatedHover(forced);
        RepaintWhenVisible(*mComponent);
    }

    bool IsTextBox() override { return dynamic_cast<JuceQuenmarLib::TextBox*>(mComponent.getComponent()); }
    void SetText(const std::string& text) override
    {
        if (auto* box = dynamic_cast<JuceQuenmarLib::TextBox*>(mComponent.getComponent()))
            box->SetText(text);
    }

    bool IsFilledList() override { return List() != nullptr; }
    std::vector<std::shared_ptr<IConsoleComponent>> GetItems() override;
    /// The first of the component's own components (a nested item's title, say).
    std::shared_ptr<IConsoleComponent> GetFirstChild() override
    {
        SmartComponent* child =
            mComponent && mComponent->GetSmartChildCount() > 0 ? mComponent->GetSmartChildAt(0) : nullptr;
        return child != nullptr ? std::make_shared<ComponentAdapter>(*child) : nullptr;
    }

    bool IsPlaylistsMenu() override
    {
        return dynamic_cast<JuceQuenmarLib::PlaylistsMenu*>(mComponent.getComponent());
    }
    void SelectPlaylist(int index) override
    {
        if (auto* menu = dynamic_cast<JuceQuenmarLib::PlaylistsMenu*>(mComponent.getComponent()))
            menu->OnItemClicked(index);
    }

private:
    JuceQuenmarLib::SimpleFilledComponent* List()
    {
        return dynamic_cast<JuceQuenmarLib::SimpleFilledComponent*>(mComponent.getComponent());
    }

    juce::Component::SafePointer<SmartComponent> mComponent;
};

std::vector<std::shared_ptr<IConsoleComponent>> ComponentAdapter::GetItems()
{
    std::vector<std::shared_ptr<IConsoleComponent>> items;
    JuceQuenmarLib::SimpleFilledComponent* list = List();
    if (list == nullptr)
        return items;
    const std::vector<std::string>& names = list->GetNames();
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        // A hidden (or paged-out) item has no place to click: an empty entry.
        // Each item is a button of the list's: its events are the button's own.
        JuceQuenmarLib::EditableButton* item = list->GetItem(static_cast<int>(index));
        if (item == nullptr || !item->isVisible())
            items.push_back(nullptr);
        else
            items.push_back(std::make_shared<ComponentAdapter>(*item));
    }
    return items;
}
} // namespace

/// The console's signal table: its one signal, without arguments, is made
/// when a connection first asks for it and replaced by each new request.
class EditorConsole::ConsoleSignals : public JuceQuenmarLib::DeclarativeUI::Signals
{
public:
    using Signal = boost::signals2::signal<void()>;

    ~ConsoleSignals() override
    {
        if (mSignal)
            UnregisterSignal<>(IConsoleEditor::kSignalName, mSignal.get());
    }

    bool CreateSignal(const std::string& name) override
    {
        if (name != IConsoleEditor::kSignalName)
            return false;
        if (mSignal)
            UnregisterSignal<>(IConsoleEditor::kSignalName, mSignal.get());
        mSignal = std::make_unique<Signal>();
        RegisterSignal<>(IConsoleEditor::kSignalName, mSignal.get());
        return true;
    }

    void Fire()
    {
        if (mSignal)
            (*mSignal)();
    }

private:
    std::unique_ptr<Signal> mSignal;
};

EditorConsole::EditorConsole(ControllerEditor& editor)
    : mEditor(editor), mSignals(std::make_unique<ConsoleSignals>())
{
}

EditorConsole::~EditorConsole() = default;

bool EditorConsole::HasUIBuilder()
{
    return mEditor.FindSlotUIBuilder(0) != nullptr;
}

std::shared_ptr<IConsoleComponent> EditorConsole::FindComponent(const std::string& name)
{
    JucedUIBuilder* builder = mEditor.FindSlotUIBuilder(0);
    SmartComponent* component = builder != nullptr ? builder->FindComponentByName(name) : nullptr;
    return component != nullptr ? std::make_shared<ComponentAdapter>(*component) : nullptr;
}

std::optional<bool> EditorConsole::GetShowRepaintZones()
{
    const JucedViewComp* root = mEditor.GetRootView();
    return root != nullptr ? std::optional<bool>(root->GetShowRepaintZones()) : std::nullopt;
}

void EditorConsole::SetShowRepaintZones(bool show)
{
    JucedViewComp* root = mEditor.GetRootView();
    // The root view repaints whenever the display is set off: set it only when it changes.
    if (root != nullptr && root->GetShowRepaintZones() != show)
        root->SetShowRepaintZones(show);
}

void EditorConsole::RepaintEditor()
{
    if (JucedViewComp* root = mEditor.GetRootView())
        root->repaint();
}

SignalOutcome EditorConsole::SendSignal(const std::string& slot, const std::string& component,
                                        std::string& registryError)
{
    registryError.clear();
    JucedUIBuilder* builder = mEditor.FindSlotUIBuilder(0);
    if (builder == nullptr)
        return SignalOutcome::kNotFound;
    JuceQuenmarLib::DeclarativeUI::Slots* slots = nullptr;
    try
    {
        slots = builder->GetShared().GetSlotsOf(component);
    }
    catch (const CException& error)
    {
        registryError = error.what();
        return SignalOutcome::kNotFound;
    }
    if (slots == nullptr)
        return SignalOutcome::kNotFound;
    JuceQuenmarLib::DeclarativeUI::SignalConnector connector(*mSignals, *slots);
    if (!connector.Connect(IConsoleEditor::kSignalName, slot))
        return SignalOutcome::kNotConnectable;
    mSignals->Fire();
    connector.Disconnect(IConsoleEditor::kSignalName, slot);
    return SignalOutcome::kSent;
}

} // namespace Quenmar::WrapperLib
