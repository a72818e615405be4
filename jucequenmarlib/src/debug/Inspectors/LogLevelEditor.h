#pragma once

#include <memory>
#include <string>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "debug/Inspectors/ComponentAttributeEditor.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

/// The debug panel that changes one log category's level while the plug-in
/// runs: a category name, a level name and a button that applies them on
/// press. The log configuration file is left as it is.
class LogLevelEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kTitleSuffix = "_inTitle";
    static constexpr const char* kTitleText = "Log Level Updater";
    static constexpr const char* kCategoryField = "Category";
    static constexpr const char* kLevelField = "Level";
    static constexpr const char* kButtonName = "UpdateButton";
    static constexpr const char* kButtonLabel = "Update log level";

    explicit LogLevelEditor(const std::string& name);
    ~LogLevelEditor() override;

    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void LayoutChildren() override;

    ComponentAttributeEditor& GetCategoryField() { return mCategory; }
    ComponentAttributeEditor& GetLevelField() { return mLevel; }
    Button& GetUpdateButton() { return *mButton; }
    /// Applies the typed category and level; nothing when either is empty.
    void Update();

private:
    DeclarativeUI::SmartComponent mTitle;
    ComponentAttributeEditor mCategory;
    ComponentAttributeEditor mLevel;
    std::unique_ptr<Button> mButton;
};

} // namespace Quenmar::JuceQuenmarLib::Debug
