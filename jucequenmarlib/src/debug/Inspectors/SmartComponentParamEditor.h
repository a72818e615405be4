#pragma once

#include <map>
#include <string>

#include "debug/Inspectors/DebugComponentEditor.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

/// The inspector that shows the parameter bound to the selected component:
/// its name, its value and a display name. Display names typed here are kept
/// per parameter name for as long as the inspector lives, and shown again for
/// any widget bound to that parameter; they are written nowhere.
class SmartComponentParamEditor : public DebugComponentEditor
{
public:
    static constexpr const char* kTitleSuffix = "_title";
    static constexpr const char* kTitleText = "Param Editor";
    static constexpr int kValueDecimals = 4;

    explicit SmartComponentParamEditor(const std::string& name);
    ~SmartComponentParamEditor() override;

    void Refresh() override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    void LayoutChildren() override;

    const std::map<std::string, std::string>& GetDisplayNames() const { return mDisplayNames; }
    const std::string& GetCurrentParamName() const { return mCurrentParamName; }

private:
    void StoreDisplayName();

    DeclarativeUI::SmartComponent mTitle;
    std::string mCurrentParamName;
    /// The fields show a parameter (the last Refresh found one).
    bool mShowsParameter = false;
    std::map<std::string, std::string> mDisplayNames;
};

} // namespace Quenmar::JuceQuenmarLib::Debug
