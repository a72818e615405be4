#include "PresetBrowser/Views/SmartFilledBank.h"
#include "graphics/ImageFileDecoder.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/InstrumentCatalogueCompanions.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/IBankExporter.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SmartFilledController.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "dialogs/TextInputPopup.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "graphics/QuenmarImageManager.h"
#include "log/CLog.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"

#include <algorithm>
#include <array>
#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kGuiCategory = "gui";
const char* const kPresetCategory = "preset";
const char* const kPresetHostFactoryBank = "Corvane Factory";
const char* const kBankNameAlphabet = ::Quenmar::kAllowedNameCharacters;
const char* const kRenameTitle = "Please choose a new name for this bank :";
const char* const kRefusedTitle = "Operation canceled";
constexpr int kPngBufferSize = 16384;
const std::array<const char*, 4> kEffectFactoryBanks = {"Factory", "Mono", "Stereo", "MonoToStereo"};

bool IsEffectsProduct()
{
    return InstrumentTables::GetDefault().IsEffect(kProductInstrumentId);
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::unique_ptr<juce::Drawable> MakeIcon(const char* glyph)
{
    auto icon = std::make_unique<juce::DrawableText>();
    juce::Font font(juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain);
    if (auto* look = dynamic_cast<BaseLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()))
        font = look->GetSymbolFont();
    icon->setFont(font, true);
    icon->setJustification(juce::Justification::centred);
    icon->setText(juce::String::fromUTF8(glyph));
    icon->setColour(juce::Colours::white);
    return icon;
}
} // namespace

// ---- The menu's items ------------------------------------------------------------------------

bool BankMenu::IsProtectedBank(const std::string& bank, bool effectsProduct)
{
    if (bank == kPresetHostFactoryBank)
        return true;
    if (effectsProduct)
        return std::find(kEffectFactoryBanks.begin(), kEffectFactoryBanks.end(), bank) !=
               kEffectFactoryBanks.end();
    return bank == InstrumentCatalogueCompanions::kFactoryBank ||
           bank == InstrumentCatalogueCompanions::kVintageFactoryBank;
}

std::vector<BankMenu::Item> BankMenu::GetItems(const std::string& bank, bool userBank, bool effectsProduct,
                                               bool imageExists)
{
    if (IsProtectedBank(bank, effectsProduct))
        return {};
    std::vector<Item> items = {{kDeleteBank, "Delete bank " + bank, kDeleteIcon}};
    if (!userBank)
        return items;
    items.push_back({kRenameBank, "Rename bank " + bank, kRenameIcon});
    items.push_back({kExportBank, "Export bank " + bank, kExportIcon});
    if (effectsProduct)
        return items;
    items.push_back({kImportImage, "Import image", kImportIcon});
    if (imageExists)
        items.push_back({kDeleteImage, "Delete image", kDeleteIcon});
    return items;
}

juce::Image BankMenu::CentredSquare(const juce::Image& image)
{
    if (!image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return {};
    const int side = std::min(image.getWidth(), image.getHeight());
    return image.getClippedImage({(image.getWidth() - side) / 2, (image.getHeight() - side) / 2, side, side});
}

PresetBrowserController* BankMenu::GetBrowserController() const
{
    SmartFilledController* controller = mList.GetFilterController();
    return controller != nullptr ? controller->GetOwner() : nullptr;
}

std::filesystem::path BankMenu::GetBankImagePath(const std::string& bank) const
{
    PresetBrowserController* browser = GetBrowserController();
    if (browser == nullptr)
        return {};
    return std::filesystem::path(browser->GetBankImagePath(bank).string());
}

std::vector<BankMenu::Item> BankMenu::GetItemsFor(const std::string& bank) const
{
    PresetBrowserController* browser = GetBrowserController();
    const bool userBank = browser != nullptr && Contains(browser->GetBankNamesByKey(1), bank);
    const std::filesystem::path image = userBank ? GetBankImagePath(bank) : std::filesystem::path();
    std::error_code error;
    const bool imageExists = !image.empty() && std::filesystem::exists(image, error);
    return GetItems(bank, userBank, IsEffectsProduct(), imageExists);
}

void BankMenu::ShowMenu(const std::string& bank, juce::Rectangle<int> itemBounds, const std::string& itemName)
{
    const std::vector<Item> items = GetItemsFor(bank);
    if (items.empty())
        return;
    juce::PopupMenu menu;
    for (const Item& item : items)
    {
        juce::PopupMenu::Item entry(juce::String::fromUTF8(item.mText.c_str()));
        entry.setID(item.mId).setImage(MakeIcon(item.mIcon));
        menu.addItem(std::move(entry));
    }
    const juce::Rectangle<int> target = mList.localAreaToGlobal(itemBounds);
    // The menu does not wait: the list may be rebuilt (or gone) when the choice comes.
    juce::Component::SafePointer<juce::Component> alive(&mList);
    menu.showMenuAsync(
        juce::PopupMenu::Options().withTargetScreenArea(target).withMinimumWidth(target.getWidth()),
        [this, alive, bank, itemName](int choice)
        {
            if (alive == nullptr)
                return;
            mItemName = itemName;
            OnChoice(choice, bank);
        });
}

void BankMenu::OnChoice(int choice, const std::string& bank)
{
    // The pop-ups are looked up at each use: the GUI may have rebuilt them since.
    mMessagePopup = nullptr;
    mTextInputPopup = nullptr;
    FindSharedPopups();
    switch (choice)
    {
    case kDeleteBank:
        AskDeleteBank(bank);
        break;
    case kRenameBank:
        AskRenameBank(bank);
        break;
    case kExportBank:
        ExportBank(bank);
        break;
    case kImportImage:
        ImportImage(bank);
        break;
    case kDeleteImage:
        ReplaceBankImage(bank, {});
        break;
    default:
        break;
    }
}

// ---- Deleting and renaming -------------------------------------------------------------------

void BankMenu::FindSharedPopups()
{
    if (const DeclarativeUI::SShared* shared = mList.GetSharedRegistry())
        FindPopups(*shared);
    // Pop-ups that are plain children of the GUI, not registered as shared, are found by name.
    DeclarativeUI::SmartComponent* top = &mList;
    while (DeclarativeUI::SmartComponent* above = top->FindSmartAncestor())
        top = above;
    if (mMessagePopup == nullptr)
        mMessagePopup = dynamic_cast<MessagePopup*>(top->FindChild(kMessagePopupName, true));
    if (mTextInputPopup == nullptr)
        mTextInputPopup = dynamic_cast<TextInputPopup*>(top->FindChild(kTextInputPopupName, true));
}

void BankMenu::AskDeleteBank(const std::string& bank)
{
    CLog::GetInstance().Log(kGuiCategory, LogLevel::Info, "Right-Click - Delete ", mItemName);
    mPendingDeletion = bank;
    MessagePopup* popup = GetMessagePopup();
    if (popup == nullptr)
    {
        CLog::GetInstance().Log(kGuiCategory, LogLevel::Notice,
                                "deleting a bank needs a message pop-up to ask");
        return;
    }
    const std::string question =
        "Are you sure you want to delete bank " + bank +
        " ? This will delete any presets it contains. This process cannot be undone.";
    // The question stays open when the deletion cannot be done (no browser controller).
    AskOkCancel(popup, mList, "", question, [this] { return ConfirmDeleteBank(); });
}

bool BankMenu::DeleteBankAction()
{
    PresetBrowserController* browser = GetBrowserController();
    if (browser == nullptr)
        return false;
    // A bank made later under this name must not show the deleted bank's picture.
    const std::filesystem::path image = GetBankImagePath(mPendingDeletion);
    if (!image.empty())
        QuenmarImageManager::GetInstance().ForgetImagesNamed(image.generic_string());
    browser->DeleteBank(mPendingDeletion);
    return true;
}

void BankMenu::AskRenameBank(const std::string& bank)
{
    TextInputPopup* popup = GetTextInputPopup();
    if (popup == nullptr)
    {
        CLog::GetInstance().Log(kGuiCategory, LogLevel::Notice, "renaming a bank needs a text input pop-up");
        return;
    }
    popup->SetTitle(kRenameTitle, kRenameIcon);
    popup->SetInputText(bank);
    popup->SetInputRestrictions(kMaxBankNameLength, kBankNameAlphabet);
    juce::Component::SafePointer<juce::Component> alive(&mList);
    popup->SetValidationCallback(
        [this, alive, bank](const std::string& newName)
        {
            if (alive != nullptr)
                RenameBankAction(bank, newName);
            return true;
        });
    popup->SetCancelCallback({});
    popup->Show();
}

bool BankMenu::RenameBankAction(const std::string& oldName, const std::string& newName)
{
    PresetBrowserController* browser = GetBrowserController();
    if (browser == nullptr)
        return false;
    const std::string instrument = std::to_string(browser->GetCurrentPresetId().mInstrumentId);
    PresetInfoFields target;
    target.mPackName = newName;
    target.mInstrumentKey = instrument;
    PresetInfoFields source;
    source.mPackName = oldName;
    source.mInstrumentKey = instrument;
    std::string reason;
    if (browser->ValidatePresetSaveTarget(target, source, reason))
    {
        browser->RenameBank(oldName, newName);
        return true;
    }
    ShowRenameRefused(reason);
    return true;
}

void BankMenu::ShowRenameRefused(const std::string& reason)
{
    MessagePopup* popup = GetMessagePopup();
    if (popup == nullptr)
    {
        CLog::GetInstance().Log(kGuiCategory, LogLevel::Warning, kRefusedTitle, ": ", reason);
        return;
    }
    ShowPopupNotice(*popup, IMessagePopup::kInfo, kRefusedTitle, reason);
}

void BankMenu::ExportBank(const std::string& bank)
{
    CLog::GetInstance().Log(kGuiCategory, LogLevel::Info, "Right-Click - Export ", mItemName);
    PresetBrowserController* browser = GetBrowserController();
    if (browser == nullptr)
        return;
    if (auto* exporter = dynamic_cast<IBankExporter*>(browser->GetToolbarBrowser()))
        exporter->ExportBank(bank);
}

// ---- Bank pictures ---------------------------------------------------------------------------

void BankMenu::ImportImage(const std::string& bank)
{
    CLog::GetInstance().Log(kGuiCategory, LogLevel::Info, "Right-Click - Import Pack Image ", mItemName);
    mChooser = std::make_unique<juce::FileChooser>("Import png Image", juce::File(), "*.png");
    juce::Component::SafePointer<juce::Component> alive(&mList);
    // Asynchronous: a plug-in's editor may close while the chooser is open.
    mChooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this, alive, bank](const juce::FileChooser& chooser)
                          {
                              if (alive == nullptr || chooser.getResult() == juce::File())
                                  return;
                              ImportImageFrom(bank, chooser.getResult());
                          });
}

void BankMenu::ImportImageFrom(const std::string& bank, const juce::File& file)
{
    std::filesystem::path path;
    try
    {
        path = GetBankImagePath(bank);
        if (path.empty())
            throw std::runtime_error("the bank name is no file name");
        const juce::Image square = CentredSquare(ImageFileDecoder::ReadFile(file));
        if (square.isValid())
            ReplaceBankImage(bank, square);
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log(kPresetCategory, LogLevel::Error,
                                "could not find bank image for : ", path.string(),
                                ". error : ", error.what());
    }
}

bool BankMenu::ReplaceBankImage(const std::string& bank, const juce::Image& image)
{
    const std::filesystem::path path = GetBankImagePath(bank);
    if (path.empty())
    {
        CLog::GetInstance().Log(kPresetCategory, LogLevel::Error,
                                "no picture file for the bank name: ", bank);
        return false;
    }
    std::error_code error;
    if (std::filesystem::exists(path, error) && !std::filesystem::remove(path, error))
    {
        CLog::GetInstance().Log(kPresetCategory, LogLevel::Error,
                                "could not remove bank image : ", path.string(),
                                ". error : ", error.message());
        return false;
    }
    bool written = true;
    const juce::File file(juce::String::fromUTF8(path.string().c_str()));
    if (image.isValid())
    {
        std::filesystem::create_directories(path.parent_path(), error);
        juce::FileOutputStream stream(file, kPngBufferSize);
        juce::PNGImageFormat png;
        written = stream.openedOk() && png.writeImageToStream(image, stream);
        stream.flush();
        if (!written)
            CLog::GetInstance().Log(kPresetCategory, LogLevel::Error,
                                    "could not write bank image : ", path.string());
    }
    QuenmarImageManager::GetInstance().ForgetImagesNamed(path.string());
    juce::ImageCache::releaseUnusedImages();
    ForgetPicture(bank);
    if (image.isValid() && written)
        OnBankImageChanged(path);
    else
        RefreshViews();
    return written;
}

void BankMenu::ForgetPicture(const std::string& bank)
{
    mList.ForgetImagePath(bank);
}

void BankMenu::RefreshViews() const
{
    if (SmartFilledController* controller = mList.GetFilterController())
        controller->RefreshViews();
    mList.repaint();
}

// ---- The two lists ---------------------------------------------------------------------------

std::unique_ptr<DeclarativeUI::SmartComponent> SmartFilledBankImage::Create(const rapidxml::xml_node<>& node,
                                                                            const std::string& name,
                                                                            DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<SmartFilledBankImage>(name, ReadStyle(node, name, shared),
                                                       ReadImageLayout(node, shared));
    // The bank menu asks its questions in the GUI's shared pop-ups.
    list->SetSharedRegistry(&shared);
    return list;
}

void SmartFilledBankImage::SetNames(const std::vector<std::string>& names, int value, bool clearSelection)
{
    // The banks may have changed: their pictures are looked up again.
    mOwnPictures.clear();
    ISmartFilledBank::SetNames(names, value, clearSelection);
    SetAccessibilityTitleEnd(kBankAccessibilityEnd);
}

std::string SmartFilledBankImage::GetImagePathForName(const std::string& name) const
{
    auto own = mOwnPictures.find(name);
    if (own == mOwnPictures.end())
    {
        const std::filesystem::path path = GetBankImagePath(name);
        std::error_code error;
        const bool found = !path.empty() && std::filesystem::is_regular_file(path, error);
        own = mOwnPictures.emplace(name, found ? path.string() : std::string()).first;
    }
    return own->second.empty() ? ISmartFilledBank::GetImagePathForName(name) : own->second;
}

void SmartFilledBankImage::ForgetPicture(const std::string& bank)
{
    mOwnPictures.erase(bank);
    ISmartFilledBank::ForgetPicture(bank);
}

std::unique_ptr<juce::AccessibilityHandler> SmartFilledBankImage::createAccessibilityHandler()
{
    return std::make_unique<SmartFilledBankImageAH>(*this);
}

void SmartFilledBankImage::OnBankImageChanged(const std::filesystem::path& path)
{
    QuenmarImageManager::GetInstance().ReloadImage(path.string());
    RefreshViews();
}

std::unique_ptr<DeclarativeUI::SmartComponent> SmartFilledBankList::Create(const rapidxml::xml_node<>& node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<SmartFilledBankList>(name, ReadStyle(node, name, shared));
    list->SetSharedRegistry(&shared);
    return list;
}

} // namespace Quenmar::JuceQuenmarLib
