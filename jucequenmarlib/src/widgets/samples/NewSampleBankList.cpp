#include "widgets/samples/NewSampleBankList.h"

#include <filesystem>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/utils.h"
#include "widgets/samples/NewSampleExplorerFile.h"
#include "widgets/samples/SampleBrowserFolders.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;
namespace fs = std::filesystem;

constexpr double kRowShare = 0.17;
constexpr double kInsetShare = 0.084;
constexpr double kGapShare = 0.2;

std::string NodeText(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared, const char* name,
                     const std::string& fallback)
{
    const rapidxml::xml_attribute<>* attribute = node.first_attribute(name);
    return attribute == nullptr ? fallback : shared.ResolveConstants(attribute->value());
}

std::vector<std::string> SplitComma(const std::string& text)
{
    return stlutils::Split(text, ',');
}

} // namespace

std::unique_ptr<NewSampleBankList> NewSampleBankList::Create(const rapidxml::xml_node<>& node,
                                                             const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<NewSampleBankList>(name);
    list->ReadAttributes(node, shared);
    list->SetIgnoredBanks(SplitComma(NodeText(node, shared, "ignore-banks", "")));
    list->SetSampleType(NodeText(node, shared, "sample-type", "sample"));
    return list;
}

NewSampleBankList::NewSampleBankList(const std::string& name)
    : SampleBrowserList(name, SampleListLook::Panel())
{
}

void NewSampleBankList::Populate(bool /*isFactory*/, bool /*addNoneRow*/)
{
    if (mLibrary)
        PopulateLibrary();
    else
        PopulateExplorer();
}

void NewSampleBankList::PopulateLibrary()
{
    const std::string& root = GetRootFolder();
    SampleBrowserItem::Kind factory;
    factory.mIsFactory = factory.mIsBank = factory.mIsFolder = true;
    for (const std::string& bank :
         Folders::ListFolders(Folders::CategoryFolder(root, "Factory", mBankSubfolder), mIgnored))
        InsertItem(bank, factory, GetRows().size(), false);
    SampleBrowserItem::Kind user;
    user.mIsBank = user.mIsFolder = true;
    for (const std::string& bank : Folders::ListUserBanks(root, mBankSubfolder, mDefaultUserBank, mIgnored))
    {
        SampleBrowserItem::Kind kind = user;
        kind.mIsDefault = bank == mDefaultUserBank;
        InsertItem(bank, kind, GetRows().size(), true);
    }
}

void NewSampleBankList::PopulateExplorer()
{
    const fs::path file = Folders::FromUtf8(GetRootFolder()) / kExplorerFile;
    std::error_code error;
    if (!fs::exists(file, error))
        return;
    NewSampleExplorerFile::Entries entries;
    if (!NewSampleExplorerFile::Read(file, entries))
        QUENMAR_LOG("internal", LogLevel::Error, "Cannot parse ", Folders::ToUtf8(file));
    SampleBrowserItem::Kind kind;
    kind.mIsFolder = true;
    for (const std::string& path : entries)
        InsertItem(path, kind, GetRows().size(), true);
}

void NewSampleBankList::SelectByName(const std::string& name)
{
    SampleBrowserList::SelectByName(name);
    if (SampleBrowserItem* row = RowAt(mSelectedIndex))
        mSelectedRow = row;
}

int NewSampleBankList::LayoutItems()
{
    const SampleBrowserItemStyle& style = GetStyle();
    const double w = getWidth();
    const double s = style.mScale;
    const int h = static_cast<int>(style.mItemHeight != 0.0f ? s * style.mItemHeight : w * kRowShare);
    const int inset = static_cast<int>(style.mPaddingX >= 0.0f ? s * style.mPaddingX : w * kInsetShare);
    const int gap = static_cast<int>(style.mPaddingY >= 0.0f ? s * style.mPaddingY : h * kGapShare);
    const std::vector<SampleBrowserItem*>& rows = GetRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        rows[i]->setBounds(0, (h + gap) * static_cast<int>(i), getWidth() - inset, h);
        rows[i]->ApplyStyle(style);
        if (static_cast<std::int64_t>(i) == mSelectedIndex)
            ApplySelected(*rows[i]);
    }
    return (h + gap) * static_cast<int>(rows.size() + 1);
}

void NewSampleBankList::RemoveItem(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->RemoveBank(name);
}

void NewSampleBankList::OnItemSelected(SampleBrowserItem* row, bool /*confirm*/)
{
    if (row == nullptr)
        return;
    mSelectedRow = row;
    const std::string name = row->GetFullName();
    if (mOwner != nullptr)
        mOwner->BankSelected(name, row->IsFactory() && name != mDefaultUserBank);
    ScrollToRow(*row);
    TakeFocus();
}

std::string NewSampleBankList::GetRemoveConfirmationText(const std::string& name) const
{
    return BankRemovalText(name, false);
}

void NewSampleBankList::OnItemRemoved(SampleBrowserItem& row)
{
    if (&row == mSelectedRow)
        mSelectedRow = nullptr;
}

bool NewSampleBankList::keyPressed(const juce::KeyPress& key)
{
    const auto n = static_cast<std::int64_t>(GetRows().size());
    const auto select = [&](std::int64_t index)
    {
        if (index < 0 || index >= n)
            return;
        NewSampleBrowserGuarded("key",
                                [&]
                                {
                                    OnItemSelected(RowAt(index), true);
                                    SetSelectedIndex(index, true);
                                });
    };
    if (key.isKeyCode(juce::KeyPress::upKey))
    {
        select(mSelectedIndex < 0 ? 0 : mSelectedIndex - 1);
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::downKey))
    {
        select(mSelectedIndex < 0 ? 0 : (mSelectedIndex + 1) % std::max<std::int64_t>(n, 1));
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::rightKey))
    {
        if (mOwner != nullptr)
            NewSampleBrowserGuarded("key", [this] { mOwner->FocusSampleList(); });
        return true;
    }
    return SmartComponent::keyPressed(key);
}

} // namespace Quenmar::JuceQuenmarLib
