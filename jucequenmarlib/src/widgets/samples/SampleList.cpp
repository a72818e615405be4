#include "widgets/samples/SampleList.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleGuardedCall.h"
#include "widgets/samples/SampleRowDrawing.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;

constexpr double kInsetShare = 0.031;
constexpr double kPopupWidthShare = 0.969;

std::string Forward(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

} // namespace

std::unique_ptr<SampleList> SampleList::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    const std::string wildcard = AttributeText(node, shared, "wildcard", "*.wav");
    auto list =
        std::make_unique<SampleList>(name, Folders::AllExtensionsOf(wildcard), SampleListLook::Panel());
    list->ReadListAttributes(node, shared);
    return list;
}

std::unique_ptr<SampleList> SampleList::CreatePopup(const rapidxml::xml_node<>& node, const std::string& name,
                                                    DeclarativeUI::SShared& shared)
{
    const float itemHeight =
        XMLUtils::GetAttributeWithMax<float>("item-height", &node, nullptr, shared.GetDoubleConstants(),
                                             kDefaultItemHeight, std::numeric_limits<float>::max());
    auto list = MakePopup(name, itemHeight,
                          Folders::ExtensionsOf(PopupAttributeText(node, shared, "wildcard", "*.wav")));
    list->ReadColours(node, shared);
    list->SetSampleType(PopupAttributeText(node, shared, "sample-type", "sample"));
    return list;
}

std::unique_ptr<SampleList> SampleList::MakePopup(const std::string& name, float itemHeight,
                                                  std::vector<std::string> extensions)
{
    auto list = std::make_unique<SampleList>(name, std::move(extensions), SampleListLook::Popup());
    list->GetStyle().mItemHeight = itemHeight;
    // Rows of the pop-up's list have no icons; Return and a double click close the browser.
    list->GetStyle().mDisplayIcon = false;
    list->mCloseOnDoubleClick = true;
    return list;
}

SampleList::SampleList(const std::string& name, std::vector<std::string> extensions, SampleListLook look)
    : SampleBrowserList(name, look), mExtensions(std::move(extensions))
{
}

void SampleList::ReadListAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    mUseCueItem =
        XMLUtils::GetBoolAttribute("use-cue-item", &node, style, false, shared.GetDoubleConstants());
    mHighlightLastLine =
        XMLUtils::GetBoolAttribute("highlight-last-line", &node, style, true, shared.GetDoubleConstants());
    mCloseOnDoubleClick = XMLUtils::GetBoolAttribute("close-on-item-double-click", &node, style, false,
                                                     shared.GetDoubleConstants());
    ReadAttributes(node, shared);
    if (GetStyle().mItemHeight == 0.0f)
        GetStyle().mItemHeight = kDefaultItemHeight;
    SetSampleType(AttributeText(node, shared, "sample-type", "sample"));
}

void SampleList::Populate(bool isFactory, bool addNoneRow)
{
    const std::vector<std::string> paths =
        Folders::ListFiles(Folders::FromUtf8(GetRootFolder()), mExtensions);
    if (addNoneRow)
    {
        SampleBrowserItem::Kind none;
        none.mIsFactory = none.mIsDefault = true;
        InsertItem(mNoneRow, none, GetRows().size(), false);
    }
    SampleBrowserItem::Kind file;
    file.mIsFactory = isFactory;
    for (const std::string& path : paths)
        InsertItem(path, file, GetRows().size(), true);
    // The keys step on from the cued sample where the new rows still list
    // it, never from the place it had among the rows that went.
    if (!IsPopup())
        FindMarkedRows();
}

SampleList::Metrics SampleList::RowMetrics() const
{
    const SampleBrowserItemStyle& style = GetStyle();
    const float s = style.mScale;
    Metrics metrics;
    metrics.mHeight = RowPixels(s * style.mItemHeight);
    metrics.mInset = RowPixels(style.mPaddingX >= 0.0f ? s * style.mPaddingX : getWidth() * kInsetShare);
    metrics.mGap = RowPixels(style.mPaddingY >= 0.0f ? s * style.mPaddingY : 0.0f);
    return metrics;
}

void SampleList::FindMarkedRows()
{
    const auto indexOf = [this](const std::string& name) -> std::int64_t
    {
        const std::vector<SampleBrowserItem*>& rows = GetRows();
        for (std::size_t i = 0; i < rows.size() && !name.empty(); ++i)
            if (rows[i]->GetFullName() == name)
                return static_cast<std::int64_t>(i);
        return -1;
    };
    mSelectedIndex = indexOf(mSelectedName);
    mPreselectedIndex = indexOf(mPreselectedName);
}

void SampleList::StyleRow(SampleBrowserItem& row, std::size_t index)
{
    // Laying out happens on every resize and every opened folder; the
    // borders are what selection and the keys last made them.
    const juce::Colour border = row.GetBorderColour();
    const SampleBrowserItemStyle& style = GetStyle();
    row.ApplyStyle(style);
    if (static_cast<std::int64_t>(index) == mSelectedIndex)
        row.ApplyColours(style.mSelectedTextColour, border, style.mSelectedBackgroundColour,
                         style.mSelectedBackgroundColour);
    else
        row.SetBorderColour(border);
}

int SampleList::LayoutPopupRows()
{
    const int h = RowPixels(GetComponentScale() * GetStyle().mItemHeight);
    return PlaceRows(h, static_cast<int>(getWidth() * kPopupWidthShare), h);
}

int SampleList::LayoutItems()
{
    GetStyle().mShowExtension = false;
    if (IsPopup())
        return LayoutPopupRows();
    const Metrics m = RowMetrics();
    const std::vector<SampleBrowserItem*>& rows = GetRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        rows[i]->setBounds(0, (m.mHeight + m.mGap) * static_cast<int>(i), getWidth() - m.mInset, m.mHeight);
        StyleRow(*rows[i], i);
    }
    return (m.mHeight + m.mGap) * static_cast<int>(rows.size() + 1);
}

std::int64_t SampleList::GetSelectedIndex(bool which) const
{
    return which || IsPopup() ? mSelectedIndex : mPreselectedIndex;
}

void SampleList::SetSelectedIndex(std::int64_t index, bool which)
{
    if (which || IsPopup())
    {
        mSelectedIndex = index;
        return;
    }
    // Named too, so that the mark is found again once the rows are rebuilt.
    mPreselectedIndex = index;
    const SampleBrowserItem* row = RowAt(index);
    mPreselectedName = row != nullptr ? row->GetFullName() : std::string();
}

void SampleList::SelectByName(const std::string& name)
{
    if (IsPopup())
        SampleBrowserList::SelectByName(name);
    else
        SelectByName(name, false);
}

void SampleList::SelectByName(const std::string& name, bool preselect)
{
    if (name.empty())
    {
        ClearSelection();
        return;
    }
    if (!preselect)
    {
        mSelectedName.clear();
        mSelectedIndex = -1;
    }
    const SampleBrowserItemStyle& style = GetStyle();
    const std::vector<SampleBrowserItem*>& rows = GetRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SampleBrowserItem& row = *rows[i];
        const bool match = Forward(row.GetFullName()) == name;
        if (preselect)
        {
            if (match)
            {
                mPreselectedName = row.GetFullName();
                mPreselectedIndex = static_cast<std::int64_t>(i);
            }
            row.SetBorderColour(match ? style.mSelectedBorderColour : style.mBorderColour);
            continue;
        }
        if (match)
        {
            mSelectedName = row.GetFullName();
            mSelectedIndex = static_cast<std::int64_t>(i);
        }
        const juce::Colour border =
            mUseCueItem ? row.GetBorderColour() : (match ? style.mSelectedBorderColour : style.mBorderColour);
        if (match)
            row.ApplyColours(style.mSelectedTextColour, border, style.mSelectedBackgroundColour,
                             style.mSelectedBackgroundColour);
        else
            row.ApplyColours(style.mTextColour, border, style.mBackgroundColour, style.mOverlayColour);
    }
    repaint();
}

void SampleList::RemoveItem(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->DeleteSample(name);
}

void SampleList::OnItemSelected(SampleBrowserItem* row, bool confirm)
{
    if (row == nullptr || row->IsFolder())
        return;
    // What the owner does with the choice may rebuild the rows (a receiver
    // of its signals showing another bank): the row may be gone after it.
    const juce::Component::SafePointer<SampleBrowserItem> chosen(row);
    if (mOwner != nullptr)
    {
        if (mUseCueItem && !confirm)
            mOwner->SampleCued(row->GetFullName(), row->mDepth);
        else
            mOwner->SampleChosen(row->GetFullName(), row->IsDefault(), row->mDepth);
    }
    if (chosen != nullptr)
        ScrollToRow(*chosen);
    TakeFocus();
}

std::string SampleList::GetRemoveConfirmationText(const std::string& name) const
{
    return SampleRemovalText(name, IsPopup());
}

bool SampleList::PopupKeyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::leftKey))
    {
        if (mOwner != nullptr)
            GuardedCall(LogPrefix(), "key", [&] { mOwner->FocusBankList(); });
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::returnKey))
    {
        if (mOwner != nullptr && mSelectedIndex >= 0)
            GuardedCall(LogPrefix(), "key", [&] { mOwner->CloseAfterChoice(mSelectedName); });
        return true;
    }
    return MoveByArrowKeys(key, true) || SmartComponent::keyPressed(key);
}

bool SampleList::keyPressed(const juce::KeyPress& key)
{
    if (IsPopup())
        return PopupKeyPressed(key);
    // Up and Down cue the row (or choose it, in a list without a cue).
    if (MoveByArrowKeys(key, false))
        return true;
    if (key.isKeyCode(juce::KeyPress::leftKey))
    {
        if (mOwner != nullptr)
            NewSampleBrowserGuarded("key", [this] { mOwner->FocusBankList(); });
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::returnKey))
    {
        // The none row's text is its label, not a path: choosing it clears the sample.
        const SampleBrowserItem* selected = RowAt(mSelectedIndex);
        const bool isNone = selected != nullptr && selected->IsDefault();
        if (mOwner != nullptr && !mSelectedName.empty())
            NewSampleBrowserGuarded("key",
                                    [this, isNone] { mOwner->SampleChosen(mSelectedName, isNone, 0); });
        return true;
    }
    return SmartComponent::keyPressed(key);
}

void SampleList::PaintPopupSeparators(juce::Graphics& g)
{
    const std::vector<SampleBrowserItem*>& rows = GetRows();
    const int thickness = RowPixels(GetStyle().mBorderThickness);
    if (rows.empty() || thickness < 1)
        return;
    const juce::Colour idle = GetStyle().mTextColour.withAlpha(kSeparatorAlpha);
    const juce::Colour selected = GetStyle().mSelectedTextColour;
    const std::int64_t chosen = mSelectedIndex;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const std::int64_t index = static_cast<std::int64_t>(i);
        const bool edge = chosen >= 0 && (index == chosen || (index != 0 && index == chosen + 1));
        g.setColour(edge ? selected : idle);
        g.fillRect(rows[i]->getX(), rows[i]->getY(), rows[i]->getWidth(), thickness);
    }
    const SampleBrowserItem& last = *rows.back();
    g.setColour(chosen == static_cast<std::int64_t>(rows.size()) - 1 ? selected : idle);
    g.fillRect(last.getX(), last.getBottom(), last.getWidth(), thickness);
}

void SampleList::PaintBackground(juce::Graphics& g)
{
    // The pop-up's list draws only the separators around its rows, which
    // carry the list's background themselves.
    if (IsPopup())
    {
        PaintPopupSeparators(g);
        return;
    }
    const std::vector<SampleBrowserItem*>& rows = GetRows();
    if (rows.empty())
        return;
    const SampleBrowserItemStyle& style = GetStyle();
    const int t = RowPixels(style.mBorderThickness);
    g.setColour(style.mTextColour.withAlpha(kSeparatorAlpha));
    for (const SampleBrowserItem* row : rows)
        g.fillRect(row->getX(), row->getY(), row->getWidth(), t);
    const SampleBrowserItem& last = *rows.back();
    if (mHighlightLastLine && mSelectedIndex == static_cast<std::int64_t>(rows.size()) - 1)
        g.setColour(style.mSelectedTextColour);
    g.fillRect(last.getX(), last.getBottom() - t, last.getWidth(), t);
}

void SampleList::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                               const juce::MouseEvent& /*event*/)
{
    auto* row = dynamic_cast<SampleBrowserItem*>(component);
    if (row == nullptr || mOwner == nullptr)
        return;
    GuardedCall(LogPrefix(), "double click",
                [&]
                {
                    const std::string name = row->GetFullName();
                    if (mUseCueItem)
                    {
                        if (row->IsFolder())
                            return;
                        mOwner->SampleChosen(name, row->IsDefault(), row->mDepth);
                        mOwner->CloseAfterChoice(name);
                    }
                    else if (mCloseOnDoubleClick)
                        mOwner->CloseAfterChoice(name);
                });
}

} // namespace Quenmar::JuceQuenmarLib
