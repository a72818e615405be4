#include "widgets/samples/SampleBankList.h"

#include <filesystem>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/utils.h"
#include "widgets/samples/NewSampleExplorerFile.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleGuardedCall.h"
#include "widgets/samples/SampleRowDrawing.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;
namespace fs = std::filesystem;

constexpr double kRowShare = 0.17;
constexpr double kInsetShare = 0.084;
constexpr double kGapShare = 0.2;
constexpr double kPopupWidthShare = 0.916;

std::vector<std::string> SplitComma(const std::string& text)
{
    return stlutils::Split(text, ',');
}

} // namespace

std::unique_ptr<SampleBankList> SampleBankList::Create(const rapidxml::xml_node<>& node,
                                                       const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<SampleBankList>(name, SampleListLook::Panel());
    list->ReadAttributes(node, shared);
    list->SetIgnoredBanks(SplitComma(AttributeText(node, shared, "ignore-banks", "")));
    list->SetSampleType(AttributeText(node, shared, "sample-type", "sample"));
    return list;
}

std::unique_ptr<SampleBankList> SampleBankList::CreatePopup(const rapidxml::xml_node<>& node,
                                                            const std::string& name,
                                                            DeclarativeUI::SShared& shared)
{
    const auto text = [&](const char* attribute, const char* fallback)
    {
        return node.first_attribute(attribute) != nullptr
                   ? shared.GetRequiredAttributeValue(attribute, &node, "")
                   : std::string(fallback);
    };
    auto list = MakePopup(name);
    list->ReadColours(node, shared);
    list->SetIgnoredBanks(SplitComma(text("ignore-banks", "")));
    list->SetSampleType(text("sample-type", "sample"));
    list->SetAdditionalElementName(text("additional-element-name", ""));
    return list;
}

std::unique_ptr<SampleBankList> SampleBankList::MakePopup(const std::string& name)
{
    return std::make_unique<SampleBankList>(name, SampleListLook::Popup());
}

SampleBankList::SampleBankList(const std::string& name, SampleListLook look) : SampleBrowserList(name, look)
{
}

void SampleBankList::Populate(bool /*isFactory*/, bool /*addNoneRow*/)
{
    if (mLibrary)
        PopulateLibrary();
    else
        PopulateExplorer();
}

void SampleBankList::PopulateLibrary()
{
    const std::string& root = GetRootFolder();
    if (mFactory)
    {
        std::vector<std::string> names =
            Folders::ListFolders(Folders::CategoryFolder(root, "Factory", mBankSubfolder), mIgnored);
        if (!GetAdditionalElementName().empty())
            names.insert(names.begin(), GetAdditionalElementName());
        SampleBrowserItem::Kind factory;
        factory.mIsFactory = factory.mIsBank = factory.mIsFolder = true;
        for (const std::string& bank : names)
            InsertItem(bank, factory, GetRows().size(), false);
    }
    if (!mUser)
        return;
    for (const std::string& bank : Folders::ListUserBanks(root, mBankSubfolder, mDefaultUserBank, mIgnored))
    {
        SampleBrowserItem::Kind user;
        user.mIsBank = user.mIsFolder = true;
        // The pop-up keeps its default user bank and shows user banks without icons.
        if (IsPopup())
        {
            user.mIsProtected = bank == mDefaultUserBank;
            user.mWithIcon = false;
        }
        else
            user.mIsDefault = bank == mDefaultUserBank;
        InsertItem(bank, user, GetRows().size(), true);
    }
}

void SampleBankList::PopulateExplorer()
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

void SampleBankList::SelectByName(const std::string& name)
{
    SampleBrowserList::SelectByName(name);
    if (SampleBrowserItem* row = RowAt(mSelectedIndex))
        mSelectedRow = row;
}

void SampleBankList::SelectBank(const std::string& name, bool isFactory)
{
    SelectByName(name);
    const SampleBrowserItem* first = RowAt(mSelectedIndex);
    if (first == nullptr || first->IsFactory() == isFactory)
        return;
    const std::string named = first->GetFullName();
    SelectFirst([&](const SampleBrowserItem& row)
                { return row.GetFullName() == named && row.IsFactory() == isFactory; });
    if (SampleBrowserItem* row = RowAt(mSelectedIndex))
    {
        mSelectedName = named;
        mSelectedRow = row;
    }
    else
        SelectByName(name);
}

int SampleBankList::LayoutItems()
{
    const SampleBrowserItemStyle& style = GetStyle();
    const double w = getWidth();
    if (IsPopup())
    {
        const int h = static_cast<int>(w * kRowShare);
        return PlaceRows(h + static_cast<int>(h * kGapShare), static_cast<int>(w * kPopupWidthShare), h);
    }
    const double s = style.mScale;
    const int h = RowPixels(style.mItemHeight != 0.0f ? s * style.mItemHeight : w * kRowShare);
    const int inset = RowPixels(style.mPaddingX >= 0.0f ? s * style.mPaddingX : w * kInsetShare);
    const int gap = RowPixels(style.mPaddingY >= 0.0f ? s * style.mPaddingY : h * kGapShare);
    return PlaceRows(h + gap, getWidth() - inset, h);
}

void SampleBankList::RemoveItem(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->RemoveBank(name);
}

void SampleBankList::OnItemSelected(SampleBrowserItem* row, bool /*confirm*/)
{
    if (row == nullptr)
        return;
    mSelectedRow = row;
    const std::string name = row->GetFullName();
    // A receiver of what the owner tells may have the banks listed again.
    const juce::Component::SafePointer<SampleBrowserItem> chosen(row);
    if (mOwner != nullptr)
        mOwner->BankSelected(name, row->IsFactory() && name != mDefaultUserBank);
    if (IsPopup())
        SelectByName(name);
    if (chosen != nullptr)
        Reveal(*chosen);
    else
        TakeFocus();
}

std::string SampleBankList::GetRemoveConfirmationText(const std::string& name) const
{
    return BankRemovalText(name, IsPopup());
}

void SampleBankList::OnItemRemoved(SampleBrowserItem& row)
{
    if (&row == mSelectedRow)
        mSelectedRow = nullptr;
}

bool SampleBankList::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::rightKey))
    {
        if (mOwner != nullptr)
            GuardedCall(LogPrefix(), "key", [this] { mOwner->FocusSampleList(); });
        return true;
    }
    return MoveByArrowKeys(key, true) || SmartComponent::keyPressed(key);
}

} // namespace Quenmar::JuceQuenmarLib
