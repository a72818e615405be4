#include "PresetBrowser/PlaylistViews/PlaylistComponent.h"
#include "PresetBrowser/PlaylistViews/PlaylistViewController.h"
#include "PresetBrowser/PlaylistViews/ViewportScroll.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "Utils/XMLUtils.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const juce::Colour kRowBackground{0xFF26262C};
const juce::Colour kSongBackground{0xFF34343C};
const juce::Colour kSelectedBackground{0xFF3A6EA5};
const juce::Colour kRowText{0xFFE8E8E8};
const juce::Colour kSecondaryText{0xFF9A9AA2};
/// An unavailable preset is drawn at half strength.
constexpr float kUnavailableAlpha = 0.5f;
constexpr float kTextInset = 8.0f;
constexpr float kFontShare = 0.5f;

} // namespace

// ---- Rows ---------------------------------------------------------------------------------------------

void PresetsDetailComponent::paint(juce::Graphics& g)
{
    Button::paint(g);
    const float alpha = mPreset.mAvailable ? 1.0f : kUnavailableAlpha;
    const float height = static_cast<float>(getHeight());
    const juce::Font font(height * kFontShare, mPreset.mPlaceholder ? juce::Font::italic : juce::Font::plain);
    g.setFont(font);
    const float numberWidth = font.getStringWidthFloat("9999") + kTextInset;
    const float column = (static_cast<float>(getWidth()) - 2.0f * kTextInset - numberWidth) / 3.0f;
    float x = kTextInset;
    g.setColour(mSecondaryColour.withMultipliedAlpha(alpha));
    g.drawText(std::to_string(mPreset.mIdx + 1), juce::Rectangle<float>(x, 0.0f, numberWidth, height),
               juce::Justification::centredLeft);
    x += numberWidth;
    g.setColour((mPreset.mPlaceholder ? mSecondaryColour : kRowText).withMultipliedAlpha(alpha));
    g.drawText(mPreset.mName, juce::Rectangle<float>(x, 0.0f, column, height),
               juce::Justification::centredLeft);
    x += column;
    g.setColour(mSecondaryColour.withMultipliedAlpha(alpha));
    g.drawText(mPreset.mType, juce::Rectangle<float>(x, 0.0f, column, height),
               juce::Justification::centredLeft);
}

// ---- The panel -----------------------------------------------------------------------------------------

PlaylistComponent::PlaylistComponent(const std::string& name, PlaylistController* controller)
    : UserPresetsViewBase(name), mController(controller)
{
    RegisterSignalsAndSlots();
    if (mController != nullptr)
        mController->AddView(this);
    setWantsKeyboardFocus(true);
}

PlaylistComponent::~PlaylistComponent()
{
    if (mController != nullptr)
        mController->RemoveView(this);
}

std::unique_ptr<PlaylistComponent> PlaylistComponent::Create(const Node& node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    const std::optional<PlaylistController*> controller = FindPlaylistController(shared);
    if (!controller)
        return nullptr;
    auto panel = std::make_unique<PlaylistComponent>(name, *controller);
    panel->InitFromXML(node, shared);
    panel->SetSharedRegistry(&shared);
    return panel;
}

void PlaylistComponent::InitAfterAllGUILoaded()
{
    UserPresetsViewBase::InitAfterAllGUILoaded();
    setVisible(true);
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
    {
        const auto find = [shared](const std::string& name) -> DeclarativeUI::SmartComponent*
        {
            const auto found = shared->GetComponents().find(name);
            return found == shared->GetComponents().end()
                       ? nullptr
                       : dynamic_cast<DeclarativeUI::SmartComponent*>(found->second);
        };
        mNameLabel = find(getName().toStdString() + kNameLabelSuffix);
        mInfoLabel = find(getName().toStdString() + kInfoLabelSuffix);
    }
    if (mController != nullptr)
        RebuildItems();
}

void PlaylistComponent::RebuildItems()
{
    ClearItems();
    mSelectionKind = kNothing;
    if (mController == nullptr)
        return;
    if (mNameLabel != nullptr)
        mNameLabel->SetText(mController->GetCurrentPlaylistName());
    if (mInfoLabel != nullptr)
        mInfoLabel->SetText(mController->GetCurrentPlaylistInfo());
    for (const PlaylistEntry& entry : mController->GetEntries())
    {
        const std::string name = getName().toStdString() + "_Item_" + std::to_string(mItems.size());
        std::unique_ptr<Button> row;
        if (entry.mIsSong)
        {
            row = std::make_unique<SongDetailComponent>(name, entry.mSong);
            row->SetText(entry.mSong.mName);
        }
        else
        {
            row = std::make_unique<PresetsDetailComponent>(name, entry.mPreset, kSecondaryText);
        }
        Button& added = *row;
        AddItem(std::move(row));
        added.SetBackgroundColourInactive(entry.mIsSong ? kSongBackground : kRowBackground);
        added.SetActiveBackgroundColour(kSelectedBackground);
        added.SetOffTextColour(kRowText);
        added.SetOnTextColour(kRowText);
    }
    CurrentEntryChanged(mController->GetCurrentEntryIndex());
    RefreshItemStates();
    LayoutChildren();
}

void PlaylistComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    int y = 0;
    for (const auto& row : mItems)
    {
        if (!row->isVisible())
            continue;
        row->setBounds(0, y, getWidth(), mItemHeight);
        y += mItemHeight;
    }
    if (y > 0 && y != getHeight())
        setSize(getWidth(), y);
}

void PlaylistComponent::ShowEntry(int index)
{
    if (mDropInProgress || index < 0 || static_cast<std::size_t>(index) >= mItems.size())
        return;
    CentreInViewport(*mItems[static_cast<std::size_t>(index)]);
}

void PlaylistComponent::CurrentEntryChanged(int index)
{
    mCurrentIndex = index;
    RefreshItemStates();
    repaint();
}

std::int32_t PlaylistComponent::KindOfRow(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mItems.size())
        return kNothing;
    return dynamic_cast<const SongDetailComponent*>(mItems[static_cast<std::size_t>(index)].get()) != nullptr
               ? kSongs
               : kPresets;
}

void PlaylistComponent::SelectedEntryChanged(int index)
{
    mSelectedIndexes.clear();
    mLastSelectedIndex = index;
    mSelectionKind = KindOfRow(index);
    if (mSelectionKind != kNothing)
        mSelectedIndexes.insert(index);
    RefreshItemStates();
}

bool PlaylistComponent::IsItemSelected(int index) const
{
    return index == mDropTargetIndex || mSelectedIndexes.count(index) != 0;
}

void PlaylistComponent::RefreshItemStates()
{
    // A row shows on when it is selected or holds the loaded entry.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        mItems[i]->SetToggleState(IsItemSelected(static_cast<int>(i)) ||
                                  static_cast<int>(i) == mCurrentIndex);
}

void PlaylistComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& event)
{
    const int row = IndexOfItem(component);
    if (row < 0 || mController == nullptr || mDropFlag)
        return;
    const std::int32_t kind = KindOfRow(row);
    const std::int32_t before = mSelectionKind;
    const juce::ModifierKeys mods = event.mods;
    bool activate = false;
    if (mods.isShiftDown() && mLastSelectedIndex >= 0)
    {
        if (!mods.isCtrlDown())
            mSelectedIndexes.clear();
        const int step = row >= mLastSelectedIndex ? 1 : -1;
        for (int i = mLastSelectedIndex;; i += step)
        {
            if (before != kNothing && KindOfRow(i) == before)
                mSelectedIndexes.insert(i);
            if (i == row)
                break;
        }
        mSelectionKind = kind;
        mLastSelectedIndex = row;
    }
    else if (mods.isCtrlDown())
    {
        if (mSelectedIndexes.count(row) == 0 || mods.isRightButtonDown())
        {
            if (mSelectionKind != kind)
                mSelectedIndexes.clear();
            mSelectedIndexes.insert(row);
            mLastSelectedIndex = row;
            mSelectionKind = kind;
        }
        else
        {
            mSelectedIndexes.erase(row);
            mLastSelectedIndex = -1;
        }
    }
    else if (!mods.isRightButtonDown())
    {
        const auto* preset = dynamic_cast<const PresetsDetailComponent*>(component);
        const bool unavailable = preset != nullptr && !preset->mPreset.mAvailable;
        if (!(mSelectedIndexes.size() < 2 && mSelectedIndexes.count(row) != 0))
        {
            mSelectedIndexes.clear();
            if (!unavailable)
                mSelectedIndexes.insert(row);
        }
        if (unavailable)
        {
            // A preset whose file is gone is neither selected nor loaded.
            mSelectedIndexes.clear();
            mLastSelectedIndex = -1;
        }
        else
        {
            mLastSelectedIndex = row;
            mSelectionKind = kind;
            activate = true;
        }
    }
    else
    {
        if (mSelectedIndexes.empty())
            mSelectedIndexes.insert(row);
        mLastSelectedIndex = row;
        mSelectionKind = kind;
    }
    if (mSelectedIndexes.empty())
        mSelectionKind = kNothing;
    RefreshItemStates();
    if (mods.isRightButtonDown())
        OnItemRightClicked(dynamic_cast<Button*>(component));
    else if (activate && kind == kPresets && !event.mouseWasDraggedSinceMouseDown())
        OnItemClicked(row);
}

void PlaylistComponent::OnItemClicked(int index)
{
    if (mController != nullptr)
        mController->SelectEntryAndLoad(index, false);
}

bool PlaylistComponent::keyPressed(const juce::KeyPress& key)
{
    if (mController == nullptr)
        return false;
    const int current = mController->GetCurrentEntryIndex();
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::downKey && current != -1)
    {
        mController->LoadNextPreset();
        return true;
    }
    if (code == juce::KeyPress::upKey && current != -1)
    {
        if (current > 0)
        {
            if (mController->GetEntries().at(static_cast<std::size_t>(current - 1)).mIsSong)
            {
                mController->SelectCurrentEntry(current - 1, false);
                mController->LoadPreviousPreset();
            }
            else
            {
                mController->SelectEntryAndLoad(current - 1, false);
            }
        }
        return true;
    }
    if (mSelectedIndexes.empty())
        return false;
    const juce::ModifierKeys mods = key.getModifiers();
    if (code == juce::KeyPress::deleteKey && !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown())
    {
        ShowDeleteConfirmation();
        return true;
    }
    if (!mods.isCtrlDown())
        return false;
    switch (juce::CharacterFunctions::toLowerCase(key.getTextCharacter()) != 0
                ? juce::CharacterFunctions::toLowerCase(key.getTextCharacter())
                : juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(code)))
    {
    case 'c':
        CopySelection();
        return true;
    case 'v':
        PasteAt(*mSelectedIndexes.rbegin());
        return true;
    case 'd':
        juce::MessageManager::callAsync(
            [self = juce::Component::SafePointer<PlaylistComponent>(this)]
            {
                if (self != nullptr)
                    self->DuplicateSelection();
            });
        return true;
    default:
        return false;
    }
}

} // namespace Quenmar::JuceQuenmarLib
