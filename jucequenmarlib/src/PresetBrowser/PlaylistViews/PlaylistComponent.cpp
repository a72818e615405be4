#include "PresetBrowser/PlaylistViews/PlaylistComponent.h"
#include "PresetBrowser/PlaylistViews/PlaylistViewController.h"
#include "PresetBrowser/PlaylistViews/ViewportScroll.h"
#include "widgets/viewport/ZoomableComponent.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "Utils/XMLUtils.h"
#include "log/CLog.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// An unavailable preset is drawn at half strength.
constexpr float kUnavailableAlpha = 0.5f;
/// The number column is this many unscaled pixels wider than the text "9999".
constexpr float kNumberColumnMargin = 20.0f;
constexpr const char* kWidestNumber = "9999";
/// The name and the type take one third each of what the number leaves.
constexpr int kTextColumns = 3;
/// Song headers are written larger than their presets.
constexpr float kSongFontFactor = 1.3f;
/// The height of an empty panel without a minimum-height component.
constexpr int kEmptyHeight = 10;

} // namespace

// ---- Rows ---------------------------------------------------------------------------------------------

void PresetsDetailComponent::paint(juce::Graphics& g)
{
    Button::paint(g);
    const TextDrawable& text = GetTextPart();
    const float alpha = mPreset.mAvailable ? 1.0f : kUnavailableAlpha;
    const int height = getHeight();
    const int left = static_cast<int>(text.GetBounds().getX());
    const int area = getWidth() - 2 * left;
    const juce::Justification justification(text.GetJustification());
    juce::Font font = text.GetScaledFont();
    const int numberWidth =
        static_cast<int>(GetScale() * kNumberColumnMargin + font.getStringWidthFloat(kWidestNumber));
    g.setFont(font);
    g.setColour(mSecondaryColour.withMultipliedAlpha(alpha));
    g.drawText(std::to_string(mPreset.mIdx + 1), left, 0, numberWidth, height, justification);

    const int column = (area - numberWidth) / kTextColumns;
    font.setItalic(mPreset.mPlaceholder);
    g.setFont(font);
    g.setColour((mPreset.mPlaceholder ? mSecondaryColour : text.GetColour()).withMultipliedAlpha(alpha));
    g.drawText(mPreset.mName, left + numberWidth, 0, column, height, justification);
    g.setColour(mSecondaryColour.withMultipliedAlpha(alpha));
    g.drawText(mPreset.mType, left + numberWidth + column, 0, column, height, justification);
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
    {
        // The builder puts a stand-in in its place; the log says why.
        CLog::GetInstance().Log("gui", LogLevel::Error, "[PlaylistComponent] ", name,
                                " is left out: ", IPresetManager::kNoBrowserControllerText);
        return nullptr;
    }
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
        // Missing or of another class: the registry's "Mandatory component ..." error.
        mZoomable = shared->GetRequiredComponentAs<ZoomableComponent>(
            getName().toStdString() + kZoomableSuffix, std::string(), std::string());
        mPlaylistNameLabel = find(getName().toStdString() + kNameLabelSuffix);
        mPlaylistInfoLabel = find(getName().toStdString() + kInfoLabelSuffix);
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
    if (mPlaylistNameLabel != nullptr)
        mPlaylistNameLabel->SetText(mController->GetCurrentPlaylistName());
    if (mPlaylistInfoLabel != nullptr)
        mPlaylistInfoLabel->SetText(mController->GetCurrentPlaylistInfo());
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
            row =
                std::make_unique<PresetsDetailComponent>(name, entry.mPreset, juce::Colour(mTextColourGrey));
        }
        AddItem(std::move(row));
    }
    CurrentEntryChanged(mController->GetCurrentEntryIndex());
    RefreshItemStates();
    LayoutChildren();
}

void PlaylistComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const int height = static_cast<int>(GetScale() * static_cast<float>(mItemHeight));
    const float left = GetTextPart().GetBounds().getX();
    int y = 0;
    for (const auto& row : mItems)
    {
        if (!row->isVisible())
            continue;
        TextDrawable& text = row->GetTextPart();
        text.SetBounds(text.GetBounds().withX(left));
        text.SetFont(GetTextPart().GetFont());
        const bool song = dynamic_cast<const SongDetailComponent*>(row.get()) != nullptr;
        text.SetFontSize(GetTextPart().GetScaledFontSize() * (song ? kSongFontFactor : 1.0f));
        row->setBounds(0, y, getWidth(), height);
        row->repaint();
        y += height;
    }
    const int minimum =
        mMinimumHeightComponent != nullptr ? mMinimumHeightComponent->getHeight() : kEmptyHeight;
    const int panelHeight = std::max(y, minimum);
    if (panelHeight != getHeight())
        setSize(getWidth(), panelHeight);
    repaint();
}

void PlaylistComponent::ShowEntry(int index)
{
    if (mDropInProgress || index < 0 || static_cast<std::size_t>(index) >= mItems.size())
        return;
    if (mZoomable != nullptr)
        CentreInViewport(mZoomable->GetViewport(), *mItems[static_cast<std::size_t>(index)]);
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
    // The letter is the key code's: with Ctrl held the text is a control
    // character on some systems (3 for Ctrl+C) and nothing on others. Its
    // case is folded as ASCII, whatever the host's locale.
    const char letter = code > 0 && code < 0x80 ? stlutils::ToLowerAscii(static_cast<char>(code)) : '\0';
    switch (letter)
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
