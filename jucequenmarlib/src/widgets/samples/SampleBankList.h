#pragma once

#include <memory>
#include <string>
#include <vector>

#include "widgets/samples/SampleBrowserList.h"
#include "widgets/samples/SampleBankOwner.h"

namespace Quenmar::JuceQuenmarLib
{

/// A bank list of the sample browser: the banks below "Factory" and "User"
/// of the samples folder, or the folders the user added to the explorer
/// ("folder_explorer_path.xml"). The pop-up's ("samplebanklist") shows one
/// category, may lead with an additional element, keeps its default user
/// bank and moves with the arrow keys; the panel's ("newsamplebanklist")
/// shows both categories with icons.
class SampleBankList : public SampleBrowserList
{
public:
    static constexpr const char* kExplorerFile = "folder_explorer_path.xml";

    using Owner = SampleBankOwner;

    static std::unique_ptr<SampleBankList> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);
    /// The pop-up's list: the selected colours, "ignore-banks", "sample-type", "additional-element-name".
    static std::unique_ptr<SampleBankList>
    CreatePopup(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    static std::unique_ptr<SampleBankList> MakePopup(const std::string& name);
    SampleBankList(const std::string& name, SampleListLook look);

    void SetOwner(Owner* owner) { mOwner = owner; }
    void SetDefaultUserBank(const std::string& name) { mDefaultUserBank = name; }
    void SetBankSubfolder(const std::string& subfolder) { mBankSubfolder = subfolder; }
    void SetIgnoredBanks(std::vector<std::string> names) { mIgnored = std::move(names); }
    /// True: Factory and User banks; false: the explorer folders.
    void SetSource(bool library) { mLibrary = library; }
    /// The pop-up's: which categories the list shows.
    void SetCategories(bool factory, bool user)
    {
        mFactory = factory;
        mUser = user;
    }

    void SelectByName(const std::string& name) override;
    /// Selects the bank of that name in the category: a user folder may be
    /// named like a factory bank. Without a row of the category, the first
    /// row of the name.
    void SelectBank(const std::string& name, bool isFactory);
    int LayoutItems() override;
    void Populate(bool isFactory, bool addNoneRow) override;
    void RemoveItem(const std::string& name) override;
    void OnItemSelected(SampleBrowserItem* row, bool confirm) override;
    std::string GetRemoveConfirmationText(const std::string& name) const override;
    void OnItemRemoved(SampleBrowserItem& row) override;
    bool keyPressed(const juce::KeyPress& key) override;

private:
    void PopulateLibrary();
    void PopulateExplorer();

    Owner* mOwner = nullptr;
    SampleBrowserItem* mSelectedRow = nullptr;
    std::string mDefaultUserBank;
    std::string mBankSubfolder;
    std::vector<std::string> mIgnored;
    bool mLibrary = true;
    bool mFactory = true;
    bool mUser = true;
};

} // namespace Quenmar::JuceQuenmarLib
