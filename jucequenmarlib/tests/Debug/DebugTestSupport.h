#pragma once

// Fixtures of the debug tools' tests: a GUI builder of the instrument's tags
// whose parameters have names, titles and values of their own and which
// makes the real debug window, a small GUI description to inspect, and
// clicks made in code.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Editor/Builder/UIBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "debug/DebugTool/DebugWindow.h"

namespace Quenmar::JuceQuenmarLib::Debug::Testing
{

/// A parameter with a name, a title and a value.
class NamedController : public DeclarativeUI::IParameterController
{
public:
    NamedController(int id, std::string name, std::string title, float value)
        : IParameterController(id, nullptr), mName(std::move(name)), mTitle(std::move(title)), mValue(value)
    {
    }
    float GetValue() const override { return mValue; }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override { return {nullptr, 0}; }
    bool IsValid() const override { return true; }
    bool IsDiscrete() const override { return false; }
    int GetNbValues() const override { return 0; }
    float GetDisplayValue() const override { return mValue; }
    float GetDefaultValue() const override { return 0.0f; }
    const std::string& GetName() const override { return mName; }
    const std::string& GetTitle() const override { return mTitle; }
    std::string GetValueText() const override { return std::to_string(mValue); }
    const std::string& GetDescription() const override { return mTitle; }
    const std::vector<std::string>& GetTextArray() const override { return mNoTexts; }
    const MappingTools::IPotardMapping* GetMapping() const override { return nullptr; }
    bool IsData() const override { return false; }
    int GetDataSize() const override { return 0; }
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    bool SelectForAssignment(bool, bool) override { return false; }
    void SetValue(float value, bool) override { mValue = value; }
    void SetDataValue(const std::vector<std::uint8_t>&, bool) override {}

private:
    std::string mName;
    std::string mTitle;
    float mValue;
    std::vector<std::string> mNoTexts;
};

/// The builder of an editor's GUI: parameter id n is "P<n>", titled
/// "Title <n>", at the value given in mValues (0.5 when none), and the
/// debug tool is the real one.
class DebugTestBuilder : public DeclarativeUI::UIBuilder
{
public:
    explicit DebugTestBuilder(DeclarativeUI::SmartComponent* root, IPresetManager* presets = nullptr)
        : UIBuilder(DeclarativeUI::ComposedTagTable(), presets, root, 0)
    {
    }
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled*) override
    {
        const auto value = mValues.find(id);
        return std::make_unique<NamedController>(id, "P" + std::to_string(id), "Title " + std::to_string(id),
                                                 value == mValues.end() ? 0.5f : value->second);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    std::unique_ptr<DeclarativeUI::DebugToolWindow> CreateDebugWindow(bool openWidgetEditor) override
    {
        return std::make_unique<DebugWindow>(GetPresetManager(), openWidgetEditor);
    }
    std::map<int, float> mValues;
};

/// A panel with a plain box, a knob and a toggle button bound to parameters
/// 3 and 4, and a plain toggle button; a second knob bound to parameter 3.
/// Under "rootnode", where the widget editor's component lookup reads.
inline const char* kInspectedGui = R"(<rootnode syntax_version="1"><components>
  <smartcomponent title="Panel" x="0" y="0" w="600" h="300" bg-color="FF303038">
    <smartcomponent title="Box" x="10" y="20" w="50" h="40" bg-color="FF20A0A0"/>
    <knob title="Cutoff" x="100" y="20" w="60" h="60" param="3" bg-color="FFD08020"/>
    <knob title="CutoffTwin" x="180" y="20" w="60" h="60" param="3" bg-color="FFD08020"/>
    <buttoncontrolled title="Sync" x="260" y="20" w="60" h="20" param="4" bg-color="FF4060D0"/>
    <button title="Plain" x="340" y="20" w="80" h="30" bg-color="FF40A040"/>
  </smartcomponent>
</components></rootnode>)";

inline std::string WriteGui(const std::filesystem::path& resources, const std::string& text)
{
    const std::filesystem::path file = resources / "gui_xml" / "main_gui.xml";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file.string();
}

/// A mouse event on component at (x, y), pressed at (downX, downY), with the modifiers.
inline juce::MouseEvent MouseAt(juce::Component& component, int modifiers, float x = 1.0f, float y = 1.0f,
                                float downX = 1.0f, float downY = 1.0f)
{
    DeclarativeUI::MouseEventSpec spec;
    spec.mEventComponent = &component;
    spec.mModifiers = modifiers;
    spec.mX = x;
    spec.mY = y;
    spec.mMouseDownX = downX;
    spec.mMouseDownY = downY;
    return DeclarativeUI::MakeMouseEvent(spec);
}

/// A press and a release over the component (it counts as under the pointer).
inline void Click(DeclarativeUI::SmartComponent& component, int modifiers)
{
    component.SetSimulatedHover(true);
    const juce::MouseEvent event = MouseAt(component, modifiers);
    component.mouseDown(event);
    component.mouseUp(event);
    component.SetSimulatedHover(false);
}

constexpr int kAlt = juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier;
constexpr int kPlain = juce::ModifierKeys::leftButtonModifier;

} // namespace Quenmar::JuceQuenmarLib::Debug::Testing
