#include "widgets/keyboards/SoftKeyboard.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/buttons/IButton.h"
#include "widgets/keyboards/KeyboardNotes.h"
#include "widgets/keyboards/SoftKeyboardWithImages.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr unsigned int kMaxKeys = static_cast<unsigned int>(INT_MAX);
constexpr int kMaxNote = 127;
} // namespace

SoftKeyboard::SoftKeyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds, int nbKeys)
    : SmartComponent(name), ISmartComponentListener(name),
      SmartViewOwner(static_cast<SmartComponent&>(*this)), IViewControlled(generator, paramIds, this),
      mNbKeys(nbKeys)
{
}

SoftKeyboard::~SoftKeyboard()
{
    for (IButton* key : mKeyButtons)
        key->RemoveListener(this);
}

std::unique_ptr<SmartComponent> SoftKeyboard::Create(const rapidxml::xml_node<>& node,
                                                     const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const unsigned int nbKeys = XMLUtils::GetRequiredAttributeWithMax<unsigned int>(
        "nb-keys", &node, style, shared.GetDoubleConstants(), name, kMaxKeys);
    const int handled = XMLUtils::GetAttributeWithMax<int>(
        "nb-keys-handled", &node, style, shared.GetDoubleConstants(), static_cast<int>(nbKeys), INT_MAX);
    std::vector<int> ids;
    if (binding.id != -1)
        for (int i = 0; i < handled; ++i)
            ids.push_back(binding.id + i);

    std::unique_ptr<SoftKeyboard> keyboard;
    if (node.first_attribute("white-pressed") != nullptr)
    {
        QUENMAR_LOG("gui", LogLevel::Warning,
                    "Using old XML description for <soft-keyboard/>, you might consider moving to the new "
                    "description with templates.");
        keyboard = std::make_unique<SoftKeyboardWithImages>(name, shared.GetParamControllerGenerator(), ids,
                                                            static_cast<int>(nbKeys));
    }
    else
    {
        keyboard = std::make_unique<SoftKeyboard>(name, shared.GetParamControllerGenerator(), ids,
                                                  static_cast<int>(nbKeys));
    }
    keyboard->ReadExtraAttributes(node, shared);
    return keyboard;
}

void SoftKeyboard::ReadExtraAttributes(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    const std::string name = getName().toStdString();
    mFirstMidiNote = static_cast<int>(XMLUtils::GetRequiredAttributeWithMax<unsigned int>(
        "first-midi-note", &node, style, constants, name, static_cast<unsigned int>(kMaxNote)));
    mFirstActiveMidiNote = XMLUtils::GetAttributeWithMax<int>("first-active-midi-note", &node, style,
                                                              constants, mFirstMidiNote, kMaxNote);
    mStartNoteOffset = XMLUtils::GetAttributeWithMax<int>("start-note-offset", &node, style, constants,
                                                          mStartNoteOffset, INT_MAX);
    mStretch = XMLUtils::GetPlainBoolAttribute("stretch", &node, style, mStretch);
}

bool SoftKeyboard::CreateSlot(const std::string& name)
{
    if (name == "SetStartNoteOffset")
    {
        RegisterSlot<int>(name, std::function<void(int)>([this](int offset) { SetStartNoteOffset(offset); }));
        return true;
    }
    return CreateStandardSlot(name);
}

// ---- Keys ---------------------------------------------------------------------------------------

void SoftKeyboard::FindTemplates()
{
    const std::string name = getName().toStdString();
    auto find = [&](const std::string& childName) -> IButton*
    {
        SmartComponent* child = FindChild(childName, false);
        if (child == nullptr)
            QUENMAR_THROW("[SmartComponent] Mandatory child " + childName + " not found");
        auto* button = dynamic_cast<IButton*>(child);
        if (button == nullptr)
            QUENMAR_THROW("[SmartComponent] Mandatory child " + childName +
                          " was found but didn't have the expected type");
        return button;
    };
    if (mWhiteTemplate == nullptr)
        mWhiteTemplate = find(name + kWhiteTemplateSuffix);
    if (mBlackTemplate == nullptr)
        mBlackTemplate = find(name + kBlackTemplateSuffix);
}

void SoftKeyboard::UpdateAfterChildrenLoading()
{
    FindTemplates();
    BuildKeys();
}

void SoftKeyboard::BuildKeys()
{
    for (IButton* key : mKeyButtons)
        key->RemoveListener(this);
    mKeyButtons.clear();
    mKeys.clear();
    mPressedKeys.clear();
    if (mKeysContainer != nullptr)
        DeleteSmartChild(mKeysContainer);

    const std::string name = getName().toStdString();
    auto container = std::make_unique<SmartComponent>(name + "_KeysContainer");
    container->setBounds(0, 0, getWidth(), getHeight());
    container->setVisible(true);
    mKeysContainer = AddSmartChild(std::move(container));
    addAndMakeVisible(mKeysContainer);
    mBuildBounds = mKeysContainer->getBounds();

    const int whiteCount = CountWhiteKeys();

    const int whiteWidth = mWhiteTemplate->getWidth();
    const int blackWidth = mBlackTemplate->getWidth();
    const float gap = whiteCount >= 2 ? static_cast<float>(getWidth() - whiteWidth * whiteCount) /
                                            static_cast<float>(whiteCount - 1)
                                      : 0.0f;
    const int wholeGap = static_cast<int>(gap);
    const int step = whiteWidth + wholeGap;
    const int blackOffset = whiteWidth + (wholeGap - blackWidth) / 2;
    const float remainder = gap - static_cast<float>(wholeGap);

    int whiteX = mStretch ? 0 : static_cast<int>(static_cast<float>(whiteCount - 1) * remainder * 0.5f);
    int blackX = 0;
    float accumulated = 0.0f;
    std::vector<IButton*> blackKeys;
    for (int j = 0; j < mNbKeys; ++j)
    {
        const bool white = KeyboardNotes::IsWhite(NoteOfKey(j));
        IButton* keyTemplate = white ? mWhiteTemplate : mBlackTemplate;
        const int widening = white && mStretch && accumulated >= 1.0f ? 1 : 0;
        auto key = std::make_unique<IButton>(name + "_Key" + std::to_string(j));
        key->setVisible(true);
        key->CopyAttributes(*keyTemplate);
        key->SetMonostable(true);
        key->AddListener(this);
        key->setBounds(white ? whiteX : blackX, 0, keyTemplate->getWidth() + widening,
                       keyTemplate->getHeight());
        IButton* added = key.get();
        mKeysContainer->addAndMakeVisible(added);
        mKeysContainer->AddSmartChild(std::move(key));
        mKeys[added] = j;
        mKeyButtons.push_back(added);
        if (white)
        {
            blackX = whiteX + blackOffset + widening;
            whiteX = whiteX + step + widening;
            accumulated = accumulated + remainder - static_cast<float>(widening);
        }
        else
        {
            blackKeys.push_back(added);
        }
    }
    for (IButton* black : blackKeys)
        black->toFront(false);
    mWhiteTemplate->setVisible(false);
    mBlackTemplate->setVisible(false);
}

void SoftKeyboard::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mKeysContainer == nullptr || mBuildBounds.isEmpty())
        return;
    mKeysContainer->setBounds(mBuildBounds);
    mKeysContainer->setTransform(juce::AffineTransform::scale(
        static_cast<float>(getWidth()) / static_cast<float>(mBuildBounds.getWidth()),
        static_cast<float>(getHeight()) / static_cast<float>(mBuildBounds.getHeight())));
}

int SoftKeyboard::CountWhiteKeys() const
{
    // The white notes of the first note's range; the start offset only moves
    // what the keys play, not how many white keys are laid out.
    int whiteCount = 0;
    for (int j = 0; j < mNbKeys; ++j)
        whiteCount += KeyboardNotes::IsWhite(mFirstMidiNote + j) ? 1 : 0;
    return whiteCount;
}

IButton* SoftKeyboard::GetKey(int index) const
{
    return index >= 0 && index < static_cast<int>(mKeyButtons.size())
               ? mKeyButtons[static_cast<size_t>(index)]
               : nullptr;
}

int SoftKeyboard::IndexOfKey(const SmartComponent* component) const
{
    const auto found = mKeys.find(component);
    return found == mKeys.end() ? -1 : found->second;
}

int SoftKeyboard::ParamIdOfKey(int index) const
{
    return GetParamIdFromIdx(mStartNoteOffset + index);
}

void SoftKeyboard::SendVelocity(int index, int velocity)
{
    // By position in the binding: the view may have a current entry, and a
    // look-up by id would then answer that entry's controller for every key.
    const int paramIndex = mStartNoteOffset + index;
    if (paramIndex < 0 || static_cast<size_t>(paramIndex) >= GetEntryCount() || ParamIdOfKey(index) == -1)
        return;
    GetParamControllerAtIdx(static_cast<size_t>(paramIndex))
        .SetValue(KeyboardNotes::ValueOfVelocity(velocity), true);
}

int SoftKeyboard::ComputeVelocity(bool, bool, int& y, int& height)
{
    return KeyboardNotes::VelocityAt(static_cast<float>(y), static_cast<float>(height), false);
}

// ---- Mouse ---------------------------------------------------------------------------------------

void SoftKeyboard::onSmartComponentMouseDown(SmartComponent* component, const juce::MouseEvent& event)
{
    const int index = IndexOfKey(component);
    if (index < 0)
        return;
    int y = juce::roundToInt(event.position.y);
    int height = component->getHeight();
    const int velocity = ComputeVelocity(false, true, y, height);
    mPressedKeys[index] = index;
    SendVelocity(index, velocity);
}

void SoftKeyboard::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent&)
{
    const int index = IndexOfKey(component);
    const auto found = mPressedKeys.find(index);
    if (found == mPressedKeys.end() || found->second == -1)
        return;
    const int sounding = found->second;
    mPressedKeys.erase(found);
    SendVelocity(sounding, 0);
}

int SoftKeyboard::KeyAt(juce::Point<int> point) const
{
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool wantBlack = pass == 0;
        for (size_t j = 0; j < mKeyButtons.size(); ++j)
        {
            IButton* key = mKeyButtons[j];
            if (KeyboardNotes::IsBlack(NoteOfKey(static_cast<int>(j))) != wantBlack)
                continue;
            if (!key->getBounds().contains(point) || !key->isVisible())
                continue;
            if (wantBlack && !key->hitTest(point.x - key->getX(), point.y - key->getY()))
                continue;
            return static_cast<int>(j);
        }
    }
    return -1;
}

void SoftKeyboard::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event)
{
    const int index = IndexOfKey(component);
    const auto found = mPressedKeys.find(index);
    if (found == mPressedKeys.end() || mKeysContainer == nullptr)
        return;
    const juce::Point<int> point = mKeysContainer->getLocalPoint(component, event.position).toInt();
    const int under = KeyAt(point);
    int& sounding = found->second;
    if (under != sounding && sounding != -1)
    {
        SendVelocity(sounding, 0);
        sounding = -1;
    }
    if (under != -1 && under != sounding)
    {
        sounding = under;
        IButton* key = mKeyButtons[static_cast<size_t>(under)];
        int y = juce::roundToInt(event.position.y);
        int height = key->getHeight();
        SendVelocity(under, ComputeVelocity(false, true, y, height));
    }
}

// ---- Model ----------------------------------------------------------------------------------------

void SoftKeyboard::UpdateViewFromModel(int paramId)
{
    const int paramIndex = GetParamIdxFromId(paramId);
    IButton* key = GetKey(paramIndex - mStartNoteOffset);
    if (key == nullptr || paramIndex < 0)
        return;
    const float value =
        std::clamp(GetParamControllerAtIdx(static_cast<size_t>(paramIndex)).GetValue(), 0.0f, 1.0f);
    const bool lit = value > 0.0f;
    if (key->GetToggleState() != lit)
        key->SetToggleState(lit);
}

void SoftKeyboard::SetStartNoteOffset(int offset)
{
    if (offset == mStartNoteOffset)
        return;
    mStartNoteOffset = offset;
    const bool anyLit = std::any_of(mKeyButtons.begin(), mKeyButtons.end(),
                                    [](const IButton* key) { return key->GetToggleState(); });
    if (!anyLit)
        return;
    for (size_t j = 0; j < mKeyButtons.size(); ++j)
    {
        const int paramIndex = offset + static_cast<int>(j);
        if (paramIndex < 0 || static_cast<size_t>(paramIndex) >= GetEntryCount())
            continue;
        const int paramId = GetParamIdFromIdx(paramIndex);
        const bool lit =
            paramId != -1 && GetParamControllerAtIdx(static_cast<size_t>(paramIndex)).GetValue() > 0.0f;
        if (mKeyButtons[j]->GetToggleState() != lit)
            mKeyButtons[j]->SetToggleState(lit);
    }
}

} // namespace Quenmar::JuceQuenmarLib
