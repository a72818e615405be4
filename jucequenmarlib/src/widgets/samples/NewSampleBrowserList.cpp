#include "widgets/samples/NewSampleBrowserList.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/ADrawable.h"
#include "graphics/AFont.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleBrowserPopup.h"
#include "widgets/samples/SampleRowDrawing.h"
#include "widgets/samples/SampleGuardedCall.h"
#include "widgets/viewport/ZoomableComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;

constexpr const char* kLogPrefix = "NewSampleBrowser : ";
constexpr int kVisibleScrollRows = 3;

void ReadNumber(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared, const char* name,
                float& value)
{
    value = XMLUtils::GetAttributeWithMax<float>(name, &node, shared.GetPredefinedStyleNode(&node),
                                                 shared.GetDoubleConstants(), value,
                                                 std::numeric_limits<float>::max());
}

} // namespace

bool NewSampleBrowserGuarded(const char* what, const std::function<void()>& body) noexcept
{
    return GuardedCall(kLogPrefix, what, body);
}

// ---- NewSampleBrowserList -----------------------------------------------------------------------

NewSampleBrowserList::NewSampleBrowserList(const std::string& name) : SampleRowListOf(name, kLogPrefix, false)
{
    using Text = const std::string&;
    const auto colourSlot = [this](const char* slot, juce::Colour SampleBrowserItemStyle::*field)
    {
        RegisterSlot<Text>(slot, std::function<void(Text)>(
                                     [this, slot, field](Text text)
                                     {
                                         NewSampleBrowserGuarded(slot,
                                                                 [&]
                                                                 {
                                                                     if (GetShared() != nullptr)
                                                                         mStyle.*field = AColour::ParseColour(
                                                                             *GetShared(), text);
                                                                 });
                                     }));
    };
    colourSlot("SetTextColorSelected", &SampleBrowserItemStyle::mSelectedTextColour);
    colourSlot("SetBorderColorSelected", &SampleBrowserItemStyle::mSelectedBorderColour);
    colourSlot("SetBgColorSelected", &SampleBrowserItemStyle::mSelectedBackgroundColour);
}

void NewSampleBrowserList::ReadAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    SetShared(shared);
    const auto colour = [&](const char* name, juce::Colour& value)
    {
        if (const rapidxml::xml_attribute<>* attribute = FindAttribute(node, shared, name))
            value = AColour::ParseColour(shared, attribute->value());
    };
    const auto text = [&](const char* name, std::string& value)
    {
        if (const rapidxml::xml_attribute<>* attribute = FindAttribute(node, shared, name))
            value = shared.ResolveConstants(attribute->value());
    };
    colour("text-color-selected", mStyle.mSelectedTextColour);
    colour("border-color-selected", mStyle.mSelectedBorderColour);
    colour("bg-color-selected", mStyle.mSelectedBackgroundColour);
    ReadNumber(node, shared, "item-height", mStyle.mItemHeight);
    ReadNumber(node, shared, "item-padding-x", mStyle.mPaddingX);
    ReadNumber(node, shared, "item-padding-y", mStyle.mPaddingY);
    mStyle.mDisplayIcon =
        XMLUtils::GetBoolAttribute("display-icon", &node, shared.GetPredefinedStyleNode(&node),
                                   mStyle.mDisplayIcon, shared.GetDoubleConstants());
    mStyle.mFontSize = 14.0f;
    ReadNumber(node, shared, "fontsize", mStyle.mFontSize);
    text("sample-icon", mStyle.mSampleIcon);
    text("folder-icon", mStyle.mFolderIcon);
}

SampleBrowserItem& NewSampleBrowserList::InsertItem(const std::string& name,
                                                    const SampleBrowserItem::Kind& kind, std::size_t index,
                                                    bool removable)
{
    SampleBrowserItem::Kind withMode = kind;
    withMode.mSoundDesignMode = mSoundDesignMode;
    auto row = std::make_unique<SampleBrowserItem>(name, withMode, mStyle);
    if (removable)
        row->SetContainer(this);
    return InsertRow(std::move(row), index);
}

void NewSampleBrowserList::SetRootFolder(const std::string& path, bool force, bool isFactory, bool addNoneRow)
{
    if (path == mRootFolder && !force)
        return;
    mRootFolder = path;
    DeleteRows();
    mSelectedIndex = -1;
    mSelectedName.clear();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_directory(Folders::FromUtf8(path), error))
        return;
    Populate(isFactory, addNoneRow);
    Relayout();
}

void NewSampleBrowserList::ApplyNormal(SampleBrowserItem& row) const
{
    row.ApplyColours(mStyle.mTextColour, mStyle.mBorderColour, mStyle.mBackgroundColour,
                     mStyle.mOverlayColour);
}

void NewSampleBrowserList::ApplySelected(SampleBrowserItem& row) const
{
    row.ApplyColours(mStyle.mSelectedTextColour, mStyle.mSelectedBorderColour,
                     mStyle.mSelectedBackgroundColour, mStyle.mSelectedBackgroundColour);
}

void NewSampleBrowserList::ShowSelected(SampleBrowserItem& row, bool selected)
{
    if (selected)
        ApplySelected(row);
    else
        ApplyNormal(row);
}

void NewSampleBrowserList::SelectByName(const std::string& name)
{
    if (name.empty())
    {
        ClearSelection();
        return;
    }
    // Paths compare with forward slashes; the row keeps its own spelling.
    std::string forward = name;
    std::replace(forward.begin(), forward.end(), '\\', '/');
    SelectFirst(
        [&](const SampleBrowserItem& row)
        {
            std::string rowName = row.GetFullName();
            std::replace(rowName.begin(), rowName.end(), '\\', '/');
            return rowName == forward;
        });
    if (const SampleBrowserItem* row = RowAt(mSelectedIndex))
        mSelectedName = row->GetFullName();
}

void NewSampleBrowserList::SelectRelative(std::int64_t step, bool confirm, bool which)
{
    const auto n = static_cast<std::int64_t>(GetRows().size());
    if (n == 0)
        return;
    const std::int64_t cur = GetSelectedIndex(which);
    std::int64_t target = 0;
    if (cur == -1)
        target = step > 0 ? step - 1 : 0;
    else if (cur == 0)
        target = step == n ? n - 1 : step;
    else
        target = ((cur + step) % n + n) % n;
    if (target < 0 || target >= n)
        return;
    OnItemSelected(RowAt(target), confirm);
    SetSelectedIndex(target, confirm);
}

void NewSampleBrowserList::ReadStyle()
{
    ADrawable& drawable = GetCurrentDrawable();
    const TextDrawable& text = drawable.GetTextPart();
    mStyle.mFont = text.GetScaledFont();
    mStyle.mTextInset = static_cast<int>(text.GetBounds().getX());
    mStyle.mBorderThickness = RowBorderThickness(drawable);
    mStyle.mCornerSize = drawable.GetRoundedCornersSize() * GetComponentScale();
}

void NewSampleBrowserList::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    ADrawable& drawable = GetCurrentDrawable();
    const TextDrawable& text = drawable.GetTextPart();
    const int justification = text.GetJustification();
    mStyle.mJustification = justification != 0 ? justification : juce::Justification::centred;
    mStyle.mTextColour = text.GetColour();
    mStyle.mBorderColour = drawable.GetBorderPart().GetColour();
    mStyle.mBackgroundColour = drawable.GetBackground().GetColour();
    const juce::Colour overlay = drawable.GetOverlay().GetColour();
    mStyle.mOverlayColour = overlay.isTransparent() ? std::nullopt : std::optional<juce::Colour>(overlay);
    ReadStyle();
}

void NewSampleBrowserList::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (IsLayingOut())
        return;
    ReadStyle();
    mStyle.mScale = GetComponentScale();
    LayoutItems();
}

void NewSampleBrowserList::PaintBackground(juce::Graphics& /*g*/) {}

void NewSampleBrowserList::PropagateVisibility(bool showing)
{
    if (showing && GetZoomable() != nullptr && !GetRows().empty() && mSelectedIndex >= 0)
    {
        const int h = GetRows().front()->getHeight();
        GetZoomable()->AutoScrollAt(0, static_cast<int>(h * mSelectedIndex), h * kVisibleScrollRows,
                                    std::numeric_limits<int>::max());
    }
    SmartComponent::PropagateVisibility(showing);
}

void NewSampleBrowserList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                   const juce::MouseEvent& /*event*/)
{
    SampleBrowserItem* row = OwnRow(component);
    if (row == nullptr)
        return;
    if (row->GetFullName() == mSelectedName)
        return;
    NewSampleBrowserGuarded("click", [&] { OnItemSelected(row, false); });
}

} // namespace Quenmar::JuceQuenmarLib
