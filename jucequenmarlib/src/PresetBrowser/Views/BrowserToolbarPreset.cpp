#include "PresetBrowser/Views/BrowserToolbarPreset.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "log/CLog.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kDefaultPresetName = "Default";
} // namespace

BrowserToolbarPreset::BrowserToolbarPreset(const std::string& name, PresetManager* manager,
                                           std::string browserName)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mPresetManager(manager),
      mBrowserName(std::move(browserName))
{
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(static_cast<IPresetManagerListener*>(this));
}

BrowserToolbarPreset::~BrowserToolbarPreset()
{
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(static_cast<IPresetManagerListener*>(this));
}

std::unique_ptr<DeclarativeUI::SmartComponent> BrowserToolbarPreset::Create(const rapidxml::xml_node<>& node,
                                                                            const std::string& name,
                                                                            DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    return std::make_unique<BrowserToolbarPreset>(
        name, dynamic_cast<PresetManager*>(shared.GetPresetManager()),
        XMLUtils::GetStringAttribute("browser", &node, style, kDefaultBrowserName));
}

void BrowserToolbarPreset::Listen(DeclarativeUI::SmartComponent* child)
{
    if (child != nullptr)
        child->AddListener(this);
}

void BrowserToolbarPreset::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mNameLabel = FindChild(kNameLabel, true);
    mPrevious = FindChild(kPreviousButton, true);
    mNext = FindChild(kNextButton, true);
    mBrowserButton = FindChild(kBrowserButton, true);
    Listen(mPrevious.getComponent());
    Listen(mNext.getComponent());
    Listen(mBrowserButton.getComponent());
    ShowPresetName();
}

void BrowserToolbarPreset::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    FindBrowser();
    if (auto* button = dynamic_cast<Button*>(mBrowserButton.getComponent()))
        button->SetToggleState(IsBrowserShowing());
}

DeclarativeUI::SmartComponent* BrowserToolbarPreset::FindBrowser()
{
    if (mBrowser == nullptr)
    {
        // The panel lies elsewhere in the GUI: searched from the top of the tree.
        DeclarativeUI::SmartComponent* top = this;
        while (DeclarativeUI::SmartComponent* above = top->FindSmartAncestor())
            top = above;
        mBrowser = top->FindChild(mBrowserName, true);
    }
    return mBrowser.getComponent();
}

void BrowserToolbarPreset::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                   const juce::MouseEvent& event)
{
    (void)event;
    if (component == mPrevious.getComponent())
        LoadRelativePreset(-1);
    else if (component == mNext.getComponent())
        LoadRelativePreset(1);
    else if (component == mBrowserButton.getComponent())
        ToggleBrowser();
}

void BrowserToolbarPreset::LoadRelativePreset(int steps)
{
    PresetBrowserController* controller =
        mPresetManager != nullptr ? mPresetManager->GetPresetBrowserController() : nullptr;
    if (controller == nullptr)
        return;
    try
    {
        controller->ConnectCallingThread();
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error,
                                "The preset toolbar cannot reach the browser's database: ", error.what());
        return;
    }
    // Stepping walks the result list: a browser never shown has not filled it yet.
    controller->ActivateList();
    if (steps < 0)
        controller->LoadPreviousPreset(true);
    else
        controller->LoadNextPreset(true);
    // The list shows the step at once; the load follows on the loader's thread.
    if (IPresetBrowserPanel* panel = controller->GetBrowserPanel())
        panel->SelectRow(controller->GetModel().GetCurrentRow(), true);
}

void BrowserToolbarPreset::ToggleBrowser()
{
    DeclarativeUI::SmartComponent* browser = FindBrowser();
    if (browser == nullptr)
        return;
    const bool show = !browser->isVisible();
    if (show)
        browser->Show();
    else
        browser->Hide();
    if (auto* button = dynamic_cast<Button*>(mBrowserButton.getComponent()))
        button->SetToggleState(IsBrowserShowing());
}

bool BrowserToolbarPreset::IsBrowserShowing() const
{
    const DeclarativeUI::SmartComponent* browser = mBrowser.getComponent();
    return browser != nullptr && browser->isVisible();
}

std::string BrowserToolbarPreset::GetShownPresetName() const
{
    const DeclarativeUI::SmartComponent* label = mNameLabel.getComponent();
    return label != nullptr ? label->GetText() : std::string();
}

void BrowserToolbarPreset::OnCurrentPresetChanged()
{
    mNameRefresh.Request();
}

void BrowserToolbarPreset::ShowPresetName()
{
    DeclarativeUI::SmartComponent* label = mNameLabel.getComponent();
    if (label == nullptr || mPresetManager == nullptr)
        return;
    const PresetDataId& id = mPresetManager->GetCurrentPreset().mId;
    std::string name = id.mName;
    if (name.empty() || PresetManager::IsUnnamedState(id))
    {
        // Before any preset was loaded (and in a host state saved then) the
        // instrument plays its default patch.
        const PresetBrowserController* controller = mPresetManager->GetPresetBrowserController();
        name = controller != nullptr ? controller->GetDefaultPresetName() : kDefaultPresetName;
    }
    label->SetText(name + mPresetManager->GetEditedMark());
}

} // namespace Quenmar::JuceQuenmarLib
