#include "UserPresets/Views/PlaylistComponent.h"
#include "UserPresets/Views/PlaylistViewController.h"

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
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mController(controller)
{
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
    panel->mItemHeight =
        XMLUtils::GetIntAttributeWithMax("item-h", &node, shared.GetPredefinedStyleNode(&node),
                                         kDefaultItemHeight, shared.GetDoubleConstants(), kMaxItemHeight);
    panel->SetSharedRegistry(&shared);
    return panel;
}

void PlaylistComponent::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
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
    for (const auto& item : mItems)
        removeChildComponent(item.get());
    mItems.clear();
    mSelection.clear();
    mLastSelectedIndex = -1;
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
            row->SetBackgroundColourInactive(kSongBackground);
        }
        else
        {
            row = std::make_unique<PresetsDetailComponent>(name, entry.mPreset, kSecondaryText);
            row->SetBackgroundColourInactive(kRowBackground);
        }
        row->SetActiveBackgroundColour(kSelectedBackground);
        row->SetOffTextColour(kRowText);
        row->SetOnTextColour(kRowText);
        row->AddListener(this);
        addAndMakeVisible(row.get());
        mItems.push_back(std::move(row));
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

void PlaylistComponent::CurrentEntryChanged(int index)
{
    mCurrentIndex = index;
    RefreshItemStates();
    repaint();
}

void PlaylistComponent::SelectedEntryChanged(int index)
{
    mSelection.clear();
    mLastSelectedIndex = index;
    if (index >= 0 && static_cast<std::size_t>(index) < mItems.size())
        mSelection.insert(index);
    RefreshItemStates();
}

void PlaylistComponent::RefreshItemStates()
{
    // A row shows on when it is selected or holds the loaded entry.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        mItems[i]->SetToggleState(mSelection.count(static_cast<int>(i)) != 0 ||
                                  static_cast<int>(i) == mCurrentIndex);
}

void PlaylistComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& event)
{
    int index = -1;
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].get() == component)
            index = static_cast<int>(i);
    if (index < 0 || mController == nullptr || event.mods.isRightButtonDown())
        return;
    mSelection = {index};
    mLastSelectedIndex = index;
    RefreshItemStates();
    auto* preset = dynamic_cast<PresetsDetailComponent*>(component);
    if (preset != nullptr && !event.mouseWasDraggedSinceMouseDown() && preset->mPreset.mAvailable)
        mController->SelectEntryAndLoad(index, false);
}

bool PlaylistComponent::keyPressed(const juce::KeyPress& key)
{
    if (mController == nullptr)
        return false;
    const int current = mController->GetCurrentEntryIndex();
    if (key == juce::KeyPress::downKey && current != -1)
    {
        mController->LoadNextPreset();
        return true;
    }
    if (key == juce::KeyPress::upKey && current != -1)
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
    return false;
}

} // namespace Quenmar::JuceQuenmarLib
