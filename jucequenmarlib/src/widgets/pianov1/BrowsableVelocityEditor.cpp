#include "widgets/pianov1/BrowsableVelocityEditor.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/ADrawable.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "log/LogHelpers.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/QuenmarDialog.h"
#include "widgets/pianov1/DeprecatedVelocityCurveEditor.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kSymbolFont = "Quenmar.ttf";
constexpr juce::juce_wchar kDeleteMark = 0xE905;
constexpr float kLoadingItemHeight = 52.0f;
/// The item's name fills 55 % of its height from 9 % of its width; the delete
/// mark, 70 % of the height, sits in the last tenth; a press on the last 7 % deletes.
constexpr float kTextHeight = 0.55f;
constexpr float kTextLeft = 0.09f;
constexpr float kTextWidth = 0.9f;
constexpr float kMarkHeight = 0.7f;
constexpr float kMarkLeft = 0.9f;
constexpr float kMarkWidth = 0.1f;
constexpr float kDeleteZone = 0.93f;
/// The current entry's background: the hover colour five sixths of the way from white.
constexpr float kCurrentShade = 0.8333333f;
constexpr char kNoProfileYet = static_cast<char>(255);
constexpr const char* kDialogTitle = "Save current velocity curve";
constexpr const char* kDialogMessage = "Please choose a new name \nfor this velocity curve";
constexpr int kMessageHeight = 50;
constexpr int kFieldHeight = 25;
constexpr const char* kLogCategory = "midi";

juce::Colour ReadColour(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                        const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute == nullptr ? juce::Colour(0x00000000u)
                                : AColour::ParseColour(shared, attribute->value());
}

bool IsTransparentWhite(juce::Colour colour)
{
    return colour.getARGB() == 0x00FFFFFFu;
}

juce::Colour CurrentBackground(juce::Colour hover)
{
    auto lift = [](juce::uint8 c) { return static_cast<juce::uint8>(255.0f - (255.0f - c) * kCurrentShade); };
    return juce::Colour(lift(hover.getRed()), lift(hover.getGreen()), lift(hover.getBlue()),
                        hover.getAlpha());
}

/// The font of the delete mark; without it the menu still lists the profiles.
juce::Font SymbolFont()
{
    try
    {
        return AFont::GetInstance().GetFont(kSymbolFont);
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG("gui", LogLevel::Error,
                    std::string("No symbol font for the velocity profiles: ") + error.what());
        return {};
    }
}

/// Hosts an entry in the pop-up menu; the entry stays owned by the menu record.
class PopupEntry : public juce::PopupMenu::CustomComponent
{
public:
    PopupEntry(VelocityCurvePopupItem& item, int width, int height)
        : juce::PopupMenu::CustomComponent(true), mItem(&item), mWidth(width), mHeight(height)
    {
        addAndMakeVisible(item);
    }
    void getIdealSize(int& width, int& height) override
    {
        width = mWidth;
        height = mHeight;
    }
    void resized() override
    {
        if (mItem != nullptr)
            mItem->setBounds(getLocalBounds());
    }

private:
    juce::Component::SafePointer<VelocityCurvePopupItem> mItem;
    int mWidth;
    int mHeight;
};
} // namespace

// ---- Menu entry -------------------------------------------------------------------------

VelocityCurvePopupItem::VelocityCurvePopupItem(const std::string& name, bool user, bool current,
                                               VelocityCurvePopupMenu& owner)
    : SmartComponent(name), mSymbolFont(SymbolFont()), mUser(user), mCurrent(current), mOwner(owner)
{
}

bool VelocityCurvePopupItem::IsHighlighted() const
{
    const auto* entry = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    return (entry != nullptr && entry->isItemHighlighted()) || isMouseOver(true);
}

void VelocityCurvePopupItem::mouseDown(const juce::MouseEvent& event)
{
    if (mUser &&
        static_cast<float>(juce::roundToInt(event.position.x)) > kDeleteZone * static_cast<float>(getWidth()))
        mOwner.deleteRequested = true;
}

void VelocityCurvePopupItem::PaintBackground(juce::Graphics& g)
{
    // The background, in the mouse-over colour while the entry is highlighted.
    SmartComponent::PaintBackground(g);
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const bool highlighted = IsHighlighted();
    TextDrawable& text = GetCurrentDrawable().GetTextPart();
    g.setFont(text.GetFont().withHeight(kTextHeight * h));
    g.setColour(highlighted || mCurrent ? mHighlightText : text.GetColour());
    g.drawText(getName(),
               juce::Rectangle<int>(static_cast<int>(kTextLeft * w), 0, static_cast<int>(kTextWidth * w),
                                    getHeight()),
               juce::Justification::centredLeft, true);
    if (!mUser)
        return;
    // Centred on its tenth of the entry even when the glyph is wider than that
    // tenth: a narrow entry would otherwise lose its delete mark altogether.
    juce::GlyphArrangement mark;
    mark.addLineOfText(mSymbolFont.withHeight(kMarkHeight * h), juce::String::charToString(kDeleteMark), 0.0f,
                       0.0f);
    mark.justifyGlyphs(0, mark.getNumGlyphs(), static_cast<float>(static_cast<int>(kMarkLeft * w)), 0.0f,
                       static_cast<float>(static_cast<int>(kMarkWidth * w)), h, juce::Justification::centred);
    mark.draw(g);
}

// ---- Menu record ------------------------------------------------------------------------

void VelocityCurvePopupMenu::AddProfileItem(int id, const std::string& name, bool user, bool current)
{
    if (static_cast<int>(items.size()) < id)
        items.resize(static_cast<std::size_t>(id));
    auto item = std::make_unique<VelocityCurvePopupItem>(name, user, current, *this);
    item->SetFont(itemFont, true);
    item->GetTextPart().SetColour(textColour);
    item->SetHighlightTextColour(highlightTextColour);
    if (!IsTransparentWhite(hoverColour))
    {
        item->GetHoverDrawable().SetBackgroundColour(hoverColour);
        item->SetRepaintsOnMouseActivity(true);
    }
    if (current)
        item->SetBackgroundColour(CurrentBackground(hoverColour));
    item->setSize(itemWidth, itemHeight);
    items[static_cast<std::size_t>(id - 1)] = std::move(item);
}

bool VelocityCurvePopupMenu::DeleteProfileItem(int id, const VelocityProfiles& profiles)
{
    if (id < 1 || id > static_cast<int>(items.size()) || items[static_cast<std::size_t>(id - 1)] == nullptr)
        return false;
    VelocityCurvePopupItem& item = *items[static_cast<std::size_t>(id - 1)];
    if (!item.IsUser())
        return false;
    const std::string relativePath =
        userFolder + "/" + item.getName().toStdString() + "." + VelocityProfiles::kExtension;
    if (!profiles.RemoveUserFile(relativePath))
        return false;
    items.erase(items.begin() + (id - 1));
    return true;
}

void VelocityCurvePopupMenu::Fill()
{
    menu.clear();
    menu.addSectionHeader(BrowsableVelocityEditor::kMenuHeader);
    int id = 1;
    for (const auto& item : items)
    {
        if (item != nullptr)
            menu.addCustomItem(id, std::make_unique<PopupEntry>(*item, item->getWidth(), itemHeight), nullptr,
                               item->getName());
        ++id;
    }
    menu.addSeparator();
    saveAsId = id;
    menu.addItem(saveAsId, BrowsableVelocityEditor::kSaveAsText, true, false);
}

// ---- Browser ----------------------------------------------------------------------------

BrowsableVelocityEditor::BrowsableVelocityEditor(const std::string& name)
    : SmartComponent(name), ISmartComponentListener(name), mProfiles(std::string())
{
}

BrowsableVelocityEditor::~BrowsableVelocityEditor()
{
    if (mListButton != nullptr)
        mListButton->RemoveListener(this);
    mMenu.reset();
}

std::unique_ptr<SmartComponent> BrowsableVelocityEditor::Create(const rapidxml::xml_node<>& node,
                                                                const std::string& name,
                                                                DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    auto browser = std::make_unique<BrowsableVelocityEditor>(name);
    browser->mBrowserTextColour = ReadColour("browser-text-color", node, style, shared);
    browser->mBrowserHoverColour = ReadColour("browser-hover-color", node, style, shared);
    return browser;
}

void BrowsableVelocityEditor::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    // A missing or mistyped child leaves the browser without it: the menu or
    // the editor's part then does nothing.
    mEditor = dynamic_cast<DeprecatedVelocityCurveEditor*>(FindChild(name + kEditorSuffix, true));
    mListButton = dynamic_cast<Button*>(FindChild(name + kListButtonSuffix, true));
    if (mListButton != nullptr)
        mListButton->AddListener(this);
    if (mProfiles.GetRoot().empty())
    {
        try
        {
            mProfiles = VelocityProfiles(VelocityProfiles::DefaultRoot());
        }
        catch (const std::exception& error)
        {
            // Without a resources folder there are no profiles to offer.
            QUENMAR_LOG(kLogCategory, LogLevel::Error,
                        std::string("No velocity profiles folder: ") + error.what());
        }
    }
    RefreshProfileList();
    mCurrentName = std::string(1, kNoProfileYet);
    mItemHeightFactor = kLoadingItemHeight / static_cast<float>(std::max(1, getHeight()));
}

void BrowsableVelocityEditor::RefreshProfileList()
{
    mNames.clear();
    mUserFlags.clear();
    for (const VelocityProfiles::Entry& entry : mProfiles.List())
        AddProfile(entry.name, entry.user);
    // A profile saved or deleted since the load moves the others: the current
    // entry stays the loaded profile, not whichever now sits at its place.
    if (mCurrentIndex >= 0)
        mCurrentIndex = FindProfile(mCurrentName, mCurrentUser);
}

int BrowsableVelocityEditor::FindProfile(const std::string& name, bool user) const
{
    for (std::size_t i = 0; i < mNames.size(); ++i)
        if (mNames[i] == name && mUserFlags[i] == user)
            return static_cast<int>(i);
    return -1;
}

void BrowsableVelocityEditor::AddProfile(const std::string& name, bool user)
{
    mNames.push_back(name);
    mUserFlags.push_back(user);
}

void BrowsableVelocityEditor::onSmartComponentClicked(SmartComponent* component,
                                                      const juce::MouseEvent& /*event*/)
{
    if (component != nullptr && component == mListButton)
        OpenMenu();
}

void BrowsableVelocityEditor::BuildMenu()
{
    RefreshProfileList();
    mMenu = std::make_unique<VelocityCurvePopupMenu>();
    mMenu->userFolder = std::string("resources/vel_profiles/") + "/" + VelocityProfiles::kUserFolder;
    if (mListButton != nullptr)
    {
        TextDrawable& text = mListButton->GetCurrentDrawable().GetTextPart();
        mMenu->itemFont = text.GetScaledFont();
        mMenu->textColour = text.GetColour();
        mMenu->itemWidth = mListButton->getWidth();
    }
    mMenu->hoverColour = mBrowserHoverColour;
    mMenu->highlightTextColour = mBrowserTextColour;
    mMenu->itemHeight = static_cast<int>(static_cast<float>(getHeight()) * mItemHeightFactor);
    const bool changed = mEditor == nullptr || mEditor->IsCurveChanged();
    for (std::size_t i = 0; i < mNames.size(); ++i)
        mMenu->AddProfileItem(static_cast<int>(i) + 1, mNames[i], mUserFlags[i],
                              !changed && static_cast<int>(i) == mCurrentIndex);
    mMenu->Fill();
}

void BrowsableVelocityEditor::OpenMenu()
{
    BuildMenu();
    ShowMenu();
}

void BrowsableVelocityEditor::ShowMenu()
{
    if (mMenu == nullptr)
        return;
    const juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
    juce::PopupMenu::Options options;
    if (mListButton != nullptr)
        options = options.withTargetComponent(mListButton);
    mMenu->menu.showMenuAsync(options,
                              [self](int result)
                              {
                                  if (BrowsableVelocityEditor* browser = self.getComponent())
                                      browser->HandleMenuResult(result);
                              });
}

void BrowsableVelocityEditor::HandleMenuResult(int result)
{
    if (mMenu == nullptr)
        return;
    if (mMenu->deleteRequested)
    {
        // The entry's file goes and the menu comes back without it.
        mMenu->DeleteProfileItem(result, mProfiles);
        mMenu->deleteRequested = false;
        mMenu->Fill();
        ShowMenu();
        return;
    }
    const int saveAs = mMenu->saveAsId;
    RefreshProfileList();
    if (result > 0 && result < saveAs)
    {
        const auto index = static_cast<std::size_t>(result - 1);
        if (index < mNames.size())
            LoadProfile(mNames[index], mUserFlags[index], result - 1);
    }
    else if (result == saveAs)
        OpenSaveAsDialog();
}

void BrowsableVelocityEditor::LoadProfile(const std::string& name, bool user, int index)
{
    if (mEditor == nullptr)
        return;
    VelocityProfiles::Points points;
    std::string error;
    const VelocityProfiles::LoadResult result = mProfiles.Load(name, user, points, error);
    if (result == VelocityProfiles::LoadResult::kMissing ||
        result == VelocityProfiles::LoadResult::kIncomplete)
        return;
    if (result == VelocityProfiles::LoadResult::kUnreadable)
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Could not read the velocity curve file " + error);
        return;
    }
    const bool tooMany = static_cast<int>(points.size()) > mEditor->GetMaxPoints();
    if (result == VelocityProfiles::LoadResult::kBadNumber || tooMany)
    {
        QUENMAR_LOG("description", LogLevel::Error,
                    tooMany ? error + " : Velocity curve editor - Trying to load too many points" : error);
        mCurrentName.clear();
        mCurrentIndex = -1;
        return;
    }
    // The curve needs its two end handles: a shorter profile keeps them where they are.
    mEditor->DeleteAllPoints();
    for (const auto& [x, y] : points)
        mEditor->AddPoint(std::clamp(x, 0.0f, 1.0f), 1.0f - std::clamp(y, 0.0f, 1.0f));
    if (mEditor->GetPointCount() < 2)
        mEditor->ResetPoints();
    mEditor->UpdatePoints();
    // The loaded curve is the sound's curve from now on, not only the picture.
    mEditor->WritePointsToParams();
    mEditor->SetCurveChanged(false);
    mCurrentName = name;
    mCurrentUser = user;
    mCurrentIndex = index;
}

bool BrowsableVelocityEditor::SaveCurveAs(const std::string& name)
{
    if (mEditor == nullptr)
        return false;
    std::string error;
    if (!mProfiles.Save(name, mEditor->GetNormalizedPoints(), error))
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, error);
        return false;
    }
    return true;
}

bool BrowsableVelocityEditor::SaveVelocityCurveFile(QuenmarDialog& dialog)
{
    return SaveCurveAs(dialog.GetAttributeValue(kNameField));
}

void BrowsableVelocityEditor::OpenSaveAsDialog()
{
    const juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
    mDialog = std::make_unique<OkCancelDialog>(
        getName().toStdString() + "_SaveAs", kDialogMessage,
        [self](QuenmarDialog* dialog)
        { return self != nullptr && dialog != nullptr && self->SaveVelocityCurveFile(*dialog); },
        "", "", [](QuenmarDialog*) { return true; }, "");
    mDialog->SetTitle(kDialogTitle);
    mDialog->SetMessage(kDialogMessage, kMessageHeight);
    mDialog->SetRowIndent(20);
    const std::string shown = mCurrentName == std::string(1, kNoProfileYet) ? std::string() : mCurrentName;
    mDialog->QuenmarDialog::AddTextEditor(kNameField, "", shown, kFieldHeight,
                                          VelocityProfiles::kMaxNameLength,
                                          [](QuenmarDialog*) { return true; });
    mDialog->OpenTempDialog(
        [self](int /*result*/)
        {
            if (self != nullptr)
                juce::MessageManager::callAsync(
                    [self]
                    {
                        if (self != nullptr)
                            self->mDialog.reset();
                    });
        });
}

} // namespace Quenmar::JuceQuenmarLib
