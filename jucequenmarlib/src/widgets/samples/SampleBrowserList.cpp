#include "widgets/samples/SampleBrowserList.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/ADrawable.h"
#include "graphics/AColour.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/utils.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleRowDrawing.h"
#include "widgets/samples/SampleGuardedCall.h"
#include "widgets/viewport/ZoomableComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Folders = SampleBrowserFolders;
namespace fs = std::filesystem;

constexpr const char* kLogPrefix = "SampleBrowserList : ";
constexpr const char* kFactory = "Factory";
constexpr float kGlyphHeightShare = 0.6f;
constexpr float kLogoWidthShare = 0.9f;
constexpr std::uint8_t kRemoveColouredAlpha = 178;
constexpr double kBankRowShare = 0.17;
constexpr double kBankWidthShare = 0.916;
constexpr double kBankGapShare = -0.2;
constexpr double kSampleWidthShare = 0.969;

std::string NodeText(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared, const char* name,
                     const std::string& fallback)
{
    if (node.first_attribute(name) == nullptr)
        return fallback;
    return shared.GetRequiredAttributeValue(name, &node, "");
}

} // namespace

// ---- SampleBrowserList --------------------------------------------------------------------------

SampleBrowserList::SampleBrowserList(const std::string& name) : SampleRowListOf(name, kLogPrefix, true)
{
    mStyle.mJustification = juce::Justification::centred;
    mStyle.mGlyphSizedText = true;
    mStyle.mPlainRemoveGlyph = true;
    mStyle.mIconsTakeClicks = true;
    RegisterSignal<int>("IsAdditionalElementClick", &mIsAdditionalElementClick);
    setWantsKeyboardFocus(true);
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

void SampleBrowserList::SetRootFolder(const std::string& folder, bool force, bool isFactory, bool withDefault)
{
    std::error_code error;
    if (!fs::is_directory(Folders::FromUtf8(folder), error) || (folder == mFolder && !force))
        return;
    mFolder = folder;
    DeleteRows();
    mSelectedIndex = -1;
    Populate(isFactory, withDefault);
    Relayout();
}

void SampleBrowserList::AddRow(const std::string& name, const SampleBrowserItem::Kind& kind,
                               Container* container)
{
    auto row = std::make_unique<SampleBrowserItem>(name, kind, mStyle);
    row->SetContainer(container);
    InsertRow(std::move(row), GetRows().size());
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

std::string SampleBrowserList::ComparedName(const SampleBrowserItem& row) const
{
    const fs::path path = Folders::FromUtf8(row.getName().toStdString());
    return mStyle.mShowExtension ? path.filename().u8string() : path.stem().u8string();
}

void SampleBrowserList::ShowSelected(SampleBrowserItem& row, bool selected)
{
    if (selected)
        row.ApplyColours(mStyle.mSelectedTextColour, mStyle.mSelectedBorderColour, mStyle.mBackgroundColour,
                         mStyle.mOverlayColour);
    else
        row.ApplyColours(mStyle.mTextColour, mStyle.mBorderColour, mStyle.mBackgroundColour,
                         mStyle.mOverlayColour);
}

void SampleBrowserList::SelectByName(const std::string& name)
{
    if (name.empty())
    {
        ClearSelection();
        return;
    }
    SelectFirst([&](const SampleBrowserItem& row) { return ComparedName(row) == name; });
    if (mSelectedIndex >= 0)
        mSelectedName = name;
}

void SampleBrowserList::OnItemSelected(SampleBrowserItem* row, bool /*confirm*/)
{
    if (row == nullptr)
        return;
    ScrollToRow(*row);
    TakeFocus();
}

void SampleBrowserList::MoveTo(std::int64_t row)
{
    SampleBrowserItem* item = RowAt(row);
    if (item == nullptr)
        return;
    OnItemSelected(item, true);
    mSelectedIndex = row;
}

bool SampleBrowserList::HandleCommonKeys(const juce::KeyPress& key)
{
    const std::int64_t count = static_cast<std::int64_t>(GetRows().size());
    if (key.isKeyCode(juce::KeyPress::upKey))
    {
        if (count > 0)
            MoveTo(mSelectedIndex < 0 ? 0 : mSelectedIndex == 0 ? -1 : mSelectedIndex - 1);
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::downKey))
    {
        if (count > 0)
            MoveTo(mSelectedIndex < 0 ? 0 : (mSelectedIndex + 1) % count);
        return true;
    }
    return false;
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
    }
    mStyle.mFont = text.GetScaledFont();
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
    LayoutItems();
}

bool SampleBrowserList::keyPressed(const juce::KeyPress& key)
{
    bool handled = false;
    GuardedCall(kLogPrefix, "key", [&] { handled = HandleCommonKeys(key); });
    return handled || SmartComponent::keyPressed(key);
}

void SampleBrowserList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& /*event*/)
{
    SampleBrowserItem* row = OwnRow(component);
    if (row == nullptr)
        return;
    const std::string name = row->getName().toStdString();
    if (name == mSelectedName)
        return;
    GuardedCall(kLogPrefix, "click",
                [&]
                {
                    if (!name.empty())
                        mIsAdditionalElementClick(name == mAdditionalElement ? 1 : 0);
                    OnItemSelected(row, false);
                });
}

// ---- SampleBankList -----------------------------------------------------------------------------

std::unique_ptr<SampleBankList> SampleBankList::Create(const rapidxml::xml_node<>& node,
                                                       const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<SampleBankList>(name);
    list->ReadColours(node, shared);
    list->SetIgnoredBanks(stlutils::Split(NodeText(node, shared, "ignore-banks", ""), ','));
    list->SetSampleType(NodeText(node, shared, "sample-type", "sample"));
    list->SetAdditionalElementName(NodeText(node, shared, "additional-element-name", ""));
    return list;
}

SampleBankList::SampleBankList(const std::string& name) : SampleBrowserList(name) {}

void SampleBankList::Populate(bool /*isFactory*/, bool /*withDefault*/)
{
    const std::string& root = GetFolder();
    if (mFactory)
    {
        std::vector<std::string> names =
            Folders::ListFolders(Folders::CategoryFolder(root, kFactory, mBankSubfolder), mIgnored);
        if (!GetAdditionalElementName().empty())
            names.insert(names.begin(), GetAdditionalElementName());
        SampleBrowserItem::Kind factory;
        factory.mIsFactory = factory.mIsBank = factory.mIsFolder = true;
        for (const std::string& bank : names)
            AddRow(bank, factory, nullptr);
    }
    if (!mUser)
        return;
    for (const std::string& bank : Folders::ListUserBanks(root, mBankSubfolder, mDefaultUserBank, mIgnored))
    {
        SampleBrowserItem::Kind user;
        user.mIsBank = user.mIsFolder = true;
        user.mIsProtected = bank == mDefaultUserBank;
        user.mWithIcon = false;
        AddRow(bank, user, this);
    }
}

int SampleBankList::LayoutItems()
{
    const int w = getWidth();
    const int h = static_cast<int>(w * kBankRowShare);
    const int step = h - static_cast<int>(h * kBankGapShare);
    const int rowWidth = static_cast<int>(w * kBankWidthShare);
    return PlaceRows(step, rowWidth, h);
}

void SampleBankList::RemoveItem(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->RemoveBank(name);
}

void SampleBankList::OnItemSelected(SampleBrowserItem* row, bool confirm)
{
    if (row == nullptr)
        return;
    const std::string name = row->getName().toStdString();
    if (mOwner != nullptr)
        mOwner->BankSelected(name, row->IsFactory() && name != mDefaultUserBank);
    SelectByName(name);
    SampleBrowserList::OnItemSelected(row, confirm);
}

std::string SampleBankList::GetRemoveConfirmationText(const std::string& name) const
{
    return BankRemovalText(name, true);
}

bool SampleBankList::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::rightKey))
    {
        if (mOwner != nullptr)
            GuardedCall(kLogPrefix, "key", [&] { mOwner->FocusSampleList(); });
        return true;
    }
    return SampleBrowserList::keyPressed(key);
}

// ---- SampleList ---------------------------------------------------------------------------------

std::unique_ptr<SampleList> SampleList::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    const double itemHeight =
        XMLUtils::GetAttributeWithMax<double>("item-height", &node, nullptr, shared.GetDoubleConstants(),
                                              kDefaultItemHeight, std::numeric_limits<double>::max());
    auto list = std::make_unique<SampleList>(
        name, itemHeight, Folders::ExtensionsOf(NodeText(node, shared, "wildcard", "*.wav")));
    list->ReadColours(node, shared);
    list->SetSampleType(NodeText(node, shared, "sample-type", "sample"));
    return list;
}

SampleList::SampleList(const std::string& name, double itemHeight, std::vector<std::string> extensions)
    : SampleBrowserList(name), mItemHeight(itemHeight), mExtensions(std::move(extensions))
{
}

void SampleList::Populate(bool isFactory, bool withDefault)
{
    if (withDefault)
    {
        SampleBrowserItem::Kind none;
        none.mIsFactory = none.mIsDefault = true;
        none.mWithIcon = false;
        AddRow(mDefaultSample, none, nullptr);
    }
    for (const std::string& path : Folders::ListFiles(Folders::FromUtf8(GetFolder()), mExtensions))
    {
        SampleBrowserItem::Kind sample;
        sample.mIsFactory = isFactory;
        sample.mWithIcon = false;
        AddRow(path, sample, this);
    }
}

int SampleList::LayoutItems()
{
    GetStyle().mShowExtension = false;
    const int h = static_cast<int>(GetComponentScale() * mItemHeight);
    const int rowWidth = static_cast<int>(getWidth() * kSampleWidthShare);
    return PlaceRows(h, rowWidth, h);
}

void SampleList::RemoveItem(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->DeleteSample(name);
}

void SampleList::OnItemSelected(SampleBrowserItem* row, bool confirm)
{
    if (row == nullptr)
        return;
    if (mOwner != nullptr)
        mOwner->SampleChosen(row->getName().toStdString(), row->IsDefault(), 0);
    SampleBrowserList::OnItemSelected(row, confirm);
}

std::string SampleList::GetRemoveConfirmationText(const std::string& name) const
{
    return SampleRemovalText(name, true);
}

bool SampleList::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::leftKey))
    {
        if (mOwner != nullptr)
            GuardedCall(kLogPrefix, "key", [&] { mOwner->FocusBankList(); });
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::returnKey))
    {
        if (mOwner != nullptr && mSelectedIndex >= 0)
            GuardedCall(kLogPrefix, "key", [&] { mOwner->CloseAfterChoice(mSelectedName); });
        return true;
    }
    return SampleBrowserList::keyPressed(key);
}

void SampleList::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    const std::vector<SampleBrowserItem*>& rows = GetRows();
    const int thickness = static_cast<int>(GetStyle().mBorderThickness);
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

void SampleList::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                               const juce::MouseEvent& /*event*/)
{
    if (mOwner != nullptr)
        GuardedCall(kLogPrefix, "double click",
                    [&] { mOwner->CloseAfterChoice(component->getName().toStdString()); });
}

} // namespace Quenmar::JuceQuenmarLib
