#include "widgets/panels/QuenmarDialog.h"

#include <algorithm>
#include <cstdlib>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/ValidateConfigName.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr int kTitleInset = 6;
constexpr int kCustomButtonBand = 30;
constexpr int kErrorHeight = 30;
constexpr std::uint32_t kErrorColour = 0xFFFF0000;
constexpr std::uint32_t kDarkening = 0x80000000;
constexpr std::uint32_t kNoDarkening = 0x00FFFFFF;
constexpr int kOkCancelWidth = 600;
constexpr int kOkCancelHeight = 130;
constexpr int kOkCancelMessageHeight = 50;
constexpr int kOkCancelRowIndent = 20;
constexpr int kOkCancelEditorHeight = 25;
constexpr int kOkCancelEditorLength = 32;

int IntAttribute(const rapidxml::xml_node<>& node, const char* name, int fallback)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    return attribute == nullptr ? fallback
                                : std::atoi(std::string(attribute->value(), attribute->value_size()).c_str());
}
} // namespace

// ---- TempDialog ----------------------------------------------------------------------------------

QuenmarDialog::TempDialog::TempDialog(QuenmarDialog& dialog, juce::Colour background)
    : juce::DialogWindow("", background, true, true, 1.0f), mDialog(dialog)
{
    setTitleBarButtonsRequired(juce::DocumentWindow::closeButton, false);
}

void QuenmarDialog::TempDialog::closeButtonPressed()
{
    mDialog.Hide();
}

void QuenmarDialog::TempDialog::paint(juce::Graphics& g)
{
    juce::ResizableWindow::paint(g);
    const juce::Rectangle<int> bar = getTitleBarArea();
    g.reduceClipRegion(bar);
    g.setOrigin(bar.getPosition());
    getLookAndFeel().drawDocumentWindowTitleBar(*this, g, bar.getWidth(), bar.getHeight(), kTitleInset,
                                                std::max(1, bar.getWidth() - 2 * kTitleInset), nullptr, true);
}

// ---- QuenmarDialog -------------------------------------------------------------------------------

QuenmarDialog::QuenmarDialog(const std::string& name, int width, int height, juce::Component* centreAround,
                             bool alwaysOnTop)
    : SmartComponent(name), mTitle(name), mBaseWidth(width), mExtraHeight(height),
      mCentreAround(centreAround), mTransparentPanel(name + "_TransparentPanel"), mAlwaysOnTop(alwaysOnTop)
{
    setBounds(getX(), getY(), width, height);
    addAndMakeVisible(mDescription);
    mTransparentPanel.setVisible(false);
    RegisterSignal<>(kClosePressed, &mClosePressed);
}

QuenmarDialog::~QuenmarDialog()
{
    mClosing = true;
    if (mWindow != nullptr)
    {
        mWindow->removeComponentListener(this);
        mWindow->clearContentComponent();
        mWindow.reset();
    }
    if (juce::Component* owner = mTransparentPanel.getParentComponent())
        owner->removeChildComponent(&mTransparentPanel);
    for (auto& entry : mTextEditors)
        entry.mEditor->removeListener(this);
    for (auto& entry : mToggles)
        entry.mButton->removeListener(this);
    for (auto& entry : mButtons)
        entry.mButton->removeListener(this);
    for (auto& box : mComboBoxes)
        box->removeListener(this);
}

std::unique_ptr<QuenmarDialog> QuenmarDialog::Create(const Node& node, const std::string& name,
                                                     DeclarativeUI::SShared& shared,
                                                     juce::Component* centreAround)
{
    const std::string title = XMLUtils::GetRequiredAttribute(shared, "window-title", &node, nullptr, name);
    auto dialog = std::make_unique<QuenmarDialog>(name, 0, 0, centreAround, true);
    dialog->mTitle = title;
    dialog->mRowIndent = IntAttribute(node, "padding-w", kDefaultRowIndent);
    dialog->mComponentHeight = IntAttribute(node, "comp-h", -1);
    dialog->mEditLength = IntAttribute(node, "edit-length", kDefaultEditLength);
    const auto& numbers = shared.GetDoubleConstants();
    if (XMLUtils::FindAttribute("darkening-parent", &node, nullptr) != nullptr)
    {
        const bool darken = XMLUtils::GetBoolAttribute("darkening-parent", &node, nullptr, false, numbers);
        dialog->mTransparentPanel.SetBackgroundColour(juce::Colour(darken ? kDarkening : kNoDarkening));
    }
    dialog->mModal = XMLUtils::GetBoolAttribute("modal", &node, nullptr, true, numbers);
    return dialog;
}

void QuenmarDialog::SetMessage(const std::string& text, int height)
{
    mDescription.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
    const int h = height == -1 ? getHeight() - kButtonBand - kVerticalGap : height;
    if (text.empty())
        mDescription.setBounds(mDescription.getX(), mDescription.getY(), 0, 0);
    else
        mDescription.setBounds(kLeftMargin, kVerticalGap, getWidth() - 2 * kLeftMargin, h);
    LayoutChildren();
}

void QuenmarDialog::SetErrorMessage(const std::string& text, bool /*okEnabled*/)
{
    QuenmarDialog::SetMessage(text, kErrorHeight);
    mDescription.setFont(mDescription.getFont().boldened());
    mDescription.setColour(juce::Label::textColourId, juce::Colour(kErrorColour));
    mDescription.setVisible(true);
}

void QuenmarDialog::AddButton(const std::string& text, Callback callback)
{
    ButtonEntry entry{std::make_unique<juce::TextButton>(juce::String::fromUTF8(text.c_str())),
                      std::move(callback)};
    entry.mButton->addListener(this);
    addAndMakeVisible(entry.mButton.get());
    mButtons.push_back(std::move(entry));
    LayoutChildren();
}

void QuenmarDialog::AddTextEditor(const std::string& name, const std::string& label, const std::string& text,
                                  int height, int maxLength, Callback callback)
{
    auto editor = std::make_unique<juce::TextEditor>(juce::String::fromUTF8(name.c_str()));
    editor->setWantsKeyboardFocus(true);
    mEditLength = maxLength;
    editor->setInputRestrictions(maxLength);
    // The text shown first is replaced by what the user types, not extended.
    editor->setSelectAllWhenFocused(true);
    editor->addListener(this);
    editor->setText(juce::String::fromUTF8(text.c_str()), true);
    editor->setBounds(editor->getX(), editor->getY(), getWidth() - 2 * mRowIndent, height);
    addAndMakeVisible(editor.get());
    auto caption = std::make_unique<juce::Label>(juce::String::fromUTF8(label.c_str()),
                                                 juce::String::fromUTF8(label.c_str()));
    caption->attachToComponent(editor.get(), true);
    addAndMakeVisible(caption.get());
    mOwnedLabels.push_back(std::move(caption));
    mRows.push_back(editor.get());
    mTextEditors.push_back({std::move(editor), std::move(callback)});
    mSkipValidation.push_back(false);
    LayoutChildren();
}

void QuenmarDialog::AddToggle(const std::string& name, const std::string& text, Callback callback)
{
    auto toggle = std::make_unique<juce::ToggleButton>(juce::String::fromUTF8(text.c_str()));
    toggle->setName(juce::String::fromUTF8(name.c_str()));
    toggle->setSize(getWidth() - 2 * mRowIndent, kOkCancelEditorHeight);
    toggle->addListener(this);
    addAndMakeVisible(toggle.get());
    mRows.push_back(toggle.get());
    mToggles.push_back({std::move(toggle), std::move(callback)});
    LayoutChildren();
}

void QuenmarDialog::AddComboBox(const std::string& name, const juce::StringArray& items, int selectedId)
{
    auto box = std::make_unique<juce::ComboBox>(juce::String::fromUTF8(name.c_str()));
    box->addItemList(items, 1);
    box->setSelectedId(selectedId, juce::dontSendNotification);
    box->setSize(getWidth() - 2 * mRowIndent, kOkCancelEditorHeight);
    box->addListener(this);
    addAndMakeVisible(box.get());
    mRows.push_back(box.get());
    mComboBoxes.push_back(std::move(box));
    LayoutChildren();
}

void QuenmarDialog::SetCustomComponent(std::unique_ptr<juce::Component> component,
                                       std::function<void()> afterOk)
{
    if (mCustomComponent != nullptr)
        removeChildComponent(mCustomComponent.get());
    mCustomComponent = std::move(component);
    mAfterOk = std::move(afterOk);
    if (mCustomComponent != nullptr)
        addAndMakeVisible(mCustomComponent.get());
    LayoutChildren();
}

void QuenmarDialog::SetSkipValidation(std::size_t editorIndex, bool skip)
{
    if (editorIndex < mSkipValidation.size())
        mSkipValidation[editorIndex] = skip;
}

void QuenmarDialog::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mCustomComponent != nullptr)
        setBounds(getX(), getY(), mBaseWidth, mCustomComponent->getHeight() + mExtraHeight);
    const int n = static_cast<int>(mButtons.size());
    const int w = getWidth();
    const int h = getHeight();
    if (n > 0)
    {
        const int f = w < (kButtonGap + kButtonWidth) * n ? w / n - kButtonGap : kButtonWidth;
        for (int i = 0; i < n; ++i)
            mButtons[static_cast<std::size_t>(i)].mButton->setBounds(w - (f + kButtonGap) * (n - i),
                                                                     h + kVerticalGap - kButtonBand, f,
                                                                     kButtonBand - 2 * kVerticalGap);
    }
    int y = kVerticalGap + mDescription.getY() + mDescription.getHeight();
    for (juce::Component* row : mRows)
    {
        row->setBounds(mRowIndent, y, w - 2 * mRowIndent, row->getHeight());
        y += row->getHeight() + kVerticalGap;
    }
    if (mCustomComponent != nullptr)
        mCustomComponent->setBounds(kLeftMargin, y, mCustomComponent->getWidth(),
                                    mCustomComponent->getHeight());
    // Inside its own window the window places it; in the editor it centres itself.
    if (juce::Component* parent = getParentComponent(); parent != nullptr && parent != mWindow.get())
        setCentrePosition(juce::roundToInt(parent->getWidth() * 0.5),
                          juce::roundToInt(parent->getHeight() * 0.5));
}

void QuenmarDialog::childBoundsChanged(juce::Component* child)
{
    SmartComponent::childBoundsChanged(child);
    if (child != nullptr && child == mCustomComponent.get())
        setSize(getWidth(), child->getHeight() + (mButtons.empty() ? 0 : kCustomButtonBand));
}

void QuenmarDialog::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (mCustomComponent != nullptr)
        mCustomComponent->setVisible(isVisible());
    repaint();
}

void QuenmarDialog::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mOwner = dynamic_cast<SmartComponent*>(getParentComponent());
    if (mOwner == nullptr)
        QUENMAR_THROW("The parent component of toplevel " + getName().toStdString() +
                      " should be a smartcomponent");
    mOwner->addChildComponent(mTransparentPanel);
}

void QuenmarDialog::OpenWindow(juce::Colour background)
{
    if (mOwner != nullptr)
    {
        mTransparentPanel.setBounds(mTransparentPanel.getX(), mTransparentPanel.getY(), mOwner->getWidth(),
                                    mOwner->getHeight());
        mTransparentPanel.setVisible(true);
        mTransparentPanel.toFront(false);
    }
    CloseWindow();
    mWindow = std::make_unique<TempDialog>(*this, background);
    mWindow->addComponentListener(this);
    mWindow->setContentNonOwned(this, true);
    mWindow->setName(juce::String::fromUTF8(mTitle.c_str()));
    mWindow->centreAroundComponent(mCentreAround.getComponent(), mWindow->getWidth(), mWindow->getHeight());
    if (!mWindow->isOnDesktop())
        mWindow->addToDesktop();
}

void QuenmarDialog::OpenTempDialog(ResultCallback onClose)
{
    OpenWindow(juce::Colour(kModalBackground));
    if (mAlwaysOnTop)
        mWindow->setAlwaysOnTop(true);
    mOnClose = std::move(onClose);
    mWindow->setVisible(true);
    // No nested loop: the result comes back through the modal state's callback.
    const juce::Component::SafePointer<QuenmarDialog> self(this);
    mWindow->enterModalState(true,
                             juce::ModalCallbackFunction::create(
                                 [self](int result)
                                 {
                                     if (self == nullptr)
                                         return;
                                     self->CollectValues();
                                     self->CloseWindow();
                                     if (ResultCallback done = std::move(self->mOnClose))
                                         done(result);
                                 }),
                             false);
    if (!mButtons.empty())
        grabKeyboardFocus();
}

void QuenmarDialog::OpenNonModalTempDialog()
{
    OpenWindow(AColour::GetInstance().GetColour("window-bg"));
    mWindow->setVisible(true);
    mWindow->toFront(true);
    mWindow->setAlwaysOnTop(true);
    if (!mButtons.empty())
        grabKeyboardFocus();
}

void QuenmarDialog::CloseWindow()
{
    if (mWindow == nullptr)
        return;
    mWindow->removeComponentListener(this);
    mWindow->removeFromDesktop();
    mWindow->clearContentComponent();
    mTransparentPanel.setVisible(false);
    setVisible(false);
    mWindow.reset();
}

void QuenmarDialog::Show()
{
    if (mModal)
        OpenTempDialog();
    else
        OpenNonModalTempDialog();
}

void QuenmarDialog::Hide()
{
    const juce::Component::SafePointer<QuenmarDialog> self(this);
    GuardCallback(kClosePressed, [this] { mClosePressed(); });
    if (self == nullptr)
        return;
    setVisible(false);
    if (mWindow == nullptr)
        return;
    if (mModal)
        mWindow->exitModalState(-1);
    else
        mWindow->setVisible(false);
}

void QuenmarDialog::CollectValues()
{
    for (const auto& toggle : mToggles)
        mValues[toggle.mButton->getName().toStdString()] = toggle.mButton->getToggleState() ? "1" : "0";
    for (const auto& box : mComboBoxes)
        mValues[box->getName().toStdString()] = box->getText().toStdString();
    for (const auto& entry : mTextEditors)
        mValues[entry.mEditor->getName().toStdString()] = entry.mEditor->getText().toStdString();
}

std::string QuenmarDialog::GetAttributeValue(const std::string& name) const
{
    const auto found = mValues.find(name);
    if (found != mValues.end())
        return found->second;
    QUENMAR_LOG("gui", LogLevel::Error, "Attribute ", name, " not found for dialog ",
                getName().toStdString());
    return {};
}

void QuenmarDialog::HandleRowButton(std::size_t index)
{
    ButtonEntry& entry = mButtons[index];
    const bool agrees = entry.mCallback ? entry.mCallback(this) : true;
    // A modeless window has no modal state to end: its buttons never close it.
    if (agrees && mWindow != nullptr && mWindow->isCurrentlyModal(false))
        mWindow->exitModalState(static_cast<int>(index));
}

void QuenmarDialog::buttonClicked(juce::Button* button)
{
    for (auto& toggle : mToggles)
        if (toggle.mButton.get() == button)
        {
            if (toggle.mCallback)
                toggle.mCallback(this);
            return;
        }
    for (std::size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].mButton.get() == button)
        {
            HandleRowButton(i);
            return;
        }
}

void QuenmarDialog::comboBoxChanged(juce::ComboBox* /*box*/) {}

void QuenmarDialog::OnEditorEvent(juce::TextEditor& editor, int /*kind*/)
{
    for (auto& entry : mTextEditors)
        if (entry.mEditor.get() == &editor && entry.mCallback)
            entry.mCallback(this);
}

void QuenmarDialog::componentVisibilityChanged(juce::Component& component)
{
    if (mModal || mClosing || mWindow == nullptr || &component != mWindow.get() || mWindow->isVisible())
        return;
    CollectValues();
    // Torn down later from the queue, never inside the window's own callback.
    postMessage(new CloseNonModalMessage());
}

void QuenmarDialog::handleMessage(const juce::Message& message)
{
    if (dynamic_cast<const CloseNonModalMessage*>(&message) != nullptr)
        CloseWindow();
}

// ---- OkCancelDialog ------------------------------------------------------------------------------

OkCancelDialog::OkCancelDialog(const std::string& name, const std::string& message, Callback onOk,
                               const std::string& okText, const std::string& cancelText, Callback onDontShow,
                               const std::string& dontShowText)
    : QuenmarDialog(name, kOkCancelWidth, kOkCancelHeight, nullptr, true)
{
    OkCancelDialog::SetMessage(message, -1);
    AddButton(dontShowText.empty() ? "Don't show this again" : dontShowText, std::move(onDontShow));
    AddButton(cancelText.empty() ? "Cancel" : cancelText, [](QuenmarDialog*) { return true; });
    AddButton(okText.empty() ? "Ok" : okText, std::move(onOk));
    GetButton(kDontShowButton).setVisible(false);
}

std::unique_ptr<OkCancelDialog> OkCancelDialog::Create(const Node& node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const std::string title = XMLUtils::GetRequiredAttribute(shared, "window-title", &node, nullptr, name);
    const std::string label = XMLUtils::GetStringAttribute("label", &node, nullptr, "");
    auto yes = [](QuenmarDialog*) { return true; };
    auto dialog = std::make_unique<OkCancelDialog>(name, label, yes, "", "", yes, "");
    dialog->SetTitle(title);
    return dialog;
}

void OkCancelDialog::SetMessage(const std::string& text, int /*height*/)
{
    GetDescription().setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
    GetDescription().setBounds(kLeftMargin, kVerticalGap, getWidth() - 2 * kLeftMargin,
                               kOkCancelMessageHeight);
    mRowIndent = kOkCancelRowIndent;
    LayoutChildren();
}

void OkCancelDialog::SetErrorMessage(const std::string& text, bool okEnabled)
{
    GetButton(kOkButton).setEnabled(okEnabled);
    QuenmarDialog::SetErrorMessage(text, okEnabled);
}

void OkCancelDialog::AddTextEditor(const std::string& name, const std::string& label, const std::string& text)
{
    QuenmarDialog::AddTextEditor(name, label, text, kOkCancelEditorHeight, kOkCancelEditorLength,
                                 [](QuenmarDialog*) { return true; });
}

bool OkCancelDialog::Validate(const std::string& text)
{
    std::string error;
    if (ValidateConfigName(text, mEditLength, error))
        return true;
    SetErrorMessage(error, false);
    return false;
}

void OkCancelDialog::OnEditorEvent(juce::TextEditor& editor, int kind)
{
    const bool hasText = editor.getText().isNotEmpty();
    if (kind == kTextChanged)
    {
        if (hasText)
            GetButton(kOkButton).setEnabled(true);
    }
    else if (kind == kReturn)
    {
        if (hasText)
        {
            GetButton(kOkButton).setEnabled(true);
            GetButton(kOkButton).triggerClick();
        }
    }
    else if (kind == kEscape)
        GetButton(kCancelButton).triggerClick();
}

void OkCancelDialog::comboBoxChanged(juce::ComboBox* box)
{
    std::string error;
    if (box != nullptr && ValidateConfigName(box->getText().toStdString(), mEditLength, error))
        GetButton(kOkButton).setEnabled(true);
}

void OkCancelDialog::buttonClicked(juce::Button* button)
{
    if (button != &GetButton(kOkButton))
    {
        QuenmarDialog::buttonClicked(button);
        return;
    }
    CollectValues();
    bool valid = true;
    for (std::size_t i = 0; valid && i < mTextEditors.size(); ++i)
        if (!mSkipValidation[i])
            valid = Validate(mTextEditors[i].mEditor->getText().toStdString());
    for (std::size_t i = 0; valid && i < mComboBoxes.size(); ++i)
        valid = Validate(mComboBoxes[i]->getText().toStdString());
    if (valid)
        HandleRowButton(kOkButton);
    if (mCustomComponent != nullptr && mAfterOk)
        mAfterOk();
}

} // namespace Quenmar::JuceQuenmarLib
