#include "widgets/localpresets/LocalPresetComboboxBrowser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "log/LogHelpers.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/ITextInputPopup.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kTag = "localpresetcombobrowser";
constexpr const char* kTextInputName = DeclarativeUI::kTextInputPopupName.data();
constexpr const char* kMessagePopupName = "MessagePopup";
constexpr float kItemHeightFactor = 1.4f;
constexpr int kOkButton = 0;

/// The part after the folder of a listed name ("Pads/Warm": "Warm"), and the folder.
std::pair<std::string, std::string> SplitFolder(const std::string& name)
{
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos)
        return {std::string(), name};
    return {name.substr(0, slash), name.substr(slash + 1)};
}
} // namespace

LocalPresetComboboxBrowser::LocalPresetComboboxBrowser(const std::string& name) : ComboboxView(name) {}

LocalPresetComboboxBrowser::~LocalPresetComboboxBrowser()
{
    // The signal table outlives these members: it must not hand them out once they are gone.
    if (mCustomItemClicked)
        UnregisterSignal<>("CustomItemClicked", mCustomItemClicked.get());
    if (mGlobalPresetClicked)
        UnregisterSignal<int>("GlobalPresetClicked", mGlobalPresetClicked.get());
}

std::unique_ptr<SmartComponent> LocalPresetComboboxBrowser::Create(const rapidxml::xml_node<>& node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared)
{
    auto browser = std::make_unique<LocalPresetComboboxBrowser>(name);
    browser->ReadBrowserAttributes(node, shared);
    return browser;
}

void LocalPresetComboboxBrowser::ReadBrowserAttributes(const rapidxml::xml_node<>& node,
                                                       DeclarativeUI::SShared& shared)
{
    InitFromXML(node, shared);
    mShared = &shared;
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    auto find = [&](const char* attribute) { return XMLUtils::FindAttribute(attribute, &node, style); };
    auto text = [&](const char* attribute, const std::string& fallback)
    {
        const XMLUtils::Attribute* found = find(attribute);
        return found == nullptr ? fallback
                                : shared.ResolveConstants(std::string(found->value(), found->value_size()));
    };
    auto boolean = [&](const char* attribute, bool fallback)
    { return XMLUtils::GetBoolAttribute(attribute, &node, style, fallback, constants); };

    if (const XMLUtils::Attribute* colour = find("browser-text-color"))
        mBrowserTextColour = AColour::ColourFromXmlAttribute(colour, shared);
    if (const XMLUtils::Attribute* colour = find("browser-hover-color"))
        mBrowserHoverColour = AColour::ColourFromXmlAttribute(colour, shared);
    mHeader = text("browser-header", mHeader);
    mNoneText = text("none-text", mNoneText);
    mShowPresetName = boolean("show-preset-name", mShowPresetName);
    mShowSave = boolean("show-save", mShowSave);
    mCustomItem = text("custom-item", mCustomItem);
    // A negative target is target 0; one beyond the int range is refused.
    mTargetId = static_cast<unsigned>(
        std::max(0, XMLUtils::GetIntAttributeWithMax("target-id", &node, style, static_cast<int>(mTargetId),
                                                     constants, std::numeric_limits<int>::max())));
    mUseGlobal = boolean("use-global", mUseGlobal);
}

// ---- Names and indexes ------------------------------------------------------------------------

int LocalPresetComboboxBrowser::FactoryCount() const
{
    return mLocalPresetManager == nullptr ? 0
                                          : static_cast<int>(mLocalPresetManager->GetFactoryPresets().size());
}

int LocalPresetComboboxBrowser::PresetCount() const
{
    return mLocalPresetManager == nullptr ? 0 : static_cast<int>(mLocalPresetManager->GetPresetCount());
}

std::string LocalPresetComboboxBrowser::NameAt(int index) const
{
    if (index < 0 || index >= PresetCount())
        return {};
    return mLocalPresetManager->GetPresetNameFromIdx(static_cast<unsigned>(index));
}

int LocalPresetComboboxBrowser::IndexOfName(const std::string& name) const
{
    if (name.empty())
        return -1;
    for (int index = 0; index < PresetCount(); ++index)
        if (NameAt(index) == name)
            return index;
    return -1;
}

// ---- Display ------------------------------------------------------------------------------------

void LocalPresetComboboxBrowser::Display(const std::string& name)
{
    if (mShowPresetName)
        SetDisplayedText(name.empty() ? mNoneText : name);
    repaint();
}

void LocalPresetComboboxBrowser::Refresh(bool forced)
{
    std::string name;
    if (mLocalPresetManager != nullptr && mTargetId < mLocalPresetManager->GetTargetPresetNames().size())
        name = mLocalPresetManager->GetTargetPresetNames()[mTargetId];
    if (!forced && name.empty() && mCurrentIndex != -1)
        name = NameAt(mCurrentIndex);
    mCurrentName = name;
    Display(name);
}

void LocalPresetComboboxBrowser::PresetNameChanged(unsigned target, const std::string& name)
{
    if (target != mTargetId)
        return;
    mCurrentName = name;
    mCurrentIndex = IndexOfName(name);
    Display(name);
}

// ---- Menu ---------------------------------------------------------------------------------------

juce::Colour LocalPresetComboboxBrowser::TextColour() const
{
    return mBrowserTextColour.getARGB() != kUnsetColour
               ? mBrowserTextColour
               : getLookAndFeel().findColour(juce::PopupMenu::highlightedTextColourId);
}

juce::Colour LocalPresetComboboxBrowser::HoverColour() const
{
    return mBrowserHoverColour.getARGB() != kUnsetColour
               ? mBrowserHoverColour
               : getLookAndFeel().findColour(juce::PopupMenu::highlightedBackgroundColourId);
}

int LocalPresetComboboxBrowser::ItemHeight() const
{
    const juce::Font font = getLookAndFeel().getPopupMenuFont();
    const float factor =
        font.getTypefacePtr() != nullptr ? font.getTypefacePtr()->getHeightToPointsFactor() : 1.0f;
    return juce::roundToInt(font.getHeight() * factor * kItemHeightFactor);
}

juce::PopupMenu LocalPresetComboboxBrowser::BuildMenu(const std::shared_ptr<LocalPresetMenuContext>& context)
{
    juce::PopupMenu menu;
    mMenuIds = {};
    if (mLocalPresetManager == nullptr)
        return menu;
    mLocalPresetManager->RefreshPresetLists();
    if (!mHeader.empty())
        menu.addSectionHeader(juce::String::fromUTF8(mHeader.c_str()));
    if (mCurrentIndex != -1 && NameAt(mCurrentIndex) != mCurrentName)
        mCurrentIndex = -1;

    LocalPresetPopupItem::Settings settings;
    settings.font = getLookAndFeel().getPopupMenuFont();
    settings.textColour = getLookAndFeel().findColour(juce::PopupMenu::textColourId);
    settings.highlightedTextColour = TextColour();
    settings.hoverColour = HoverColour();
    settings.height = ItemHeight();
    settings.guiScale = GetScale();

    int id = 1;
    std::string previousFolder;
    auto addEntry = [&](const std::string& name, bool user)
    {
        const auto [folder, shown] = SplitFolder(name);
        if (!folder.empty() && folder != previousFolder)
            menu.addSectionHeader(juce::String::fromUTF8(folder.c_str()));
        previousFolder = folder;
        settings.text = shown;
        settings.deletable = user && !(mUseGlobal && name == kGlobalName);
        settings.current = id == mCurrentIndex + 1;
        auto item = std::make_unique<LocalPresetPopupItem>(settings, context);
        menu.addCustomItem(id, std::make_unique<LocalPresetPopupMenuItem>(std::move(item)), nullptr,
                           juce::String::fromUTF8(shown.c_str()));
        ++id;
    };
    for (const std::string& name : mLocalPresetManager->GetFactoryPresets())
        addEntry(name, false);
    menu.addSeparator();
    previousFolder.clear();
    for (const std::string& name : mLocalPresetManager->GetUserPresets())
        addEntry(name, true);

    if (mShowSave)
    {
        menu.addSeparator();
        mMenuIds.save = id++;
        menu.addItem(mMenuIds.save, "Save", mCurrentIndex >= FactoryCount() && mCurrentIndex < PresetCount());
        mMenuIds.saveAs = id++;
        menu.addItem(mMenuIds.saveAs, "Save As");
    }
    if (!mCustomItem.empty())
    {
        menu.addSeparator();
        mMenuIds.custom = id++;
        menu.addItem(mMenuIds.custom, juce::String::fromUTF8(mCustomItem.c_str()));
    }
    return menu;
}

void LocalPresetComboboxBrowser::OpenMenu()
{
    auto context = std::make_shared<LocalPresetMenuContext>();
    juce::PopupMenu menu = BuildMenu(context);
    menu.setLookAndFeel(&getLookAndFeel());
    mMenuOpen = true;
    // The box may be gone when the menu closes: the result goes nowhere then.
    const juce::Component::SafePointer<LocalPresetComboboxBrowser> self(this);
    menu.showMenuAsync(
        juce::PopupMenu::Options().withTargetComponent(this).withStandardItemHeight(ItemHeight()),
        [self, context](int result)
        {
            if (LocalPresetComboboxBrowser* browser = self.getComponent())
            {
                browser->mMenuOpen = false;
                browser->HandleMenuResult(result, context->deleteMark);
            }
        });
}

void LocalPresetComboboxBrowser::mouseDown(const juce::MouseEvent& event)
{
    ComboboxView::mouseDown(event);
    if (!ReactsToMouse() || mLocalPresetManager == nullptr)
        return;
    OpenMenu();
}

void LocalPresetComboboxBrowser::HandleMenuResult(int result, bool deleteMark)
{
    const juce::Component::SafePointer<LocalPresetComboboxBrowser> alive(this);
    if (result > 0 && mLocalPresetManager != nullptr)
    {
        if (result == mMenuIds.save)
            Save(mCurrentName, false);
        else if (result == mMenuIds.saveAs)
            AskForName();
        else if (result == mMenuIds.custom)
        {
            if (mCustomItemClicked)
                (*mCustomItemClicked)();
        }
        else if (result <= PresetCount())
        {
            const int index = result - 1;
            const std::vector<std::string>& users = mLocalPresetManager->GetUserPresets();
            const bool user = index >= FactoryCount();
            const bool deletable =
                user &&
                !(mUseGlobal && users[static_cast<std::size_t>(index - FactoryCount())] == kGlobalName);
            if (deleteMark && deletable)
                AskToDelete(index);
            else
            {
                if (!Load(index))
                    return;
                mCurrentIndex = index;
                Refresh(false);
                if (mGlobalPresetClicked)
                    (*mGlobalPresetClicked)(NameAt(index) == kGlobalName ? 1 : 0);
            }
        }
    }
    if (alive == nullptr)
        return;
    DeclarativeUI::MouseEventSpec spec;
    spec.mEventComponent = this;
    ComboboxView::mouseExit(DeclarativeUI::MakeMouseEvent(spec));
}

// ---- Operations ---------------------------------------------------------------------------------

bool LocalPresetComboboxBrowser::Load(int index)
{
    if (mLocalPresetManager == nullptr || index < 0 || index >= PresetCount())
        return false;
    if (!mLocalPresetManager->LoadPreset(static_cast<unsigned>(index), mTargetId))
    {
        ShowError();
        return false;
    }
    return true;
}

bool LocalPresetComboboxBrowser::Save(const std::string& name, bool asNew)
{
    if (mLocalPresetManager == nullptr)
        return false;
    if (!mLocalPresetManager->SavePreset(name, mTargetId, asNew))
    {
        ShowError();
        return false;
    }
    const std::vector<std::string>& users = mLocalPresetManager->GetUserPresets();
    const auto found = std::find(users.begin(), users.end(), name);
    if (found != users.end())
        mCurrentIndex = FactoryCount() + static_cast<int>(found - users.begin());
    Refresh(false);
    return true;
}

void LocalPresetComboboxBrowser::Step(int direction)
{
    const int count = PresetCount();
    if (mLocalPresetManager == nullptr || count == 0)
        return;
    const int index = ((mCurrentIndex + direction) % count + count) % count;
    if (!Load(index))
        return;
    mCurrentIndex = index;
    Refresh(false);
}

void LocalPresetComboboxBrowser::UnselectPreset()
{
    mCurrentIndex = -1;
    if (mLocalPresetManager != nullptr)
        mLocalPresetManager->SetTargetPresetName(mTargetId, "");
    Refresh(false);
}

void LocalPresetComboboxBrowser::ReloadCurrentPreset()
{
    if (mCurrentIndex != -1 && mLocalPresetManager != nullptr)
        Load(mCurrentIndex);
}

void LocalPresetComboboxBrowser::SaveGlobal()
{
    if (!mUseGlobal || mLocalPresetManager == nullptr)
        return;
    const std::vector<std::string>& users = mLocalPresetManager->GetUserPresets();
    const bool exists = std::find(users.begin(), users.end(), kGlobalName) != users.end();
    Save(kGlobalName, !exists);
}

void LocalPresetComboboxBrowser::LoadGlobal()
{
    if (!mUseGlobal || mLocalPresetManager == nullptr)
        return;
    const std::vector<std::string>& users = mLocalPresetManager->GetUserPresets();
    const auto found = std::find(users.begin(), users.end(), kGlobalName);
    if (found == users.end())
        return;
    const int index = FactoryCount() + static_cast<int>(found - users.begin());
    if (Load(index))
    {
        mCurrentIndex = index;
        Refresh(false);
    }
}

// ---- Pop-ups ------------------------------------------------------------------------------------

void LocalPresetComboboxBrowser::AskForName()
{
    if (mTextInput == nullptr)
        return;
    const juce::Component::SafePointer<LocalPresetComboboxBrowser> self(this);
    mTextInput->SetTitle("Save As", kSaveAsIcon);
    mTextInput->SetInputText(mCurrentName);
    mTextInput->SetInputRestrictions(kMaxNameLength, kNameCharacters);
    mTextInput->SetValidateCallback(
        [self](const std::string& name)
        {
            if (LocalPresetComboboxBrowser* browser = self.getComponent())
                browser->Save(name, true);
            return true;
        });
    mTextInput->SetCancelCallback([] {});
    mTextInput->ShowInput();
}

void LocalPresetComboboxBrowser::AskToDelete(int index)
{
    if (mMessagePopup == nullptr)
        return;
    mPendingDelete = index;
    AskOkCancel(mMessagePopup, *this, {}, kDeleteQuestion,
                [this]
                {
                    if (mLocalPresetManager == nullptr || mPendingDelete < 0)
                        return true;
                    if (mLocalPresetManager->DeletePreset(static_cast<unsigned>(mPendingDelete)))
                    {
                        if (mCurrentIndex == mPendingDelete)
                            mCurrentIndex = -1;
                        mPendingDelete = -1;
                        return true;
                    }
                    // The error notice takes the pop-up over: it stays open.
                    ShowError();
                    return false;
                });
}

void LocalPresetComboboxBrowser::ShowError()
{
    if (mLocalPresetManager == nullptr)
        return;
    const std::string text = mLocalPresetManager->GetErrorText();
    QUENMAR_LOG("gui", LogLevel::Error, "Local preset: " + text);
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(IMessagePopup::kError);
    mMessagePopup->SetMessage(text);
    IMessagePopup::ButtonSlot& ok = mMessagePopup->GetButtonSlot(kOkButton);
    ok.mCloses = true;
    ok.mCallback = [] { return true; };
    mMessagePopup->GetPopupComponent().Show();
}

// ---- Build hooks, signals and slots -------------------------------------------------------------

void LocalPresetComboboxBrowser::UpdateAfterChildrenLoading()
{
    ComboboxView::UpdateAfterChildrenLoading();
    mCurrentName.clear();
    mCurrentIndex = -1;
    Display(mCurrentName);
}

void LocalPresetComboboxBrowser::InitAfterAllGUILoaded()
{
    if (mLocalPresetManager == nullptr)
        QUENMAR_THROW("Local Preset Combo Browser : no manager linked.");
    if (mShared != nullptr)
    {
        mTextInput = mShared->GetRequiredComponentAs<ITextInputPopup>(kTextInputName, kTag, "");
        mMessagePopup = mShared->GetRequiredComponentAs<IMessagePopup>(kMessagePopupName, kTag, "");
    }
    Refresh(false);
}

bool LocalPresetComboboxBrowser::CreateSignal(const std::string& name)
{
    if (name == "CustomItemClicked")
    {
        if (!mCustomItemClicked)
        {
            mCustomItemClicked = std::make_unique<boost::signals2::signal<void()>>();
            RegisterSignal<>(name, mCustomItemClicked.get());
        }
        return true;
    }
    if (name == "GlobalPresetClicked")
    {
        if (!mGlobalPresetClicked)
        {
            mGlobalPresetClicked = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal<int>(name, mGlobalPresetClicked.get());
        }
        return true;
    }
    return ComboboxView::CreateSignal(name);
}

bool LocalPresetComboboxBrowser::CreateSlot(const std::string& name)
{
    using Action = void (LocalPresetComboboxBrowser::*)();
    static const std::pair<const char*, Action> kSlots[] = {
        {"UnselectPreset", &LocalPresetComboboxBrowser::UnselectPreset},
        {"ReloadCurrentPreset", &LocalPresetComboboxBrowser::ReloadCurrentPreset},
        {"SaveGlobal", &LocalPresetComboboxBrowser::SaveGlobal},
        {"LoadGlobal", &LocalPresetComboboxBrowser::LoadGlobal},
        {"SetNextItem", &LocalPresetComboboxBrowser::SetNextItem},
        {"SetPreviousItem", &LocalPresetComboboxBrowser::SetPreviousItem},
    };
    for (const auto& [slotName, action] : kSlots)
        if (name == slotName)
        {
            RegisterSlot<>(name, std::function<void()>([this, action = action] { (this->*action)(); }));
            return true;
        }
    if (name == "CloseSavePopup")
    {
        RegisterSlot<>(name, std::function<void()>(
                                 [this]
                                 {
                                     if (mTextInput != nullptr)
                                         mTextInput->CloseInput();
                                 }));
        return true;
    }
    return ComboboxView::CreateSlot(name);
}

// ---- Controlled variant -------------------------------------------------------------------------

LocalPresetComboboxBrowserControlled::LocalPresetComboboxBrowserControlled(
    const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
    int targetIdOffset)
    : LocalPresetComboboxBrowser(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), mParamId(paramId), mTargetIdOffset(targetIdOffset)
{
}

std::unique_ptr<SmartComponent> LocalPresetComboboxBrowserControlled::Create(const rapidxml::xml_node<>& node,
                                                                             const std::string& name,
                                                                             DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    // Read as the builder reads numbers: an expression over the GUI's constants.
    const int offset = XMLUtils::GetIntAttributeWithMax(
        "target-id-offset", &node, style, 0, shared.GetDoubleConstants(), std::numeric_limits<int>::max());
    auto browser = std::make_unique<LocalPresetComboboxBrowserControlled>(
        name, shared.GetParamControllerGenerator(), binding.id, offset);
    if (!browser->HasControllers() || !browser->GetParameterController(binding.id).IsDiscrete())
        QUENMAR_THROW("Local Preset Combo Browser Controlled: parameter must be discrete.");
    browser->ReadBrowserAttributes(node, shared);
    return browser;
}

unsigned LocalPresetComboboxBrowserControlled::TargetOfStep(int step, int offset)
{
    const int difference = step - offset;
    return difference < 1 ? 0u : static_cast<unsigned>(difference);
}

void LocalPresetComboboxBrowserControlled::UpdateViewFromModel(int /*paramId*/)
{
    const unsigned target =
        TargetOfStep(GetParameterController(mParamId).GetDiscreteIndex(), mTargetIdOffset);
    const bool changed = target != GetTargetId();
    SetTargetId(target);
    Refresh(changed);
}

} // namespace Quenmar::JuceQuenmarLib
