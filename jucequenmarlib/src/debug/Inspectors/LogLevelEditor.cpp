#include "debug/Inspectors/LogLevelEditor.h"

#include "debug/Inspectors/DebugPanelParts.h"
#include "log/CLog.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

namespace
{
constexpr int kTitleX = 25;
constexpr int kTitleHeight = 50;
constexpr int kFieldX = 50;
constexpr int kCategoryY = 50;
constexpr int kLevelY = 90;
constexpr int kFieldHeight = 40;
constexpr int kButtonX = 150;
constexpr int kButtonY = 130;
constexpr int kButtonWidth = 250;
constexpr int kButtonHeight = 40;
} // namespace

LogLevelEditor::LogLevelEditor(const std::string& name)
    : SmartComponent(name), ISmartComponentListener(name), mTitle(name + kTitleSuffix),
      mCategory(kCategoryField), mLevel(kLevelField)
{
    MakeDebugTitle(mTitle, *this, kTitleText);
    addAndMakeVisible(mCategory);
    addAndMakeVisible(mLevel);
    mButton = MakeDebugButton(*this, this, kButtonName, kButtonLabel);
}

LogLevelEditor::~LogLevelEditor()
{
    mButton->RemoveListener(this);
}

void LogLevelEditor::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component,
                                               const juce::MouseEvent& /*event*/)
{
    // On the press: a release elsewhere does not take the change back.
    if (component == mButton.get())
        Update();
}

void LogLevelEditor::Update()
{
    const std::string category = mCategory.GetValue();
    const std::string level = mLevel.GetValue();
    if (category.empty() || level.empty())
        return;
    CLog::GetInstance().SetCategoryLevel(category, CLog::ParseLevel(level));
}

void LogLevelEditor::LayoutChildren()
{
    mTitle.setBounds(kTitleX, 0, getWidth(), kTitleHeight);
    mCategory.setBounds(kFieldX, kCategoryY, getWidth(), kFieldHeight);
    mLevel.setBounds(kFieldX, kLevelY, getWidth(), kFieldHeight);
    mButton->setBounds(kButtonX, kButtonY, kButtonWidth, kButtonHeight);
}

} // namespace Quenmar::JuceQuenmarLib::Debug
