#pragma once

#include "PresetBrowser/Views/SmartFilledComponent.h"
#include "PresetBrowser/Views/SmartFilledWithImage.h"
#include "dialogs/PopupsHelper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class PresetBrowserController;

/// The right-click menu of a bank in a bank list: delete the bank (asked in
/// the shared message pop-up), rename it (asked in the shared text input
/// pop-up), export it, and give it a picture of the user's or remove it.
/// The factory banks of the product are never offered. Message thread only.
class BankMenu : protected PopupsHelper
{
public:
    enum Choice : int
    {
        kDismissed = 0,
        kDeleteBank = 1,
        kRenameBank = 2,
        kExportBank = 3,
        kImportImage = 4,
        kDeleteImage = 5,
    };

    struct Item
    {
        int mId;
        std::string mText;
        const char* mIcon;
    };

    static constexpr const char* kDeleteIcon = "\xEE\xA8\x8A";
    static constexpr const char* kRenameIcon = "\xEE\xA7\xBE";
    static constexpr const char* kExportIcon = "\xEE\xA8\x9A";
    static constexpr const char* kImportIcon = "\xEE\xA8\x9B";
    static constexpr int kMaxBankNameLength = 24;

    explicit BankMenu(SmartFilledComponent& list) : mList(list) {}
    virtual ~BankMenu() = default;

    /// Banks shipped with the product, which offer no menu.
    static bool IsProtectedBank(const std::string& bank, bool effectsProduct);
    /// The items offered for a bank that is not protected, in menu order.
    static std::vector<Item> GetItems(const std::string& bank, bool userBank, bool effectsProduct,
                                      bool imageExists);
    /// The largest square in the middle of a picture (invalid for an empty one).
    static juce::Image CentredSquare(const juce::Image& image);

    /// The items offered for a bank of this list now (none for a protected bank).
    std::vector<Item> GetItemsFor(const std::string& bank) const;
    /// Opens the menu of a bank beside its item, without waiting; the choice is acted upon
    /// (its log lines name the item, the widget that was clicked).
    void ShowMenu(const std::string& bank, juce::Rectangle<int> itemBounds, const std::string& itemName);
    /// Acts upon a choice of the menu of a bank.
    void OnChoice(int choice, const std::string& bank);

    /// The bank's picture file (empty when its name is no single file name).
    std::filesystem::path GetBankImagePath(const std::string& bank) const;
    /// Writes the picture of a bank, or removes it when the image is invalid; false on failure.
    bool ReplaceBankImage(const std::string& bank, const juce::Image& image);
    /// Deletes the bank asked for last; false (nothing done) without a browser controller.
    bool DeleteBankAction();
    /// The delete question's "Ok": the deletion, which leaves the pop-up open when it fails.
    bool ConfirmDeleteBank() { return DeleteBankAction(); }
    /// Renames a bank when the browser controller accepts the new name, else shows why not;
    /// false (nothing done) without a browser controller.
    bool RenameBankAction(const std::string& oldName, const std::string& newName);
    const std::string& GetBankPendingDeletion() const { return mPendingDeletion; }

protected:
    /// A new picture was written for a bank.
    virtual void OnBankImageChanged(const std::filesystem::path& path) = 0;
    PresetBrowserController* GetBrowserController() const;
    /// The list looks a bank's picture up again at its next drawing.
    virtual void ForgetPicture(const std::string& bank);
    void FindSharedPopups();
    void RefreshViews() const;

private:
    void AskDeleteBank(const std::string& bank);
    void AskRenameBank(const std::string& bank);
    void ShowRenameRefused(const std::string& reason);
    void ImportImage(const std::string& bank);
    void ImportImageFrom(const std::string& bank, const juce::File& file);
    void ExportBank(const std::string& bank);
    SmartFilledComponent& mList;
    std::string mPendingDeletion;
    /// The widget name of the item whose menu was chosen from last.
    std::string mItemName;
    std::unique_ptr<juce::FileChooser> mChooser;
};

/// A filter list of banks with the bank menu on a right click; a left click
/// selects a bank as in any filter list.
template <typename List> class ISmartFilledBank : public List, public BankMenu
{
public:
    template <typename... Args>
    explicit ISmartFilledBank(Args&&... args)
        : List(std::forward<Args>(args)...), BankMenu(static_cast<List&>(*this))
    {
    }

protected:
    /// A right click on a bank opens its menu; a left click is the list's.
    void OnElementClicked(int index, const juce::MouseEvent& event) override
    {
        if (!event.mods.isPopupMenu())
        {
            List::OnElementClicked(index, event);
            return;
        }
        if (index < 0 || index >= static_cast<int>(this->GetNames().size()))
            return;
        if (const juce::Component* item = this->GetItem(index))
            ShowMenu(this->GetNames()[static_cast<std::size_t>(index)], this->GetItemBounds(index),
                     item->getName().toStdString());
    }
};

/// The banks as picture tiles ("smartfilledbankimage").
class SmartFilledBankImage : public ISmartFilledBank<SmartFilledWithImage>
{
public:
    /// What a screen reader hears after a bank's name.
    static constexpr const char* kBankAccessibilityEnd =
        ": preset bank. Navigate through banks with Tab, Press Enter to select one or Escape to stop "
        "browsing.";

    /// The tiles are read out one by one: the list itself is left out of
    /// the screen reader's tree.
    class SmartFilledBankImageAH : public SmartComponent::SmartComponentAH
    {
    public:
        explicit SmartFilledBankImageAH(SmartFilledBankImage& component)
            : SmartComponentAH(component, juce::AccessibilityRole::ignored)
        {
        }
    };

    using ISmartFilledBank::ISmartFilledBank;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The banks' tiles, each read out as a bank with how to move between them.
    void SetNames(const std::vector<std::string>& names, int value, bool clearSelection) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    /// A bank's own picture, where the bank menu writes it (and a bank import
    /// keeps it), comes before the tile of the list's picture folder: the
    /// shipped tiles of the factory banks are in a folder of their own.
    std::string GetImagePathForName(const std::string& name) const override;

protected:
    void OnBankImageChanged(const std::filesystem::path& path) override;
    void ForgetPicture(const std::string& bank) override;

private:
    /// Bank name -> its own picture file, empty when it has none.
    mutable std::unordered_map<std::string, std::string> mOwnPictures;
};

/// The banks as name buttons ("smartfilledbanklist").
class SmartFilledBankList : public ISmartFilledBank<SmartFilledComponent>
{
public:
    using ISmartFilledBank::ISmartFilledBank;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

protected:
    void OnBankImageChanged(const std::filesystem::path&) override { RefreshViews(); }
};

} // namespace Quenmar::JuceQuenmarLib
