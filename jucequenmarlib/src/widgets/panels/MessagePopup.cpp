#include "widgets/panels/MessagePopup.h"

#include <algorithm>
#include <utility>

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/TextDrawable.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
/// The share of the fixed height that the message keeps around its text.
constexpr float kMessageMargin = 0.15f;
constexpr const char* kOk = "Ok";
constexpr const char* kButtonSuffixes[IMessagePopup::kButtonCount] = {" Buttons 1", " Buttons 2",
                                                                      " Buttons 3"};

void SetVisibleIfAny(SmartComponent* component, bool visible)
{
    if (component != nullptr)
        component->setVisible(visible);
}
} // namespace

// ---- IMessagePopup -----------------------------------------------------------------------------

void IMessagePopup::InitComponents()
{
    SmartComponent& popup = GetPopupComponent();
    const std::string name = popup.getName().toStdString();
    const std::string kind = GetPopupKind();
    if (name.find(kind) == std::string::npos)
        QUENMAR_THROW("Popup title must have the format \"<some optional string> " + kind + "\"");
    auto find = [&](const char* suffix) { return popup.FindChild(name + suffix, true); };
    mTitle = find(" Title");
    mTitleIcon = find(" Title Icon");
    mMessage = find(" Message");
    mSeparator = find(" Separator");
    mCheckboxContainer = find(" Checkbox Container");
    if (mCheckboxContainer != nullptr)
    {
        mCheckbox = dynamic_cast<ButtonBase*>(find(" Checkbox"));
        mCheckboxText = find(" Checkbox Text");
    }
    for (int i = 0; i < kButtonCount; ++i)
        mButtons[static_cast<std::size_t>(i)].mButton = dynamic_cast<ButtonBase*>(find(kButtonSuffixes[i]));
    if (mTitle == nullptr || mMessage == nullptr)
        QUENMAR_THROW("Missing mandatory component in IMessagePopup");
    mFixedHeight = popup.getHeight() - mMessage->getHeight();
    if (auto* listener = dynamic_cast<DeclarativeUI::ISmartComponentListener*>(this))
        for (ButtonSlot& slot : mButtons)
            if (slot.mButton != nullptr)
                slot.mButton->AddListener(listener);
    SetType(kInfo);
}

void IMessagePopup::SetType(int type)
{
    const char* title = "Info";
    const char* icon = kInfoIcon;
    switch (type)
    {
    case kSave:
        title = "Save";
        icon = kSaveIcon;
        break;
    case kDelete:
        title = "Delete";
        icon = kDeleteIcon;
        break;
    case kError:
        title = "Error";
        break;
    case kWarning:
        title = "Warning";
        break;
    default:
        break;
    }
    if (mTitle != nullptr)
    {
        mTitle->SetText(title);
        if (mTitleIcon != nullptr)
            mTitleIcon->SetText(icon);
    }
    if (mMessage != nullptr)
    {
        mMessage->setVisible(false);
        mMessage->SetText("");
        SetMessageText("");
    }
    bool firstShown = false;
    for (std::size_t i = 0; i < mButtons.size(); ++i)
    {
        ButtonSlot& slot = mButtons[i];
        if (slot.mButton == nullptr)
            continue;
        slot.mButton->SetText(i == 0 ? kOk : "");
        slot.mCallback = [] { return true; };
        slot.mCloses = true;
        // Only the first existing button stays.
        slot.mButton->setVisible(!firstShown);
        firstShown = true;
    }
    mCheckboxEnabled = false;
    SetVisibleIfAny(mCheckboxContainer, false);
    if (mCheckboxText != nullptr)
        mCheckboxText->SetText("");
    mDontShowCallback = [] { return true; };
    mDontShowButtons.clear();
}

float IMessagePopup::MeasureTextHeight(const std::string& text) const
{
    if (mMessage == nullptr || text.empty())
        return 0.0f;
    const TextDrawable& part = mMessage->GetTextPart();
    const juce::Justification justification(part.GetJustification());
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(part.GetScaledFont(), juce::String::fromUTF8(text.c_str()), 0.0f, 0.0f,
                            static_cast<float>(mMessage->getWidth()), justification);
    return glyphs.getBoundingBox(0, -1, true).getHeight();
}

void IMessagePopup::SetMessage(const std::string& text)
{
    if (mMessage != nullptr)
    {
        mMessage->setVisible(!text.empty());
        mMessage->SetText(text);
    }
    SetMessageText(text);
}

void IMessagePopup::SetMessageText(const std::string& text)
{
    if (!mAutoResize || mMessage == nullptr)
        return;
    SmartComponent& popup = GetPopupComponent();
    mInLayout = true;
    const int messageHeight =
        static_cast<int>(MeasureTextHeight(text) + kMessageMargin * static_cast<float>(mFixedHeight));
    mMessage->setSize(mMessage->getWidth(), messageHeight);
    const int oldHeight = popup.getHeight();
    // The buttons and the parts below the message keep their distance from the bottom.
    std::vector<std::pair<SmartComponent*, int>> below;
    for (const ButtonSlot& slot : mButtons)
        if (slot.mButton != nullptr)
            below.emplace_back(slot.mButton, oldHeight - slot.mButton->getY());
    for (SmartComponent* part : mPartsBelowMessage)
        if (part != nullptr)
            below.emplace_back(part, oldHeight - part->getY());
    const int newHeight = messageHeight + mFixedHeight;
    popup.setSize(popup.getWidth(), newHeight);
    if (auto* parent = dynamic_cast<SmartComponent*>(popup.getParentComponent()))
        parent->StoreChildLayout(&popup, popup.getX(), popup.getY(), popup.getWidth(), newHeight);
    popup.UpdateDrawableBounds();
    for (SmartComponent* part : {mTitle, mSeparator, mMessage})
        if (part != nullptr)
            popup.StoreChildLayout(part, part->getX(), part->getY(), part->getWidth(), part->getHeight());
    for (const auto& [part, distance] : below)
    {
        part->setTopLeftPosition(part->getX(), newHeight - distance);
        popup.StoreChildLayout(part, part->getX(), part->getY(), part->getWidth(), part->getHeight());
    }
    mInLayout = false;
    popup.repaint();
}

void IMessagePopup::AddPartBelowMessage(SmartComponent* part)
{
    if (std::find(mPartsBelowMessage.begin(), mPartsBelowMessage.end(), part) == mPartsBelowMessage.end())
        mPartsBelowMessage.push_back(part);
}

void IMessagePopup::OnButtonClicked(SmartComponent* component)
{
    int index = kButtonCount;
    for (int i = 0; i < kButtonCount; ++i)
        if (component != nullptr && mButtons[static_cast<std::size_t>(i)].mButton == component)
            index = i;
    bool close = false;
    if (index < kButtonCount)
    {
        ButtonSlot& slot = mButtons[static_cast<std::size_t>(index)];
        const bool result = slot.mCallback ? slot.mCallback() : true;
        close = slot.mCloses && result;
    }
    if (mCheckboxEnabled && mCheckbox != nullptr && mCheckbox->GetToggleState() &&
        std::find(mDontShowButtons.begin(), mDontShowButtons.end(), index) != mDontShowButtons.end() &&
        mDontShowCallback)
        mDontShowCallback();
    if (close)
        GetPopupComponent().Hide();
}

// ---- MessagePopup ------------------------------------------------------------------------------

MessagePopup::MessagePopup(const std::string& name)
    : ATopLevelComponent(name, kDarkeningParent | kCenterOnOpening)
{
    SetResizeMode(kResizeUsingScale);
}

std::unique_ptr<MessagePopup> MessagePopup::Create(const Node& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    auto popup = std::make_unique<MessagePopup>(name);
    popup->ReadAttributes(node, name, shared);
    return popup;
}

void MessagePopup::ReadCustomAttributes(const Node* node, const Node* style,
                                        const DeclarativeUI::SShared& shared)
{
    ATopLevelComponent::ReadCustomAttributes(node, style, shared);
    if (XMLUtils::FindAttribute("auto-resize", node, style) != nullptr)
        SetAutoResize(
            XMLUtils::GetBoolAttribute("auto-resize", node, style, true, shared.GetDoubleConstants()));
}

void MessagePopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mDetails = dynamic_cast<TextBox*>(FindChild(getName().toStdString() + kDetailsSuffix, true));
    InitComponents();
}

void MessagePopup::SetType(int type)
{
    IMessagePopup::SetType(type);
    if (mDetails != nullptr)
    {
        mDetails->setVisible(false);
        mDetails->SetTextBoxText("");
    }
}

void MessagePopup::LayoutChildren()
{
    if (IsInLayout())
        return;
    ATopLevelComponent::LayoutChildren();
    SetFixedHeight(getHeight() - (GetMessagePart() != nullptr ? GetMessagePart()->getHeight() : 0));
}

void MessagePopup::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    if (component == &GetTransparentPanel())
    {
        ATopLevelComponent::onSmartComponentClicked(component, event);
        return;
    }
    OnButtonClicked(component);
}

void MessagePopup::ShowMessagePopup(const std::string& title, const std::string& message)
{
    SetType(kInfo);
    if (SmartComponent* titlePart = GetTitlePart())
        titlePart->SetText(title);
    SetMessage(message);
    ArmClosingButton(GetButtonSlot(0), kOk, [] { return true; });
    Show();
}

} // namespace Quenmar::JuceQuenmarLib
