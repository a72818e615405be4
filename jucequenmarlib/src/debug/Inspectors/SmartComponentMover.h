#pragma once

#include <string>

#include "debug/Inspectors/DebugComponentEditor.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

/// The inspector that shows the selected component's name and bounds and
/// moves it: Shift-drag on the component, the cursor keys after a Shift
/// press, or expressions typed into x, y, w and h and applied with Return.
/// Drags and keys keep the component inside its parent.
class SmartComponentMover : public DebugComponentEditor
{
public:
    static constexpr const char* kTitleSuffix = "_title";
    static constexpr const char* kTitleText = "Component Mover";

    explicit SmartComponentMover(const std::string& name);
    ~SmartComponentMover() override;

    void Refresh() override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void LayoutChildren() override;

    /// The last rejected expression's message; empty after a good Return.
    const std::string& GetLastError() const { return mLastError; }

private:
    /// Gives the component these bounds; with record, the smart parent keeps them.
    static void PlaceComponent(DeclarativeUI::SmartComponent& component, juce::Rectangle<int> bounds,
                               bool record);

    DeclarativeUI::SmartComponent mTitle;
    juce::Point<int> mStart;
    std::string mLastError;
};

} // namespace Quenmar::JuceQuenmarLib::Debug
