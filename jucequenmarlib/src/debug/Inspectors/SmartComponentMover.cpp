#include "debug/Inspectors/SmartComponentMover.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "debug/Inspectors/DebugPanelParts.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kFieldNames[] = {"title", "x", "y", "w", "h"};
const juce::Colour kRejectedFieldColour{0xFF5A1E1E};

/// value moved by delta and kept in [0, limit]; the lower bound wins when
/// the component is larger than its parent.
int Clamp(int value, int limit)
{
    return std::max(std::min(value, limit), 0);
}

} // namespace

SmartComponentMover::SmartComponentMover(const std::string& name)
    : DebugComponentEditor(name), mTitle(name + kTitleSuffix)
{
    MakeDebugTitle(mTitle, *this, kTitleText);
    for (const char* field : kFieldNames)
    {
        ComponentAttributeEditor& editor = AddAttributeEditor(field);
        editor.GetEditor().addListener(this);
        addAndMakeVisible(editor);
    }
}

SmartComponentMover::~SmartComponentMover()
{
    for (const auto& editor : GetAttributeEditors())
        editor->GetEditor().removeListener(this);
}

void SmartComponentMover::Refresh()
{
    std::string texts[5];
    if (DeclarativeUI::SmartComponent* component = GetComponent())
    {
        const juce::Rectangle<int> bounds = component->getBounds();
        texts[0] = component->getName().toStdString();
        texts[1] = std::to_string(bounds.getX());
        texts[2] = std::to_string(bounds.getY());
        texts[3] = std::to_string(bounds.getWidth());
        texts[4] = std::to_string(bounds.getHeight());
    }
    for (std::size_t i = 0; i < std::size(kFieldNames); ++i)
        if (ComponentAttributeEditor* editor = FindAttributeEditor(kFieldNames[i]))
            editor->SetValue(texts[i]);
}

void SmartComponentMover::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component,
                                                    const juce::MouseEvent& event)
{
    DeclarativeUI::SmartComponent* edited = GetComponent();
    if (edited != nullptr && component == edited)
    {
        const bool shift = event.mods.isShiftDown();
        setWantsKeyboardFocus(shift);
        grabKeyboardFocus();
        if (shift)
            mStart = edited->getPosition();
    }
    Refresh();
}

void SmartComponentMover::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                                    const juce::MouseEvent& event)
{
    DeclarativeUI::SmartComponent* edited = GetComponent();
    if (!event.mods.isShiftDown() || edited == nullptr || component != edited)
        return;
    if (auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*>(edited->getParentComponent()))
    {
        const int dx = static_cast<int>(std::lround(event.position.x - event.mouseDownPosition.x));
        const int dy = static_cast<int>(std::lround(event.position.y - event.mouseDownPosition.y));
        const int x = Clamp(mStart.x + dx, parent->getWidth() - edited->getWidth());
        const int y = Clamp(mStart.y + dy, parent->getHeight() - edited->getHeight());
        PlaceComponent(*edited, {x, y, edited->getWidth(), edited->getHeight()}, true);
    }
    Refresh();
}

bool SmartComponentMover::keyPressed(const juce::KeyPress& key)
{
    DeclarativeUI::SmartComponent* edited = GetComponent();
    if (edited == nullptr)
        return false;
    const juce::Component* parent = edited->getParentComponent();
    constexpr int kNoLimit = std::numeric_limits<int>::max();
    const int xLimit = parent != nullptr ? parent->getWidth() - edited->getWidth() : kNoLimit;
    const int yLimit = parent != nullptr ? parent->getHeight() - edited->getHeight() : kNoLimit;
    juce::Rectangle<int> bounds = edited->getBounds();
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
        bounds.setY(Clamp(bounds.getY() + (code == juce::KeyPress::upKey ? -1 : 1), yLimit));
    else if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
        bounds.setX(Clamp(bounds.getX() + (code == juce::KeyPress::leftKey ? -1 : 1), xLimit));
    else
        return false;
    PlaceComponent(*edited, bounds, true);
    return true;
}

void SmartComponentMover::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    DeclarativeUI::SmartComponent* edited = GetComponent();
    if (edited == nullptr)
        return;
    // A rejected expression leaves the component where it is: it is shown on
    // the field and logged, and goes no further than this handler.
    try
    {
        const juce::Rectangle<int> bounds(EvaluateAttribute("x"), EvaluateAttribute("y"),
                                          EvaluateAttribute("w"), EvaluateAttribute("h"));
        mLastError.clear();
        for (const auto& field : GetAttributeEditors())
            field->GetEditor().removeColour(juce::TextEditor::backgroundColourId);
        PlaceComponent(*edited, bounds, false);
    }
    catch (const std::exception& error)
    {
        mLastError = error.what();
        editor.setColour(juce::TextEditor::backgroundColourId, kRejectedFieldColour);
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Component Mover: ", mLastError);
    }
}

void SmartComponentMover::LayoutChildren()
{
    LayoutRows(mTitle);
}

void SmartComponentMover::PlaceComponent(DeclarativeUI::SmartComponent& component,
                                         juce::Rectangle<int> bounds, bool record)
{
    component.setBounds(bounds);
    if (!record)
        return;
    if (auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*>(component.getParentComponent()))
        parent->StoreChildLayout(&component, bounds.getX(), bounds.getY(), bounds.getWidth(),
                                 bounds.getHeight());
}

} // namespace Quenmar::JuceQuenmarLib::Debug
