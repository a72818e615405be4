#include "actions/CopySelector.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "error/CException.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"
#include "widgets/displays/CopyIcon.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kTag = "[Copy Selector] ";
constexpr char kNumberMark = '@';

const rapidxml::xml_attribute<>* Plain(const char* name, const Node& element)
{
    return element.first_attribute(name);
}

std::string TextOf(const rapidxml::xml_attribute<>* attribute)
{
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

std::uint64_t ReadCount(const Node& element, const std::string& title, std::uint64_t fallback)
{
    const auto* attribute = Plain("nb-components", element);
    if (attribute == nullptr)
        return fallback;
    const std::string text = TextOf(attribute);
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size())
        QUENMAR_THROW(kTag + title + ": nb-components is not a number: " + text);
    return count;
}

std::vector<CopyIcon*> ReadIcons(const Node& element, DeclarativeUI::SShared& registry)
{
    std::vector<CopyIcon*> icons;
    DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        element, registry, "component",
        [&](Node& child)
        {
            const auto* attribute = Plain("name", child);
            if (attribute == nullptr)
                QUENMAR_THROW(std::string(kTag) + "A component child has no name.");
            const std::string name = XMLUtils::ResolveConstants(registry, TextOf(attribute));
            DeclarativeUI::SmartComponent* component = ActionSupport::FindComponent(registry, name);
            if (component == nullptr)
                QUENMAR_THROW(kTag + std::string("Component ") + name + " does not exist.");
            auto* icon = dynamic_cast<CopyIcon*>(component);
            if (icon == nullptr)
                QUENMAR_THROW(kTag + std::string("Component ") + name + " is not an CopyIcon.");
            icons.push_back(icon);
        },
        0);
    return icons;
}

} // namespace

CopySelector::CopySelector(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& ids, std::vector<CopyIcon*> icons, Settings settings,
                           IPresetManager* presetManager)
    : ISmartComponentListener(title), IViewControlled(generator, ids, nullptr), mIds(ids),
      mIcons(std::move(icons)), mSettings(std::move(settings)), mGroup(mSettings.count, false),
      mPresetManager(presetManager)
{
    const std::uint64_t count = mSettings.count;
    if (mIds.size() != 1 + 2 * count)
        QUENMAR_THROW(kTag + title + ": needs a selection, " + std::to_string(count) + " lit and " +
                      std::to_string(count) + " group parameters, got " + std::to_string(mIds.size()) +
                      " parameters.");
    if (mIcons.size() != count)
        QUENMAR_THROW(kTag + title + ": needs " + std::to_string(count) + " icons, got " +
                      std::to_string(mIcons.size()) + ".");
    for (std::size_t index = 0; index < mIcons.size(); ++index)
        if (mIcons[index]->GetIndex() != static_cast<int>(index + 1))
            QUENMAR_THROW(kTag + title + ": icon " + std::to_string(index + 1) + " (" +
                          mIcons[index]->getName().toStdString() + ") carries the number " +
                          std::to_string(mIcons[index]->GetIndex()) + ".");
    for (CopyIcon* icon : mIcons)
    {
        icon->AddListener(this);
        icon->SetText(mSettings.copyText);
    }
    RegisterSignal<>(kCopySignal, &mTrigCopy);
    RegisterSignal<>(kPasteSignal, &mTrigPaste);
    RegisterSlot<>(kPasteDoneSlot, std::function<void()>([this] { PasteDone(); }));
}

CopySelector::~CopySelector()
{
    for (CopyIcon* icon : mIcons)
        icon->RemoveListener(this);
}

std::unique_ptr<CopySelector> CopySelector::Create(const Node& element, const std::string& title,
                                                   DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, "param");
    // The "param" attribute, when given, names the selection before the listed parameters.
    const std::vector<int> ids = binding.ListWithMainId();
    Settings settings;
    settings.count = ReadCount(element, title, settings.count);
    settings.showOnCopy = TextOf(Plain("show-on-copy", element)) == "1";
    settings.transactionName = TextOf(Plain("transaction_name", element));
    const auto* copy = Plain("copy-text", element);
    const auto* copied = Plain("copied-text", element);
    const auto* paste = Plain("paste-text", element);
    if (copy != nullptr && copied != nullptr && paste != nullptr)
    {
        settings.copyText = TextOf(copy);
        settings.copiedText = TextOf(copied);
        settings.pasteText = TextOf(paste);
    }
    settings.resetToFirstIndex = XMLUtils::GetBoolAttribute("reset-to-first-index", &element, nullptr, true,
                                                            registry.GetDoubleConstants());
    return std::make_unique<CopySelector>(title, registry.GetParamControllerGenerator(), ids,
                                          ReadIcons(element, registry), std::move(settings),
                                          registry.GetPresetManager());
}

int CopySelector::LitId(std::uint64_t number) const
{
    return mIds[static_cast<std::size_t>(number)];
}

bool CopySelector::InGroup(std::uint64_t number) const
{
    return number > 0 && number <= mGroup.size() && mGroup[static_cast<std::size_t>(number - 1)];
}

void CopySelector::Select(std::uint64_t number)
{
    DeclarativeUI::IParameterController& selection = GetParameterController(mIds.front());
    const int values = selection.GetNbValues();
    selection.SetValue(values > 1 ? static_cast<float>(number) / static_cast<float>(values - 1) : 0.0f, true);
    mSelected = number;
    const bool group = mState == kCopyHeld && InGroup(number);
    for (std::uint64_t item = 1; item <= mIcons.size(); ++item)
    {
        const bool lit = group ? InGroup(item) : item == number;
        GetParameterController(LitId(item)).SetValue(lit ? 1.0f : 0.0f, true);
    }
}

void CopySelector::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    const auto found = std::find(mIcons.begin(), mIcons.end(), dynamic_cast<CopyIcon*>(component));
    if (component == nullptr || found == mIcons.end())
        return;
    CopyIcon& icon = **found;
    const auto number = static_cast<std::uint64_t>(icon.GetIndex());
    Select(number);
    if (mState == kIdle)
    {
        mTrigCopy();
        mState = kCopyHeld;
        if (mSettings.showOnCopy)
            for (CopyIcon* each : mIcons)
                each->setVisible(true);
        icon.StartPulse();
        Refresh();
        return;
    }
    IUndoSystem* undo = mPresetManager != nullptr ? mPresetManager->GetUndoSystem() : nullptr;
    if (mOwnTransaction || undo == nullptr || undo->IsTransactionOpen())
        mOwnTransaction = false;
    else
    {
        mOwnTransaction = true;
        std::string name = mSettings.transactionName.empty() ? GetListenerName() : mSettings.transactionName;
        if (const std::size_t mark = name.find(kNumberMark);
            !mSettings.transactionName.empty() && mark != std::string::npos)
            name.replace(mark, 1, std::to_string(number));
        undo->BeginTransaction(name, true);
    }
    mTrigPaste();
}

void CopySelector::FlashAndHide()
{
    const bool group = InGroup(mSelected);
    for (std::uint64_t item = 1; item <= mIcons.size(); ++item)
    {
        CopyIcon& icon = *mIcons[static_cast<std::size_t>(item - 1)];
        if (group ? InGroup(item) : item == mSelected)
            icon.StartPulse();
        else if (mSettings.showOnCopy && !icon.IsInCancelState())
            icon.setVisible(false);
    }
}

void CopySelector::PasteDone()
{
    IUndoSystem* undo = mPresetManager != nullptr ? mPresetManager->GetUndoSystem() : nullptr;
    if (undo != nullptr && mOwnTransaction)
    {
        undo->EndTransaction(true);
        mOwnTransaction = false;
    }
    // Nothing selected: no icon to flash.
    if (mSelected > 0)
        FlashAndHide();
    mState = kIdle;
    if (mSettings.resetToFirstIndex)
        Select(0);
    Refresh();
}

void CopySelector::Refresh()
{
    for (CopyIcon* icon : mIcons)
    {
        if (mState == kIdle)
        {
            if (icon->GetCopyMode() == CopyIcon::kPaste)
                icon->SetCopyMode(CopyIcon::kIdle);
            icon->SetText(mSettings.copyText);
        }
        else
        {
            icon->SetCopyMode(CopyIcon::kPaste);
            icon->SetText(static_cast<std::uint64_t>(icon->GetIndex()) == mSelected ? mSettings.copiedText
                                                                                    : mSettings.pasteText);
        }
        icon->repaint();
    }
}

void CopySelector::UpdateViewFromModel(int paramId)
{
    const auto found = std::find(mIds.begin(), mIds.end(), paramId);
    if (found == mIds.end())
        return;
    const auto position = static_cast<std::uint64_t>(found - mIds.begin());
    if (position <= mSettings.count)
        return;
    mGroup[static_cast<std::size_t>(position - mSettings.count - 1)] =
        GetParameterController(paramId).GetValue() > 0.0f;
}

void CopySelector::onSmartComponentDeleted(DeclarativeUI::SmartComponent*)
{
    mIcons.clear();
}

} // namespace Quenmar::JuceQuenmarLib
