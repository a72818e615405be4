#include "widgets/samples/SampleBrowserList.h"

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

// ---- SampleBrowserList -----------------------------------------------------------------------

SampleBrowserList::SampleBrowserList(const std::string& name, SampleListLook look)
    : SampleRowListOf(name, look.mLogPrefix, look.mPopup), mLook(look)
{
    if (!mLook.mPopup)
    {
        RegisterColourSlots();
        return;
    }
    mStyle.mJustification = juce::Justification::centred;
    mStyle.mGlyphSizedText = true;
    mStyle.mPlainRemoveGlyph = true;
    mStyle.mIconsTakeClicks = true;
    mStyle.mFocusOnHover = true;
    RegisterSignal<int>("IsAdditionalElementClick", &mIsAdditionalElementClick);
    setWantsKeyboardFocus(true);
}

void SampleBrowserList::RegisterColourSlots()
{
    using Text = const std::string&;
    const auto colourSlot = [this](const char* slot, const SelectedColourRole& role)
    {
        RegisterSlot<Text>(slot, std::function<void(Text)>(
                                     [this, slot, role](Text text)
                                     {
                                         NewSampleBrowserGuarded(
                                             slot,
                                             [&]
                                             {
                                                 if (GetShared() != nullptr)
                                                     SetSelectedColour(
                                                         role, AColour::ParseColour(*GetShared(), text));
                                             });
                                     }));
    };
    using Item = SampleBrowserItem;
    colourSlot("SetTextColorSelected", {&SampleBrowserItemStyle::mSelectedTextColour, &Item::GetTextColour,
                                        [](Item& row, juce::Colour colour) { row.SetTextColour(colour); }});
    colourSlot("SetBorderColorSelected",
               {&SampleBrowserItemStyle::mSelectedBorderColour, &Item::GetBorderColour,
                [](Item& row, juce::Colour colour) { row.SetBorderColour(colour); }});
    // The panel's selected row is filled and overlaid with its background colour alike.
    colourSlot("SetBgColorSelected",
               {&SampleBrowserItemStyle::mSelectedBackgroundColour, &Item::GetBackgroundColour,
                [](Item& row, juce::Colour colour)
                { row.ApplyColours(row.GetTextColour(), row.GetBorderColour(), colour, colour); }});
}

void SampleBrowserList::SetSelectedColour(const SelectedColourRole& role, juce::Colour colour)
{
    const juce::Colour old = mStyle.*role.mField;
    mStyle.*role.mField = colour;
    // The row already selected takes it too, where it shows the old one: in a
    // list that cues, the chosen row's border keeps marking the cue.
    SampleBrowserItem* row = RowAt(mSelectedIndex);
    if (row != nullptr && (row->*role.mShown)() == old)
        role.mShow(*row, colour);
}

std::string SampleBrowserList::AttributeText(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                                             const char* name, const std::string& fallback)
{
    const rapidxml::xml_attribute<>* attribute = node.first_attribute(name);
    return attribute == nullptr ? fallback : shared.ResolveConstants(attribute->value());
}

std::string SampleBrowserList::PopupAttributeText(const rapidxml::xml_node<>& node,
                                                  DeclarativeUI::SShared& shared, const char* name,
                                                  const std::string& fallback)
{
    if (node.first_attribute(name) == nullptr)
        return fallback;
    return shared.GetRequiredAttributeValue(name, &node, "");
}

void SampleBrowserList::ReadColours(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    SetShared(shared);
    const auto colour = [&](const char* name, juce::Colour fallback)
    {
        const rapidxml::xml_attribute<>* attribute = FindAttribute(node, shared, name);
        return attribute == nullptr ? fallback : AColour::ParseColour(shared, attribute->value());
    };
    mStyle.mSelectedTextColour = colour("text-color-selected", juce::Colour(0xFFFFFFFFu));
    mStyle.mSelectedBorderColour = colour("border-color-selected", juce::Colour(0x00FFFFFFu));
}

void SampleBrowserList::ReadAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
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

SampleBrowserItem& SampleBrowserList::InsertItem(const std::string& name, const SampleBrowserItem::Kind& kind,
                                                 std::size_t index, bool removable)
{
    SampleBrowserItem::Kind withMode = kind;
    // A panel row the list cannot remove (a factory bank, the none row) gets
    // no remove button in the sound-design mode either: it would do nothing.
    withMode.mSoundDesignMode = mSoundDesignMode && (removable || mLook.mPopup);
    auto row = std::make_unique<SampleBrowserItem>(name, withMode, mStyle);
    if (removable)
        row->SetContainer(this);
    return InsertRow(std::move(row), index);
}

void SampleBrowserList::SetRootFolder(const std::string& path, bool force, bool isFactory, bool addNoneRow)
{
    std::error_code error;
    const bool folder = !path.empty() && std::filesystem::is_directory(Folders::FromUtf8(path), error);
    if ((path == mRootFolder && !force) || (mLook.mPopup && !folder))
        return;
    mRootFolder = path;
    DeleteRows();
    mSelectedIndex = -1;
    // The pop-up's lists keep the name a click on the same row is ignored by.
    if (!mLook.mPopup)
        mSelectedName.clear();
    if (!folder)
        return;
    Populate(isFactory, addNoneRow);
    OnPopulated();
    Relayout();
}

int SampleBrowserList::PlaceRows(int step, int width, int height)
{
    const std::vector<SampleBrowserItem*>& rows = GetRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        rows[i]->setBounds(0, static_cast<int>(i) * step, width, height);
        rows[i]->ApplyStyle(mStyle);
    }
    if (SampleBrowserItem* selected = RowAt(mSelectedIndex))
        ShowSelected(*selected, true);
    return step * static_cast<int>(rows.size() + 1);
}

void SampleBrowserList::ApplyNormal(SampleBrowserItem& row) const
{
    row.ApplyColours(mStyle.mTextColour, mStyle.mBorderColour, mStyle.mBackgroundColour,
                     mStyle.mOverlayColour);
}

void SampleBrowserList::ApplySelected(SampleBrowserItem& row) const
{
    // The pop-up marks the selected row by its text and border only.
    if (mLook.mPopup)
    {
        row.ApplyColours(mStyle.mSelectedTextColour, mStyle.mSelectedBorderColour, mStyle.mBackgroundColour,
                         mStyle.mOverlayColour);
        return;
    }
    row.ApplyColours(mStyle.mSelectedTextColour, mStyle.mSelectedBorderColour,
                     mStyle.mSelectedBackgroundColour, mStyle.mSelectedBackgroundColour);
}

void SampleBrowserList::ShowSelected(SampleBrowserItem& row, bool selected)
{
    if (selected)
        ApplySelected(row);
    else
        ApplyNormal(row);
}

void SampleBrowserList::SelectByName(const std::string& name)
{
    if (name.empty())
    {
        ClearSelection();
        return;
    }
    if (mLook.mPopup)
    {
        SelectFirst([&](const SampleBrowserItem& row) { return ComparedName(row) == name; });
        if (mSelectedIndex >= 0)
            mSelectedName = name;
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

void SampleBrowserList::SelectRelative(std::int64_t step, bool confirm, bool which)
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

std::string SampleBrowserList::ComparedName(const SampleBrowserItem& row) const
{
    const std::filesystem::path path = Folders::FromUtf8(row.getName().toStdString());
    return mStyle.mShowExtension ? path.filename().u8string() : path.stem().u8string();
}

void SampleBrowserList::Reveal(SampleBrowserItem& row)
{
    ScrollToRow(row);
    TakeFocus();
}

bool SampleBrowserList::MoveByArrowKeys(const juce::KeyPress& key, bool confirm)
{
    const bool up = key.isKeyCode(juce::KeyPress::upKey);
    if (!up && !key.isKeyCode(juce::KeyPress::downKey))
        return false;
    const auto count = static_cast<std::int64_t>(GetRows().size());
    const std::int64_t from = GetSelectedIndex(confirm);
    // Nothing selected: the first row. Up stops at the first row, Down wraps round to it.
    const std::int64_t target = from < 0 ? 0 : up ? from - 1 : (from + 1) % std::max<std::int64_t>(count, 1);
    if (target >= 0 && target < count)
        GuardedCall(LogPrefix(), "key",
                    [&]
                    {
                        OnItemSelected(RowAt(target), confirm);
                        SetSelectedIndex(target, confirm);
                    });
    return true;
}

void SampleBrowserList::ReadStyle(bool colours)
{
    ADrawable& drawable = GetCurrentDrawable();
    const TextDrawable& text = drawable.GetTextPart();
    if (colours)
    {
        const int justification = text.GetJustification();
        mStyle.mJustification = justification != 0 ? justification : juce::Justification::centred;
        mStyle.mTextColour = text.GetColour();
        mStyle.mBorderColour = drawable.GetBorderPart().GetColour();
        // Every row is filled with the list's own background; only the
        // panel's rows take its overlay too.
        mStyle.mBackgroundColour = drawable.GetBackground().GetColour();
        if (!mLook.mPopup)
        {
            const juce::Colour overlay = drawable.GetOverlay().GetColour();
            mStyle.mOverlayColour =
                overlay.isTransparent() ? std::nullopt : std::optional<juce::Colour>(overlay);
        }
    }
    mStyle.mFont = text.GetScaledFont();
    mStyle.mTextInset = static_cast<int>(text.GetBounds().getX());
    mStyle.mBorderThickness = RowBorderThickness(drawable);
    mStyle.mCornerSize = drawable.GetRoundedCornersSize() * GetComponentScale();
}

void SampleBrowserList::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    ReadStyle(true);
}

void SampleBrowserList::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (IsLayingOut())
        return;
    ReadStyle(false);
    mStyle.mScale = GetComponentScale();
    LayoutItems();
}

void SampleBrowserList::PaintBackground(juce::Graphics& g)
{
    // The panel's rows cover it; the pop-up's bank list shows its drawable behind them.
    if (mLook.mPopup)
        SmartComponent::PaintBackground(g);
}

void SampleBrowserList::PropagateVisibility(bool showing)
{
    if (showing && !mLook.mPopup && GetZoomable() != nullptr && !GetRows().empty() && mSelectedIndex >= 0)
    {
        const int h = GetRows().front()->getHeight();
        GetZoomable()->AutoScrollAt(0, static_cast<int>(h * mSelectedIndex), h * kVisibleScrollRows,
                                    std::numeric_limits<int>::max());
    }
    SmartComponent::PropagateVisibility(showing);
}

void SampleBrowserList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& /*event*/)
{
    SampleBrowserItem* row = OwnRow(component);
    if (row == nullptr)
        return;
    if (row->GetFullName() == mSelectedName)
        return;
    GuardedCall(LogPrefix(), "click",
                [&]
                {
                    if (mLook.mPopup)
                        mIsAdditionalElementClick(row->GetFullName() == mAdditionalElement ? 1 : 0);
                    OnItemSelected(row, false);
                });
}

} // namespace Quenmar::JuceQuenmarLib
