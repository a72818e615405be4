#include "widgets/undo/CopyBlockComponent.h"

#include <algorithm>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/utils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr unsigned kMaxCount = 2147483647u;
constexpr int kLetterCount = 26;
constexpr const char* kOutOfLetters = "0";
constexpr const char* kMenuItemNamesSlot = "SetMenuItemNames";
constexpr const char* kLogCategory = "internal";

} // namespace

CopyBlockComponent::CopyBlockComponent(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                                       Settings settings, IPresetManager* presetManager)
    : Button(name, false), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), mSettings(std::move(settings)), mParamId(paramId),
      mPresetManager(presetManager)
{
    if (!mSettings.mIndexNames.empty() &&
        mSettings.mIndexNames.size() != static_cast<std::size_t>(mSettings.mBlockCount))
        QUENMAR_THROW("CopyBlockComponent: index names must contain as many indexes as the number of blocks");
    if (mParamId != kNoParam)
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(mParamId);
        if (!controller.IsData())
            QUENMAR_THROW("CopyBlockComponent: parameter should be a data.");
        if (controller.GetDataSize() > mSettings.mBlockCount)
            QUENMAR_THROW("CopyBlockComponent: parameter data size > number of slot. Should be " +
                          std::to_string(mSettings.mBlockCount) + " bytes.");
    }
    RegisterSlot<int>("SetIndex", std::function<void(int)>([this](int index) { SetIndex(index); }));
    RegisterSignal<int, int>("PerformCopyPaste", &mPerformCopyPaste);
    RegisterSignal<>("CopyItemClickedVoid", &mCopyItemClicked);
}

CopyBlockComponent::~CopyBlockComponent()
{
    EndConnections();
}

std::unique_ptr<CopyBlockComponent> CopyBlockComponent::Create(const Node& node, const std::string& name,
                                                               DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const auto& constants = shared.GetDoubleConstants();
    Settings settings;
    settings.mIndex = static_cast<int>(XMLUtils::GetRequiredAttributeWithMax<unsigned int>(
        "index", &node, nullptr, constants, {}, kMaxCount));
    settings.mBlockCount = static_cast<int>(XMLUtils::GetRequiredAttributeWithMax<unsigned int>(
        "nb-blocks", &node, nullptr, constants, {}, kMaxCount));
    settings.mBlockName = XMLUtils::GetRequiredAttribute(shared, "block-name", &node, nullptr, {});
    settings.mUseLetters = XMLUtils::GetBoolAttribute("use-letters", &node, nullptr, false, constants);
    settings.mIndexNames =
        stlutils::Split(XMLUtils::GetStringAttribute("index-names", &node, nullptr, ""), ',');
    auto widget = std::make_unique<CopyBlockComponent>(name, shared.GetParamControllerGenerator(), binding.id,
                                                       std::move(settings), shared.GetPresetManager());
    if (binding.id != kNoParam)
        DeclarativeUI::ParametersAttributes::InitFromNode(node, name, shared, binding, *widget, false);
    std::vector<std::string> menuNames =
        stlutils::Split(XMLUtils::ResolveConstants(
                            shared, XMLUtils::GetStringAttribute("menu-item-names", &node, nullptr, "")),
                        ';');
    if (!menuNames.empty() && menuNames.size() != static_cast<std::size_t>(widget->mSettings.mBlockCount))
        QUENMAR_THROW("The number of item names (" + std::to_string(menuNames.size()) +
                      ") must be the same than the number of block (" +
                      std::to_string(widget->mSettings.mBlockCount) + ")");
    widget->mMenuItemNames = std::move(menuNames);
    widget->SetToggleAttributes(GetToggleAttribute(node, shared));
    return widget;
}

std::string CopyBlockComponent::GetBlockLabel(int block) const
{
    if (!mSettings.mIndexNames.empty())
        return block >= 1 && block <= static_cast<int>(mSettings.mIndexNames.size())
                   ? mSettings.mIndexNames[static_cast<std::size_t>(block - 1)]
                   : std::string();
    if (mSettings.mUseLetters)
        return block >= 1 && block <= kLetterCount ? std::string(1, static_cast<char>('A' + block - 1))
                                                   : std::string(kOutOfLetters);
    return std::to_string(block);
}

void CopyBlockComponent::FillCopyMenu(juce::PopupMenu& menu, int firstId, const std::string& prefix) const
{
    // The names are used only while they are one per block (the slot refuses others).
    const bool named = mMenuItemNames.size() == static_cast<std::size_t>(mSettings.mBlockCount);
    for (int block = 1; block <= mSettings.mBlockCount; ++block)
    {
        if (block == mSettings.mIndex)
            continue;
        const std::string text = named ? mMenuItemNames[static_cast<std::size_t>(block - 1)]
                                       : prefix + mSettings.mBlockName + " " + GetBlockLabel(block);
        menu.addItem(firstId - 1 + block, juce::String::fromUTF8(text.c_str()), true, false);
    }
}

int CopyBlockComponent::TargetOf(int chosenBlock) const
{
    if (mParamId == kNoParam)
        return chosenBlock - 1;
    const int current = mSettings.mIndex;
    const int count = mSettings.mBlockCount;
    int position = chosenBlock - 1;
    if (current >= 1 && current <= count && current < chosenBlock)
        --position;
    // The order without the current block, as the menu lists the others.
    std::vector<std::uint8_t> filtered(static_cast<std::size_t>(std::max(count - 1, 0)), 0);
    std::size_t filled = 0;
    for (std::uint8_t block : mBlockOrder)
        if (static_cast<int>(block) != current - 1 && filled < filtered.size())
            filtered[filled++] = block;
    if (current >= 1 && current <= static_cast<int>(mBlockOrder.size()) && position >= 0 &&
        position < count - 1)
    {
        const int target = filtered[static_cast<std::size_t>(position)];
        return target == current - 1 ? mBlockOrder[static_cast<std::size_t>(current - 1)] : target;
    }
    return position;
}

void CopyBlockComponent::PerformCopy(int chosenId, int firstId)
{
    const int chosen = chosenId - firstId + 1;
    if (chosen < 1 || chosen > mSettings.mBlockCount)
        return;
    const std::string transaction = "Copy " + mSettings.mBlockName + " " + GetBlockLabel(mSettings.mIndex) +
                                    " into " + mSettings.mBlockName + " " + GetBlockLabel(chosen);
    IUndoSystem* undo = mPresetManager != nullptr ? mPresetManager->GetUndoSystem() : nullptr;
    const bool ownTransaction = undo != nullptr && !undo->IsTransactionOpen();
    if (ownTransaction)
        undo->BeginTransaction(transaction, false);
    mPerformCopyPaste(mSettings.mIndex - 1, TargetOf(chosen));
    mCopyItemClicked();
    if (ownTransaction)
        undo->EndTransaction(true);
}

void CopyBlockComponent::SetMenuItemNames(const std::string& names)
{
    std::vector<std::string> list = stlutils::Split(names, ';');
    // An empty list clears the names: the items read the block labels again.
    if (!list.empty() && list.size() != static_cast<std::size_t>(mSettings.mBlockCount))
    {
        // Every item reads the name of its own block: a list of another
        // length would name the wrong blocks or read past its end.
        QUENMAR_LOG_LOCATED(kLogCategory, LogLevel::Error,
                            "CopyBlockComponent " + GetTitle() + ": " + std::to_string(list.size()) +
                                " menu item names for " + std::to_string(mSettings.mBlockCount) +
                                " blocks, ignored");
        return;
    }
    mMenuItemNames = std::move(list);
}

bool CopyBlockComponent::CreateSlot(const std::string& name)
{
    if (name != kMenuItemNamesSlot)
        return Button::CreateSlot(name);
    RegisterSlot<const std::string&>(kMenuItemNamesSlot,
                                     std::function<void(const std::string&)>([this](const std::string& names)
                                                                             { SetMenuItemNames(names); }));
    return true;
}

void CopyBlockComponent::mouseDown(const juce::MouseEvent& event)
{
    Button::mouseDown(event);
    if (IsDisabledForMouse())
        return;
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    FillCopyMenu(menu, kMenuFirstId, kMenuPrefix);
    // Asynchronous: no nested modal loop inside a host.
    const juce::Component::SafePointer<CopyBlockComponent> self(this);
    const juce::MouseEvent copy = event;
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                       [self](int result)
                       {
                           if (CopyBlockComponent* widget = self.getComponent())
                           {
                               widget->PerformCopy(result, kMenuFirstId);
                           }
                       });
    mouseUp(copy);
    mouseExit(copy);
}

void CopyBlockComponent::UpdateAfterChildrenLoading()
{
    if (mParamId != kNoParam)
    {
        mBlockOrder.resize(static_cast<std::size_t>(mSettings.mBlockCount));
        for (std::size_t i = 0; i < mBlockOrder.size(); ++i)
            mBlockOrder[i] = static_cast<std::uint8_t>(i);
    }
    Button::UpdateAfterChildrenLoading();
}

void CopyBlockComponent::UpdateViewFromModel(int /*paramId*/)
{
    if (mParamId == kNoParam || !HasControllers())
        return;
    const auto [bytes, size] = GetParameterController(mParamId).GetDataValue();
    mBlockOrder.assign(bytes, bytes + size);
}

} // namespace Quenmar::JuceQuenmarLib
