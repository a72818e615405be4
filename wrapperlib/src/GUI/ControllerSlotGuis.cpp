#include "wrapperlib/src/GUI/ControllerSlotGuis.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "log/LogHelpers.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "widgets/BaseViewOpenGLAdapter.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessageManager.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/HostDetection.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

namespace Quenmar::WrapperLib
{

namespace
{
using JuceQuenmarLib::DeclarativeUI::SmartComponent;

constexpr const char* kGuiCategory = "gui";
constexpr int kControllerOrigin = 2;
/// Moved parts go to the back of their holder's children.
constexpr int kBackZOrder = -1;

// Names that tie the main GUI to a slot's GUI (n: the slot number).
std::string ViewHolderName(const std::string& n)
{
    return "Slot " + n + " View";
}
std::string SlotRootName(const std::string& n)
{
    return "Slot " + n + " View Comp";
}
std::string ToolbarHolderName(const std::string& n)
{
    return "Slot " + n + " Toolbar_Specific";
}
std::string BottomToolbarHolderName(const std::string& n)
{
    return "Slot " + n + " Toolbar_bottom_Specific";
}
std::string SettingsHolderName(const std::string& n)
{
    return "Settings Slot " + n + " Content";
}
std::string CloseButtonName(const std::string& n)
{
    return "Close Instrument View " + n;
}
constexpr const char* kMainSettingsPanel = "settingsPanel";
constexpr const char* kToolbarFile = "toolbarfile";
constexpr const char* kToolbar = "Toolbar_Specific";
constexpr const char* kBottomToolbarFile = "bottomtoolbarfile";
constexpr const char* kBottomToolbarBackground = "Toolbar_bottom_BG";
constexpr const char* kBottomToolbar = "Toolbar_bottom_Specific";
constexpr const char* kSettingsContent = "Settings_Content_Fixed";
constexpr const char* kSettingsPanel = "settingsPanel";
constexpr const char* kCloseColour = "BROWSER_SPEC_COLOR_1";
constexpr const char* kButtonColour = "BROWSER_SPEC_COLOR_2";
constexpr const char* kMessageManager = "Message Manager";

/// Makes child a visible child of holder at the back and hands it over.
void MoveInto(std::unique_ptr<SmartComponent> child, SmartComponent& holder)
{
    child->setVisible(true);
    holder.addChildComponent(child.get(), kBackZOrder);
    holder.AddSmartChild(std::move(child));
}

SmartComponent* FindInBuilder(const JucedUIBuilder& builder, const std::string& name)
{
    return builder.FindComponentByName(name);
}

/// Ends the main GUI's connections into the components and actions of a
/// slot's GUI before that GUI goes: their records would otherwise outlive
/// their receivers in the root view's connection table.
void DisconnectFromSlotGui(SmartComponent& root, JucedUIBuilder& builder)
{
    std::set<const JuceQuenmarLib::DeclarativeUI::Slots*> receivers;
    auto& shared = builder.GetShared();
    for (const auto* holders : {&shared.GetComponents(), &shared.GetActions()})
        for (const auto& entry : *holders)
            if (entry.second != nullptr)
                if (const auto* slots = entry.second->GetSlotsPart())
                    receivers.insert(slots);
    auto& connections = root.GetConnections();
    for (auto it = connections.begin(); it != connections.end();)
    {
        if (receivers.count(it->first.mDestination) == 0)
        {
            ++it;
            continue;
        }
        it->second.disconnect();
        it = connections.erase(it);
    }
}

/// The holder's own smart child of that name (null: none; nothing logged).
SmartComponent* OwnChildNamed(const SmartComponent& holder, const std::string& name)
{
    for (std::size_t i = 0; i < holder.GetSmartChildCount(); ++i)
        if (SmartComponent* child = holder.GetSmartChildAt(i);
            child != nullptr && child->getName().toStdString() == name)
            return child;
    return nullptr;
}

/// The smart parent of a built component (null when it has none).
SmartComponent* SmartParentOf(const SmartComponent* component)
{
    return component != nullptr ? dynamic_cast<SmartComponent*>(component->getParentComponent()) : nullptr;
}

std::optional<std::uint32_t> FindColour(const JucedUIBuilder& builder, const std::string& name)
{
    const auto& colours = builder.GetShared().GetColourConstants();
    const auto found = colours.find(name);
    if (found == colours.end())
        return std::nullopt;
    return found->second;
}
} // namespace

ControllerSlotGuis::ControllerSlotGuis(BaseController& owner, ControllerEditor& editor,
                                       const SharedState& shared)
    : mOwner(owner), mEditor(editor), mShared(shared)
{
}

SmartComponent* ControllerSlotGuis::FindMainComponent(const std::string& name) const
{
    JucedViewComp* root = mEditor.GetRootView();
    if (root == nullptr)
        return nullptr;
    if (JucedUIBuilder* main = mEditor.FindSlotUIBuilder(0))
        if (SmartComponent* found = main->FindComponentByName(name))
            return found;
    return root->FindChild(name, true);
}

void ControllerSlotGuis::SetSlotVisibleParam(std::uint32_t slot, float value)
{
    if (const std::optional<ParamId> id =
            mOwner.GetReservedInternalParamId(ReservedParams::kGuiVisible, slot))
        mOwner.SetParamValue(kControllerOrigin, *id, ParamValue(value));
}

bool ControllerSlotGuis::PlaceToolbar(SmartComponent& toolbar, SmartComponent& holder,
                                      const std::string& what)
{
    bool fits = true;
    if (toolbar.getWidth() > holder.getWidth())
    {
        Log().Log(kGuiCategory, LogLevel::Error, "Error when loading ", what, " - w:", toolbar.getWidth(),
                  " must be < ", holder.getWidth());
        fits = false;
    }
    int reach = 0;
    for (std::size_t i = 0; i < toolbar.GetSmartChildCount(); ++i)
        if (const SmartComponent* child = toolbar.GetSmartChildAt(i))
            reach = std::max(reach, child->getRight());
    const int height = toolbar.getHeight();
    const int x = holder.getWidth() - height / 4 - reach;
    const int y = std::max(0, (holder.getHeight() - height) / 2);
    toolbar.setBounds(x, y, reach, height);
    return fits;
}

void ControllerSlotGuis::RecolourToolbar(std::uint32_t slot, JucedUIBuilder& builder, SmartComponent& toolbar)
{
    const std::optional<std::uint32_t> close = FindColour(builder, kCloseColour);
    const std::optional<std::uint32_t> buttons = FindColour(builder, kButtonColour);
    if (!close || !buttons)
    {
        Log().Log(kGuiCategory, LogLevel::Error, "Colour constant ", !close ? kCloseColour : kButtonColour,
                  " not defined for slot ", slot);
        return;
    }
    for (std::size_t i = 0; i < toolbar.GetSmartChildCount(); ++i)
        if (auto* button = dynamic_cast<JuceQuenmarLib::Button*>(toolbar.GetSmartChildAt(i)))
            button->SetActiveBackgroundColour(juce::Colour(*buttons));
    if (auto* button =
            dynamic_cast<JuceQuenmarLib::Button*>(FindMainComponent(CloseButtonName(std::to_string(slot)))))
    {
        button->SetActiveBackgroundColour(juce::Colour(*close));
        button->SetOnTextColour(juce::Colour(*buttons));
        button->repaint();
    }
}

bool ControllerSlotGuis::MoveSpecificToolbar(std::uint32_t slot, JucedUIBuilder& builder)
{
    const std::string n = std::to_string(slot);
    SmartComponent* file = FindInBuilder(builder, kToolbarFile);
    SmartComponent* specific = FindInBuilder(builder, kToolbar);
    if (specific == nullptr)
    {
        Log().Log(kGuiCategory, LogLevel::Error, "Cannot find Toolbar_Specific component on slot ", slot);
        return false;
    }
    SmartComponent* parent = SmartParentOf(specific);
    SmartComponent* holder = FindMainComponent(ToolbarHolderName(n));
    if (file == nullptr || parent == nullptr || holder == nullptr)
        return true;
    std::unique_ptr<SmartComponent> toolbar = parent->ReleaseSmartChild(kToolbar);
    bool ok = true;
    if (toolbar)
    {
        ok = PlaceToolbar(*toolbar, *holder, "specific toolbar");
        SmartComponent& moved = *toolbar;
        MoveInto(std::move(toolbar), *holder);
        RecolourToolbar(slot, builder, moved);
    }
    file->setVisible(false);
    return ok;
}

bool ControllerSlotGuis::MoveBottomToolbar(std::uint32_t slot, JucedUIBuilder& builder)
{
    SmartComponent* file = FindInBuilder(builder, kBottomToolbarFile);
    SmartComponent* background = FindInBuilder(builder, kBottomToolbarBackground);
    SmartComponent* holder = FindMainComponent(BottomToolbarHolderName(std::to_string(slot)));
    if (file == nullptr || background == nullptr || holder == nullptr)
        return true;
    bool ok = true;
    if (std::unique_ptr<SmartComponent> toolbar = background->ReleaseSmartChild(kBottomToolbar))
    {
        ok = PlaceToolbar(*toolbar, *holder, "specific bottom toolbar");
        MoveInto(std::move(toolbar), *holder);
    }
    file->setVisible(false);
    return ok;
}

void ControllerSlotGuis::MoveSettingsPanel(std::uint32_t slot, JucedUIBuilder& builder)
{
    SmartComponent* content = FindInBuilder(builder, kSettingsContent);
    SmartComponent* holder = FindMainComponent(SettingsHolderName(std::to_string(slot)));
    if (content == nullptr || holder == nullptr)
        return;
    std::unique_ptr<SmartComponent> panel = content->ReleaseSmartChild(kSettingsPanel);
    if (!panel)
        return;
    holder->setSize(holder->getWidth(), panel->getHeight());
    holder->UpdateLayoutInParent(); // the main settings panel's layout keeps the new height
    panel->setBounds(0, 0, holder->getWidth(), panel->getHeight());
    MoveInto(std::move(panel), *holder);
    if (SmartComponent* main = FindMainComponent(kMainSettingsPanel))
        main->LayoutChildren();
    holder->LayoutChildren();
    // The settings now sit in the main GUI, whose description label shows
    // their timed messages: the main manager's message timer ends them too.
    JucedUIBuilder* mainBuilder = mEditor.FindSlotUIBuilder(0);
    auto* slotManager =
        dynamic_cast<JuceQuenmarLib::MessageManager*>(builder.FindComponentByName(kMessageManager));
    auto* mainManager =
        mainBuilder != nullptr
            ? dynamic_cast<JuceQuenmarLib::MessageManager*>(mainBuilder->FindComponentByName(kMessageManager))
            : nullptr;
    if (slotManager != nullptr && mainManager != nullptr && slotManager != mainManager)
        slotManager->SetLinkedManager(mainManager);
}

bool ControllerSlotGuis::LoadSlotGui(std::uint32_t slot, const std::string& instrumentName, bool keepCaches)
{
    (void)keepCaches; // the image and font caches are emptied after every build
    if (slot == 0 || slot >= ControllerEditor::kSlotCount)
        return false;
    Slot& target = mShared.mSlots[slot];
    target.mLoading = 1;
    bool ok = false;
    std::string folder;
    const std::string file = instrumentName + ControllerEditor::kGuiFileSuffix;
    Resources& resources = Resources::GetInstance();
    JucedViewComp* root = mEditor.GetRootView();
    if (root != nullptr && resources.FindFile(file, folder, false))
    {
        const std::string savedFolder = resources.GetResourcesFolderIfSet();
        const std::string n = std::to_string(slot);
        SmartComponent* view = root->FindChild(ViewHolderName(n), true);
        if (view == nullptr)
        {
            Log().Log(kGuiCategory, LogLevel::Error, "The GUI file does not contain any instrument View");
        }
        else
        {
            // Parts a previous GUI of the slot left in the main GUI go with it.
            for (const auto& [holderName, partName] : {std::pair{ToolbarHolderName(n), kToolbar},
                                                       std::pair{BottomToolbarHolderName(n), kBottomToolbar},
                                                       std::pair{SettingsHolderName(n), kSettingsPanel}})
                if (SmartComponent* holder = FindMainComponent(holderName))
                    if (SmartComponent* part = OwnChildNamed(*holder, partName))
                        holder->DeleteSmartChild(part);
            view->DeleteAllSmartChildren();
            auto slotRoot = std::make_unique<JuceQuenmarLib::BaseViewOpenGLAdapter>(SlotRootName(n));
            SmartComponent& slotView = *slotRoot;
            JucedUIBuilder* main = mEditor.FindSlotUIBuilder(0);
            const std::string resolution = main != nullptr ? main->GetCurrentResolution() : std::string();
            mEditor.ResetSlotUIBuilder(slot);
            mEditor.CreateSlotUIBuilder(slot, instrumentName, &slotView);
            JucedUIBuilder& builder = *mEditor.FindSlotUIBuilder(slot);
            builder.RegisterRootComponent(*root);
            if (instrumentName == kPaddedInstrument)
                builder.GetShared().SetDoubleConstant(kPaddingConstant, kPadding);
            builder.SetHosted(true);
            builder.SetStandaloneHost(mEditor.GetHostType() == HostType::kStandalone);
            builder.SetBuildFlags(ControllerEditor::kBuildModeFresh);
            if (JuceQuenmarLib::PresetManager* presets = mOwner.GetPresetManager())
                presets->AddUsageEventWithContent("GUI", "Open Instrument", instrumentName, 0);
            ok = builder.BuildUI(folder + file, instrumentName, "", true, nullptr);
            if (ok)
            {
                if (!resolution.empty())
                    builder.SetResolution(resolution);
                view->setSize(slotView.getWidth(), slotView.getHeight());
                view->UpdateLayoutInParent();
                slotView.setBounds(0, 0, view->getWidth(), view->getHeight());
                ok = MoveSpecificToolbar(slot, builder) && ok;
                ok = MoveBottomToolbar(slot, builder) && ok;
                MoveSettingsPanel(slot, builder);
                // Names the part's GUI lacks (the popups, the browser) are the main GUI's.
                if (main != nullptr)
                    builder.GetShared().SetParent(&main->GetShared());
            }
            slotView.setVisible(true);
            view->addChildComponent(&slotView);
            view->AddSmartChild(std::move(slotRoot));
            mOwner.NotifySlotParameters(slot, ControllerEditor::kGuiRefreshNotice, {});
            view->LayoutChildren();
            mShared.mGuiVisible[slot] = true;
            SetSlotVisibleParam(slot, 1.0f);
        }
        if (!savedFolder.empty())
            resources.AddNewResourcesPath(savedFolder);
    }
    target.mLoading = 0;
    return ok;
}

void ControllerSlotGuis::MoveBack(const std::string& holderName, const std::string& childName,
                                  SmartComponent* target)
{
    SmartComponent* holder = FindMainComponent(holderName);
    if (holder == nullptr)
        return;
    std::unique_ptr<SmartComponent> child = holder->ReleaseSmartChild(childName);
    if (!child)
        return;
    if (target == nullptr)
    {
        // The slot GUI lost the part's home: it goes with the holder's children.
        holder->removeChildComponent(child.get());
        return;
    }
    MoveInto(std::move(child), *target);
}

bool ControllerSlotGuis::UnloadSlotGui(std::uint32_t slot, bool notify)
{
    if (slot == 0 || slot >= ControllerEditor::kSlotCount)
        return false;
    mShared.mSlots[slot].mInstrumentUI.clear();
    JucedViewComp* root = mEditor.GetRootView();
    if (root == nullptr)
        return false;
    const std::string n = std::to_string(slot);
    if (JucedUIBuilder* builder = mEditor.FindSlotUIBuilder(slot))
    {
        // Unlinked first: a home the part's GUI lacks is never looked for in the main GUI.
        builder->GetShared().SetParent(nullptr);
        // The moved parts go home first: the slot GUI owns them again when it is destroyed.
        MoveBack(ToolbarHolderName(n), kToolbar, FindInBuilder(*builder, kToolbarFile));
        MoveBack(BottomToolbarHolderName(n), kBottomToolbar, FindInBuilder(*builder, kBottomToolbarFile));
        MoveBack(SettingsHolderName(n), kSettingsPanel, FindInBuilder(*builder, kSettingsContent));
        DisconnectFromSlotGui(*root, *builder);
    }
    if (SmartComponent* view = root->FindChild(ViewHolderName(n), true))
    {
        if (SmartComponent* slotView = view->FindChild(SlotRootName(n), false))
            slotView->OnOpenGLContextClosing();
        mEditor.ResetSlotUIBuilder(slot);
        view->DeleteAllSmartChildren();
    }
    const bool old = mShared.mGuiVisible[slot].exchange(false);
    if (!notify)
        return old;
    // The instance is going: its parameters are not told of GUIs taken down with it.
    if (mOwner.IsTerminating())
        return true;
    SetSlotVisibleParam(slot, 0.0f);
    return old;
}

void ControllerSlotGuis::UnloadPartGuis()
{
    for (std::uint32_t slot = 1; slot < ControllerEditor::kSlotCount; ++slot)
    {
        if (mEditor.FindSlotUIBuilder(slot) != nullptr)
            UnloadSlotGui(slot, true);
        mEditor.ResetSlotUIBuilder(slot);
    }
}

void ControllerSlotGuis::BuildSlotGui(std::uint32_t index)
{
    if (index == 0 || index >= ControllerEditor::kSlotCount)
        return;
    JuceQuenmarLib::PresetManager* presets = mOwner.GetPresetManager();
    JucedViewComp* root = mEditor.GetRootView();
    if (presets == nullptr || root == nullptr)
        return;
    const JuceQuenmarLib::PresetData preset = presets->GetCurrentPreset();
    if (preset.mChildren.size() < index)
        return;
    const std::int32_t id = preset.GetInstrumentOfChild(index);
    if (id == 0)
        return;
    const std::string name = mOwner.GetInstrumentName(static_cast<std::uint32_t>(id), false);
    const bool changed = name != mShared.mSlots[index].mInstrumentUI;
    root->mCurrentSlotEdited(static_cast<int>(index));
    if (presets->GetPresetBrowserController() == nullptr)
        throw std::runtime_error(JuceQuenmarLib::IPresetManager::kNoBrowserControllerText);
    bool failed = false;
    if (changed)
    {
        UnloadSlotGui(index, true);
        root->ShowInstrumentSplash(name);
        if (LoadSlotGui(index, name, false))
        {
            mShared.mSlots[index].mInstrumentUI = name;
        }
        else
        {
            Log().Log(kGuiCategory, LogLevel::Error, "Building gui failed for ", name);
            UnloadSlotGui(index, true);
            failed = true;
        }
    }
    root->mSlotLoaded();
    root->ShowInstrumentSplash("");
    if (failed)
        root->mCurrentGuiBuildInvalid();
}

void ControllerSlotGuis::OnSlotPresetLoaded(std::uint32_t slot)
{
    JuceQuenmarLib::PresetManager* presets = mOwner.GetPresetManager();
    if (presets == nullptr)
        return;
    const int current = presets->GetCurrentPart();
    if (current != 0)
    {
        const JuceQuenmarLib::PresetData preset = presets->GetCurrentPreset();
        const bool first = preset.mChildren.size() >= 1 && preset.GetInstrumentOfChild(1) != 0;
        const bool second = preset.mChildren.size() >= 2 && preset.GetInstrumentOfChild(2) != 0;
        int part = current;
        if (first && !second)
            part = 1;
        else if (!first && second)
            part = 2;
        // Making the part current builds its GUI.
        presets->SetCurrentPart(part);
    }
    else
    {
        mEditor.BuildLightGui(1);
        mEditor.BuildLightGui(2);
    }
    JuceQuenmarLib::PresetBrowserController* browser = presets->GetPresetBrowserController();
    if (browser == nullptr)
        throw std::runtime_error(JuceQuenmarLib::IPresetManager::kNoBrowserControllerText);
    browser->NotifyPresetLoaded(static_cast<int>(slot));
}

} // namespace Quenmar::WrapperLib
