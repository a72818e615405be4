#include "widgets/samples/SampleFolderExplorer.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleRowDrawing.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;
namespace fs = std::filesystem;

std::string LastComponent(const std::string& path)
{
    return Folders::FromUtf8(path).filename().u8string();
}

} // namespace

std::unique_ptr<SampleFolderExplorer> SampleFolderExplorer::Create(const rapidxml::xml_node<>& node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared)
{
    const float indent = XMLUtils::GetAttributeWithMax<float>("folder-item-offsetx", &node, nullptr,
                                                              shared.GetDoubleConstants(), kDefaultIndent,
                                                              std::numeric_limits<float>::max());
    const rapidxml::xml_attribute<>* wildcard = node.first_attribute("wildcard");
    const std::string text =
        wildcard == nullptr ? std::string("*.wav") : shared.ResolveConstants(wildcard->value());
    auto explorer = std::make_unique<SampleFolderExplorer>(name, Folders::AllExtensionsOf(text), indent);
    explorer->ReadListAttributes(node, shared);
    return explorer;
}

SampleFolderExplorer::SampleFolderExplorer(const std::string& name, std::vector<std::string> extensions,
                                           float indent)
    : SampleList(name, std::move(extensions), SampleListLook::Panel()), mIndent(indent)
{
}

void SampleFolderExplorer::Populate(bool isFactory, bool /*addNoneRow*/)
{
    AddFolderContents(GetRootFolder(), 0, 0, isFactory);
    RestoreExpandedPath();
    FindMarkedRows();
}

void SampleFolderExplorer::AddFolderContents(const std::string& folder, std::size_t first,
                                             std::uint64_t depth, bool isFactory)
{
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(Folders::FromUtf8(folder), error), end; !error && it != end;
         it.increment(error))
    {
        std::error_code typeError;
        if (it->is_directory(typeError))
            folders.push_back(Folders::ToUtf8(it->path()));
        else if (Folders::IsAccepted(it->path(), mExtensions))
            files.push_back(Folders::ToUtf8(it->path()));
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    std::size_t index = first;
    for (const std::string& path : folders)
        InsertRow(path, index++, true, depth, isFactory);
    for (const std::string& path : files)
        InsertRow(path, index++, false, depth, isFactory);
}

void SampleFolderExplorer::InsertRow(const std::string& path, std::size_t index, bool isFolder,
                                     std::uint64_t depth, bool isFactory)
{
    SampleBrowserItem::Kind kind;
    kind.mIsFactory = isFactory;
    kind.mIsBank = !IsFolderMode();
    kind.mIsFolder = isFolder;
    kind.mFolderMode = IsFolderMode();
    InsertItem(path, kind, index, true).mDepth = depth;
}

void SampleFolderExplorer::FindCursorRow(const SampleBrowserItem& row)
{
    const std::vector<SampleBrowserItem*>& rows = GetRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->GetFullName() == row.GetFullName())
        {
            mCursor = static_cast<std::int64_t>(i);
            return;
        }
}

void SampleFolderExplorer::StoreExpandedPath(const SampleBrowserItem& row)
{
    mExpandedPath.clear();
    const std::string name = row.GetFullName();
    const std::string rest = name.size() > GetRootFolder().size() ? name.substr(GetRootFolder().size()) : "";
    for (const fs::path& part : Folders::FromUtf8(rest))
        if (part.u8string().size() > 1)
            mExpandedPath.push_back(part.u8string());
}

void SampleFolderExplorer::ApplyExpandCollapse()
{
    for (std::size_t i = 0; i < GetRows().size(); ++i)
    {
        SampleBrowserItem& row = *GetRows()[i];
        if (row.mExpandRequested)
        {
            // A factory folder's contents are factory content too: no removal offered.
            AddFolderContents(row.GetFullName(), i + 1, row.mDepth + 1, row.IsFactory());
            row.mExpandRequested = false;
            row.mExpanded = true;
            row.SetFolderGlyph(SampleBrowserItem::kFolderOpenGlyph);
        }
        else if (row.mCollapseRequested)
        {
            while (i + 1 < GetRows().size() && GetRows()[i + 1]->mDepth >= row.mDepth + 1)
                DeleteItemAt(i + 1);
            row.mCollapseRequested = false;
            row.mExpanded = false;
            row.SetFolderGlyph(SampleBrowserItem::kFolderClosedGlyph);
        }
    }
}

void SampleFolderExplorer::RestoreExpandedPath()
{
    std::size_t k = 0;
    for (std::size_t i = 0; i < GetRows().size(); ++i)
    {
        SampleBrowserItem& row = *GetRows()[i];
        if (k < mExpandedPath.size() && row.IsFolder() &&
            LastComponent(row.GetFullName()) == mExpandedPath[k])
        {
            row.mExpanded = true;
            row.SetFolderGlyph(SampleBrowserItem::kFolderOpenGlyph);
            AddFolderContents(row.GetFullName(), i + 1, row.mDepth + 1, row.IsFactory());
            ++k;
        }
    }
}

int SampleFolderExplorer::LayoutItems()
{
    GetStyle().mShowExtension = false;
    const Metrics m = RowMetrics();
    const std::vector<SampleBrowserItem*>& rows = GetRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const int x = RowPixels(static_cast<double>(rows[i]->mDepth) * mIndent);
        rows[i]->setBounds(x, (m.mHeight + m.mGap) * static_cast<int>(i), getWidth() - x - m.mInset,
                           m.mHeight);
        StyleRow(*rows[i], i);
    }
    return (m.mHeight + m.mGap) * static_cast<int>(rows.size() + 1);
}

void SampleFolderExplorer::OnItemSelected(SampleBrowserItem* row, bool confirm)
{
    if (row == nullptr)
        return;
    FindCursorRow(*row);
    if (!row->IsFolder())
    {
        SampleList::OnItemSelected(row, confirm);
        return;
    }
    StoreExpandedPath(*row);
    if (row->mExpanded)
    {
        row->mCollapseRequested = true;
        if (!mExpandedPath.empty())
            mExpandedPath.pop_back();
    }
    else
        row->mExpandRequested = true;
    ApplyExpandCollapse();
    FindMarkedRows();
    Relayout();
    if (!hasKeyboardFocus(true))
    {
        setWantsKeyboardFocus(true);
        if (isShowing())
            grabKeyboardFocus();
    }
}

bool SampleFolderExplorer::MoveCursor(std::int64_t to)
{
    SampleBrowserItem* target = RowAt(to);
    if (target == nullptr || to == mCursor)
        return false;
    mCursor = to;
    if (!target->IsFolder() && GetOwner() != nullptr)
        GetOwner()->SampleCued(target->GetFullName(), target->mDepth);
    return true;
}

bool SampleFolderExplorer::keyPressed(const juce::KeyPress& key)
{
    SampleBrowserItem* cursor = RowAt(mCursor);
    if (cursor == nullptr)
        return false;
    const bool isReturn = key.isKeyCode(juce::KeyPress::returnKey);
    const bool isLeft = key.isKeyCode(juce::KeyPress::leftKey);
    const bool isRight = key.isKeyCode(juce::KeyPress::rightKey);
    const bool isUp = key.isKeyCode(juce::KeyPress::upKey);
    const bool isDown = key.isKeyCode(juce::KeyPress::downKey);
    if (!isReturn && !isLeft && !isRight && !isUp && !isDown)
        return false;
    const std::int64_t before = mCursor;
    const std::int64_t cued = std::max<std::int64_t>(GetSelectedIndex(false), 0);
    // On a sample the keys act on the cued sample; with nothing cued the
    // first row stands in, and a folder there is left as it is rather than
    // opened or closed by a key meant for a sample.
    const auto actOnCued = [&](bool confirm)
    {
        SampleBrowserItem* target = RowAt(cued);
        if (target == nullptr || target->IsFolder())
            return;
        OnItemSelected(target, confirm);
        SetSelectedIndex(cued, confirm);
    };
    NewSampleBrowserGuarded("key",
                            [&]
                            {
                                const bool folder = cursor->IsFolder();
                                if (isReturn && folder)
                                    OnItemSelected(cursor, true);
                                else if (isReturn)
                                    actOnCued(true);
                                else if (isLeft && cursor->mDepth == 0)
                                {
                                    if (GetOwner() != nullptr)
                                        GetOwner()->FocusBankList();
                                }
                                else if (isLeft && folder && cursor->mExpanded)
                                    OnItemSelected(cursor, true);
                                else if (isRight && folder && !cursor->mExpanded)
                                    OnItemSelected(cursor, true);
                                else if (isRight && !folder)
                                    actOnCued(false);
                                else if (isUp)
                                    MoveCursor(mCursor - 1);
                                else if (isDown)
                                    MoveCursor(mCursor + 1);
                            });
    const SampleBrowserItemStyle& style = GetStyle();
    if (mCursor != before)
    {
        if (SampleBrowserItem* previous = RowAt(before))
            previous->SetBorderColour(style.mBorderColour);
    }
    if (SampleBrowserItem* now = RowAt(mCursor))
    {
        if (mCursor != before)
            now->SetBorderColour(style.mSelectedBorderColour);
        ScrollToRow(*now);
        now->repaint();
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
