#include "widgets/combobox/ComboboxCustom.h"

#include "widgets/buttons/ButtonBase.h"

#include <algorithm>
#include <limits>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kParametersCategory = "parameters";
/// The JUCE property that marks the item of the value shown, for items that
/// are no buttons (plain components of the panel).
constexpr const char* kToggledProperty = "toggle-state";

void SetToggled(DeclarativeUI::SmartComponent& item, bool on)
{
    if (auto* button = dynamic_cast<ButtonBase*>(&item))
    {
        button->SetToggleState(on);
        return;
    }
    item.getProperties().set(kToggledProperty, on);
    item.repaint();
}

} // namespace

ComboboxCustom::ComboboxCustom(const std::string& name,
                               DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                               DeclarativeUI::SmartComponent* window)
    : Combobox(name, generator, paramId), ISmartComponentListener(name + "_Listener"), mWindow(window)
{
    InitCustomComponent();
}

ComboboxCustom::~ComboboxCustom()
{
    ForgetItems();
    if (mWindow != nullptr)
        mWindow->RemoveListener(this);
    if (mCloseButton != nullptr)
        mCloseButton->RemoveListener(this);
}

std::unique_ptr<DeclarativeUI::SmartComponent>
ComboboxCustom::Create(const Node& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const std::string windowName = XMLUtils::GetRequiredAttribute(shared, "custom-comp", &node, style, {});
    const auto found = shared.GetComponents().find(windowName);
    DeclarativeUI::SmartComponent* window = found == shared.GetComponents().end()
                                                ? nullptr
                                                : dynamic_cast<DeclarativeUI::SmartComponent*>(found->second);
    if (window == nullptr)
        QUENMAR_THROW("The custom component " + windowName + " has not been found.");

    auto box = std::make_unique<ComboboxCustom>(name, binding.generator, binding.id, window);
    box->SetComboboxAttributes(node, shared, binding, true);

    const std::vector<std::string> containers =
        shared.GetAttributeAsList(&node, style, "rf-container-ref", ";");
    ReferencePosition& position = box->mReferencePosition;
    if (!containers.empty())
    {
        position.mReferences.clear();
        position.mReferenceNames = containers;
        for (const std::string& container : containers)
        {
            const auto reference = shared.GetComponents().find(container);
            if (reference == shared.GetComponents().end())
                continue;
            if (auto* component = dynamic_cast<DeclarativeUI::SmartComponent*>(reference->second))
            {
                position.mReferences[name] = component;
                position.mReferenceName = name;
            }
        }
    }
    position.ReadReferenceAttributes(&node, style, name, shared);

    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    // The two closing flags: an expression whose integer part above 0 means on.
    const auto flag = [&](const char* attribute, bool current)
    {
        return XMLUtils::GetIntAttributeWithMax(attribute, &node, style, current ? 1 : 0, constants,
                                                std::numeric_limits<int>::max()) > 0;
    };
    box->mCloseOnClick = flag("close-on-click", box->mCloseOnClick);
    box->mSetItemText = XMLUtils::GetBoolAttribute("set-item-text", &node, style, false, constants);
    if (const XMLUtils::Attribute* text = XMLUtils::FindAttribute("custom-comp-text", &node, style))
        box->mCustomText = shared.ResolveConstants(std::string(text->value(), text->value_size()));
    box->mCloseOnDoubleClick = flag("close-on-double-click", box->mCloseOnDoubleClick);
    box->mItemUseTextArray =
        XMLUtils::GetBoolAttribute("item-use-text-array", &node, style, false, constants);
    return box;
}

void ComboboxCustom::InitCustomComponent()
{
    if (mWindow == nullptr)
        QUENMAR_THROW("The window associated to ComboboxCustom " + GetTitle() +
                      " has not been found. It needs to be defined in the root XML");
    mWindowHandler = dynamic_cast<ReferencePositionHandler*>(mWindow);
    if (mWindowHandler == nullptr)
        QUENMAR_THROW("The window associated to ComboboxCustom " + GetTitle() +
                      " needs to be a ReferencePositionHandler.");
    mWindow->AddListener(this);
    mReferencePosition.mReferences[GetTitle()] = this;
    mReferencePosition.mReferenceName = GetTitle();
    mCloseButton = mWindow->FindChild(mWindow->GetTitle() + "_Close", true);
    if (mCloseButton != nullptr)
        mCloseButton->AddListener(this);
    RegisterSlot<const std::string&>("OpenCustomComp", std::function<void(const std::string&)>(
                                                           [this](const std::string&) { OpenCustomComp(); }));
    RegisterSlot<>("OpenCustomCompVoid", std::function<void()>([this] { OpenCustomComp(); }));
    RegisterSlot<>("CloseCustomComp", std::function<void()>([this] { CloseCustomComp(); }));
}

std::string ComboboxCustom::GetItemName(int index) const
{
    if (mWindow == nullptr)
        return {};
    if (!mItemUseTextArray)
        return mWindow->GetTitle() + "_Item" + std::to_string(index + 1);
    const std::vector<std::string>& texts = GetParameterController(-1).GetTextArray();
    return mWindow->GetTitle() + "_" +
           (index >= 0 && static_cast<std::size_t>(index) < texts.size()
                ? texts[static_cast<std::size_t>(index)]
                : std::string());
}

void ComboboxCustom::ForgetItems()
{
    for (DeclarativeUI::SmartComponent* item : mItems)
        if (item != nullptr)
            item->RemoveListener(this);
    mItems.clear();
}

void ComboboxCustom::BuildItems()
{
    ForgetItems();
    if (mWindow == nullptr)
        return;
    const int count = ValueCount();
    for (int index = 0; index < count; ++index)
    {
        DeclarativeUI::SmartComponent* item = mWindow->FindChild(GetItemName(index), true);
        if (item != nullptr)
            item->AddListener(this);
        mItems.push_back(item);
    }
}

void ComboboxCustom::RefreshItems()
{
    if (mWindow != nullptr && !mCustomText.empty())
        mWindow->SetText(mCustomText);
    const int current = GetParamIdxDisplayed();
    const std::vector<std::string>& texts = GetParameterController(-1).GetTextArray();
    for (std::size_t index = 0; index < mItems.size(); ++index)
    {
        DeclarativeUI::SmartComponent* item = mItems[index];
        if (item == nullptr)
            continue;
        SetToggled(*item, static_cast<int>(index) == current);
        item->setEnabled(index >= mDisabled.size() || !mDisabled[index]);
        item->setVisible(index >= mParamToDisplay.size() || mParamToDisplay[index] != -1);
        if (mSetItemText && index < texts.size())
            item->SetText(texts[index]);
    }
    if (current != -1 && static_cast<std::size_t>(current) < mItems.size() &&
        mItems[static_cast<std::size_t>(current)])
        SetToggled(*mItems[static_cast<std::size_t>(current)], true);
}

void ComboboxCustom::OpenCustomComp()
{
    mOpen = true;
    if (mItems.size() != static_cast<std::size_t>(ValueCount()))
        BuildItems();
    RefreshItems();
    if (mWindow == nullptr || mWindowHandler == nullptr)
        return;
    mWindowHandler->mReferencePosition = mReferencePosition;
    mWindow->Show();
    // The window follows the box when it is laid out; place it now as well.
    mWindowHandler->mReferencePosition.ApplyOnLayout(*mWindow);
    mWindow->toFront(false);
}

void ComboboxCustom::CloseCustomComp()
{
    if (mWindow != nullptr)
        mWindow->Hide();
}

void ComboboxCustom::mouseDown(const juce::MouseEvent& event)
{
    DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    if (controller.HandleMouseDown(event.mods.isRightButtonDown(), false))
        return;
    const bool reacts = ReactsToMouse();
    if (reacts && controller.IsValid() && !controller.GetTextArray().empty())
    {
        const juce::Component::SafePointer<juce::Component> alive(this);
        SmartComponent::mouseDown(event);
        if (alive != nullptr)
            OpenCustomComp();
        return;
    }
    QUENMAR_LOG(
        kParametersCategory, LogLevel::Error, ::Quenmar::MakeNamedValue("isMouseEnabled()", reacts ? 1 : 0),
        ::Quenmar::MakeNamedValue("GetParameterController().IsValid()", controller.IsValid() ? 1 : 0));
}

int ComboboxCustom::ItemIndexOf(const DeclarativeUI::SmartComponent* component) const
{
    const auto found = std::find(mItems.begin(), mItems.end(), component);
    return found == mItems.end() ? -1 : static_cast<int>(found - mItems.begin());
}

void ComboboxCustom::SelectItem(int index, bool close)
{
    const juce::Component::SafePointer<juce::Component> alive(this);
    SwitchToIdx(index);
    if (alive == nullptr)
        return;
    if (close)
    {
        CloseCustomComp();
        mOpen = false;
    }
    else
        RefreshItems();
    Emit(mClickOnItem, "ClickOnItem", index);
}

void ComboboxCustom::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                             const juce::MouseEvent&)
{
    if (!mOpen || component == nullptr)
        return;
    if (component == mCloseButton || (mCloseOnClick && component == mWindow))
    {
        CloseCustomComp();
        mOpen = false;
        return;
    }
    const int index = ItemIndexOf(component);
    if (index >= 0)
        SelectItem(index, !mCloseOnDoubleClick);
}

void ComboboxCustom::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                                   const juce::MouseEvent&)
{
    if (!mOpen || !mCloseOnDoubleClick)
        return;
    const int index = ItemIndexOf(component);
    if (index >= 0)
        SelectItem(index, true);
}

bool ComboboxCustom::canSmartComponentChangeVisibility(DeclarativeUI::SmartComponent* component, bool visible)
{
    if (mOpen && component == mWindow && !visible)
        mOpen = false;
    return true;
}

void ComboboxCustom::onSmartComponentDeleted(DeclarativeUI::SmartComponent*)
{
    mWindow = nullptr;
    mWindowHandler = nullptr;
    mCloseButton = nullptr;
    mItems.clear();
}

void ComboboxCustom::UpdateViewFromModel(int paramId)
{
    Combobox::UpdateViewFromModel(paramId);
    if (!mItems.empty() && mWindow != nullptr && mWindow->isVisible())
        RefreshItems();
}

void ComboboxCustom::UpdateAfterChildrenLoading()
{
    BuildItems();
    if (mItemHeight > 0 && getHeight() > 0)
        mItemHeightRatio = static_cast<float>(mItemHeight) / static_cast<float>(getHeight());
    ComboboxView::UpdateAfterChildrenLoading();
    UpdateViewFromModel(-1);
    if (mWindow != nullptr)
        mReferencePosition.InitRefPosition(*mWindow);
}

void ComboboxCustom::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (!mOpen || mWindow == nullptr || !mReferencePosition.mChangeComponentPosition)
        return;
    juce::Component* parent = mWindow->getParentComponent();
    if (parent == nullptr)
        return;
    mWindow->setBounds(static_cast<int>(static_cast<float>(parent->getWidth()) * mReferencePosition.mX),
                       static_cast<int>(static_cast<float>(parent->getHeight()) * mReferencePosition.mY),
                       mWindow->getWidth(), mWindow->getHeight());
}

} // namespace Quenmar::JuceQuenmarLib
