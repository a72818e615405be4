#include "debug/WidgetEditor/WidgetEditorWindow.h"

#include "Editor/Builder/UIBuilder.h"
#include "debug/WidgetEditor/WidgetEditor.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

namespace
{
constexpr const char* kGuiCategory = "gui";
}

WidgetEditorWindow::WidgetEditorWindow(IPresetManager* presetManager, WidgetEditorServices services)
    : juce::DocumentWindow(kTitle, juce::Colour(kBackground), juce::DocumentWindow::allButtons, true),
      mGuiFilePath(Resources::GetInstance().GetResourcesFolder() + kGuiFolder + kGuiFileName),
      mPresetManager(presetManager), mServices(std::move(services))
{
    setAlwaysOnTop(false);
    BuildEditor();
}

WidgetEditorWindow::~WidgetEditorWindow()
{
    *mAlive = false;
    // The editor's widgets go before the builder that made them.
    clearContentComponent();
    mEditor.reset();
    mBuilder.reset();
}

void WidgetEditorWindow::BuildEditor()
{
    mEditor = std::make_unique<WidgetEditor>(this, mPresetManager, mServices.mMakePreviewer);
    if (mServices.mMakeBuilder)
        mBuilder = mServices.mMakeBuilder(*mEditor);
    bool isGuiXmlOK = false;
    if (mBuilder != nullptr)
    {
        mEditor->SetSharedRegistry(&mBuilder->GetShared());
        isGuiXmlOK = mBuilder->BuildUIFromXML(mGuiFilePath, nullptr);
    }
    if (isGuiXmlOK)
    {
        mGuiBuilt = true;
        AttachGUI();
        return;
    }
    CLog::GetInstance().ConditionFailed("isGuiXmlOK", __LINE__, __FILE__, kGuiCategory);
    QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Build ui failed for file ", mGuiFilePath);
    CloseLater();
}

void WidgetEditorWindow::AttachGUI()
{
    setVisible(true);
    setContentNonOwned(mEditor.get(), true);
    mEditor->setBounds(0, 0, getWidth(), getHeight());
    setSize(getWidth(), getHeight());
}

void WidgetEditorWindow::SetCloseCallback(std::function<void()> callback)
{
    mOnClose = std::move(callback);
    if (mCloseRequested)
        CloseLater();
}

void WidgetEditorWindow::CloseLater()
{
    mCloseRequested = true;
    if (!mOnClose)
        return;
    // The owner deletes the window: never from inside its own construction
    // or its own click handling.
    juce::MessageManager::callAsync(
        [alive = std::weak_ptr<bool>(mAlive), this]
        {
            if (alive.expired())
                return;
            closeButtonPressed();
        });
}

void WidgetEditorWindow::closeButtonPressed()
{
    if (mOnClose)
        mOnClose();
}

} // namespace Quenmar::JuceQuenmarLib::Debug
