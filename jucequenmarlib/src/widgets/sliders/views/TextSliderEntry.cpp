#include <algorithm>
#include <cmath>
#include <string>

#include "stlutils/NumberText.h"
#include "widgets/sliders/views/TextSlider.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kEscapeKey = 0x1b;
constexpr int kReturnKey = 0x0d;

bool IsNumberCharacter(juce::juce_wchar character)
{
    return character != 0 && juce::String(TextSlider::kNumberCharacters).containsChar(character);
}

/// The name stripped of every character that cannot be part of a number.
bool IsNumberName(const std::string& name)
{
    return juce::String(name).retainCharacters(TextSlider::kNumberCharacters).toStdString() == name;
}

double NameNumber(const std::string& name)
{
    return juce::String(name).getDoubleValue();
}

} // namespace

// ---- Mouse, filtered to the slider's own events -----------------------------------------------------------

void TextSlider::mouseMove(const juce::MouseEvent& event)
{
    if (IsOwnEvent(event))
        ISlider::mouseMove(event);
}

void TextSlider::mouseEnter(const juce::MouseEvent& event)
{
    if (IsOwnEvent(event))
        ISlider::mouseEnter(event);
}

void TextSlider::mouseExit(const juce::MouseEvent& event)
{
    if (IsOwnEvent(event))
        ISlider::mouseExit(event);
}

void TextSlider::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (IsOwnEvent(event))
        ISlider::mouseDoubleClick(event);
}

void TextSlider::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (IsOwnEvent(event))
        ISlider::mouseWheelMove(event, wheel);
}

void TextSlider::mouseDrag(const juce::MouseEvent& event)
{
    if (IsOwnEvent(event))
        ISlider::mouseDrag(event);
}

void TextSlider::mouseDown(const juce::MouseEvent& event)
{
    if (!IsOwnEvent(event))
    {
        if (mKbdEditable && event.eventComponent != mTextEditor.get())
            SetEditing(false);
        return;
    }
    mPressInText = GetTextPart().GetBounds().contains(event.position);
    ISlider::mouseDown(event);
    // Posted: the desktop must not gain a listener while it dispatches this
    // very event. The slider may be gone by the time the call runs.
    juce::Component::SafePointer<TextSlider> self(this);
    juce::MessageManager::callAsync(
        [self]
        {
            if (self != nullptr)
                juce::Desktop::getInstance().addGlobalMouseListener(self.getComponent());
        });
}

void TextSlider::mouseUp(const juce::MouseEvent& event)
{
    if (!IsOwnEvent(event))
        return;
    const bool longClick = event.getLengthOfMousePress() > kLongClickMs;
    if (mShowTextEditorOnClick && mKbdEditable && !event.mouseWasDraggedSinceMouseDown() && longClick)
        OnEditorTextChanged();
    ISlider::mouseUp(event);
}

bool TextSlider::HandleMouseEvent(int kind, const juce::MouseEvent& /*event*/, int& /*paramId*/)
{
    if (kind != SliderMouseKind::kPress || !mKbdEditable)
        return false;
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (mHasFocus && (focused == this || isParentOf(focused)))
        return false;
    mTextEditor->clear();
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    mHasFocus = true;
    repaint();
    return false;
}

// ---- Keyboard and focus
// --------------------------------------------------------------------------------------

bool TextSlider::keyPressed(const juce::KeyPress& key)
{
    if (mKbdEditable && mHasFocus && !mEditing)
    {
        const bool plainReturn = key.getKeyCode() == kReturnKey && !key.getModifiers().isAnyModifierKeyDown();
        if (IsNumberCharacter(key.getTextCharacter()) || key.getKeyCode() == kEscapeKey || plainReturn)
            return mTextEditor->keyPressed(key);
        SetEditing(false);
    }
    return SmartComponent::keyPressed(key);
}

void TextSlider::focusGained(juce::Component::FocusChangeType cause)
{
    mHasFocus = true;
    SmartComponent::focusGained(cause);
}

void TextSlider::focusLost(juce::Component::FocusChangeType cause)
{
    mHasFocus = false;
    SmartComponent::focusLost(cause);
}

// ---- Editor
// ------------------------------------------------------------------------------------------------------

void TextSlider::textEditorTextChanged(juce::TextEditor&)
{
    OnEditorTextChanged();
}

void TextSlider::textEditorReturnKeyPressed(juce::TextEditor&)
{
    OnEditorReturnKey();
}

void TextSlider::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    SetEditing(false);
}

void TextSlider::textEditorFocusLost(juce::TextEditor&)
{
    SetEditing(false);
}

void TextSlider::OnEditorTextChanged()
{
    if (!mHasFocus || mEditing)
        return;
    mTextEditor->setBounds(GetTextPart().GetBounds().getSmallestIntegerContainer());
    const juce::Font font = GetTextPart().GetScaledFont();
    mTextEditor->applyFontToAllText(
        font.withHeight(std::min(static_cast<float>(mTextEditor->getHeight() + 2), font.getHeight())));
    SetEditing(true);
}

void TextSlider::SetEditing(bool show)
{
    mEditing = show;
    SetTextDisplay(!show);
    mTextEditor->setWantsKeyboardFocus(show);
    mTextEditor->setVisible(show);
    mTextEditor->setInterceptsMouseClicks(show, show);
    mTextEditor->setCaretVisible(show);
    if (show)
        mTextEditor->grabKeyboardFocus();
    else
    {
        mTextEditor->clear();
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
        mHasFocus = false;
    }
    repaint();
}

void TextSlider::AnalyseValueStrings()
{
    mValueListOrder = 0;
    const DeclarativeUI::IParameterController& controller = GetParameterController(GetMainParamId());
    const auto& names = controller.GetTextArray();
    if (!controller.IsDiscrete() || names.empty())
    {
        mValueListNumeric = false;
        return;
    }
    mValueListNumeric = IsNumberName(names.front());
    double previous = NameNumber(names.front());
    bool rising = true;
    bool falling = true;
    const auto count =
        std::min(static_cast<std::size_t>(std::max(controller.GetNbValues(), 0)), names.size());
    for (std::size_t index = 1; index < count && mValueListNumeric; ++index)
    {
        if (!IsNumberName(names[index]))
        {
            mValueListNumeric = false;
            break;
        }
        const double next = NameNumber(names[index]);
        rising = rising && previous < next;
        falling = falling && previous > next;
        previous = next;
    }
    mValueListOrder = rising ? 1 : (falling ? 2 : 0);
}

void TextSlider::OnEditorReturnKey()
{
    if (!mEditing)
        return;
    const auto typed = static_cast<float>(mTextEditor->getText().getDoubleValue());
    const DeclarativeUI::IParameterController& controller = GetParameterController(GetMainParamId());
    const auto& names = controller.GetTextArray();
    const int count = controller.GetNbValues();
    float value = 0.0f;
    auto indexValue = [count](std::size_t index)
    { return count - 1 == 0 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1); };
    if (controller.IsDiscrete() && !names.empty() && mValueListNumeric)
    {
        const std::size_t size = std::min(names.size(), static_cast<std::size_t>(std::max(count, 0)));
        std::size_t found = size;
        if (mValueListOrder == 1)
        {
            const auto at =
                std::partition_point(names.begin(), names.begin() + static_cast<long>(size),
                                     [typed](const std::string& name) { return NameNumber(name) < typed; });
            found = at == names.begin() + static_cast<long>(size)
                        ? size - 1
                        : static_cast<std::size_t>(at - names.begin());
        }
        else if (mValueListOrder == 2)
        {
            const auto at =
                std::partition_point(names.begin(), names.begin() + static_cast<long>(size),
                                     [typed](const std::string& name) { return NameNumber(name) > typed; });
            found = at == names.begin() + static_cast<long>(size)
                        ? size - 1
                        : static_cast<std::size_t>(at - names.begin());
        }
        else
        {
            for (std::size_t index = 0; index < size; ++index)
                if (static_cast<float>(NameNumber(names[index])) == typed)
                {
                    found = index;
                    break;
                }
            if (found == size)
                return;
        }
        value = indexValue(found);
    }
    else if (controller.IsDiscrete() && !names.empty())
        value = indexValue(static_cast<std::size_t>(std::max(static_cast<int>(std::trunc(typed)), 0)));
    else
        value = GetMappingInUse(GetMainParamId()).ValueToNormalized(typed);
    SetValueNormalized(value);
    SetEditing(false);
}

} // namespace Quenmar::JuceQuenmarLib
