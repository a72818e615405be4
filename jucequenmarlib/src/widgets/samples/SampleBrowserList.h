#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "widgets/samples/SampleBankOwner.h"
#include "widgets/samples/SampleBrowserItem.h"
#include "widgets/samples/SampleListOwner.h"
#include "widgets/samples/SampleRowListOf.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The rows of a folder's contents, the selection by name, the keys, and the
/// removal asked for with a confirmation. Every decision goes to the owner.
class SampleBrowserList : public SampleRowListOf<SampleBrowserItem>
{
public:
    explicit SampleBrowserList(const std::string& name);

    /// Reads the selected colours (node, then its style).
    void ReadColours(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);
    /// Shows a folder; a missing folder, or the same one without force, keeps the rows.
    void SetRootFolder(const std::string& folder, bool force, bool isFactory, bool withDefault);
    void SelectByName(const std::string& name);
    void ShowSelected(SampleBrowserItem& row, bool selected) override;
    /// Moves the selection by the keys' rule and activates the row.
    void MoveTo(std::int64_t row);

    virtual void Populate(bool isFactory, bool withDefault) = 0;
    void OnItemSelected(SampleBrowserItem* row, bool confirm) override;

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    const std::string& GetFolder() const { return mFolder; }
    SampleBrowserItemStyle& GetStyle() { return mStyle; }
    void SetAdditionalElementName(const std::string& name) { mAdditionalElement = name; }
    const std::string& GetAdditionalElementName() const { return mAdditionalElement; }

    boost::signals2::signal<void(int)> mIsAdditionalElementClick;

protected:
    /// Adds a row of the kind; `container`: where a removable row asks for its removal.
    void AddRow(const std::string& name, const SampleBrowserItem::Kind& kind, Container* container);
    /// Stacks the rows `step` apart, each `width` by `height`, in the list's
    /// look (the selected one's colours kept); the height they need, with a
    /// free row below them.
    int PlaceRows(int step, int width, int height);
    /// The label a row is matched by (with or without extension).
    std::string ComparedName(const SampleBrowserItem& row) const;
    bool HandleCommonKeys(const juce::KeyPress& key);

private:
    /// The rows' look from the list's own drawable; the colours only once.
    void ReadStyle(bool colours);

    std::string mFolder;
    std::string mAdditionalElement;
    SampleBrowserItemStyle mStyle;

    friend class SampleBankList;
    friend class SampleList;
};

/// The banks of a category: the folders below "Factory" or "User".
class SampleBankList : public SampleBrowserList
{
public:
    using Owner = SampleBankOwner;

    static std::unique_ptr<SampleBankList> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);
    explicit SampleBankList(const std::string& name);

    void SetOwner(Owner* owner) { mOwner = owner; }
    void SetDefaultUserBank(const std::string& name) { mDefaultUserBank = name; }
    void SetBankSubfolder(const std::string& subfolder) { mBankSubfolder = subfolder; }
    void SetIgnoredBanks(std::vector<std::string> names) { mIgnored = std::move(names); }
    void SetCategories(bool factory, bool user)
    {
        mFactory = factory;
        mUser = user;
    }

    int LayoutItems() override;
    void Populate(bool isFactory, bool withDefault) override;
    void RemoveItem(const std::string& name) override;
    void OnItemSelected(SampleBrowserItem* row, bool confirm) override;
    std::string GetRemoveConfirmationText(const std::string& name) const override;
    bool keyPressed(const juce::KeyPress& key) override;

private:
    Owner* mOwner = nullptr;
    std::string mDefaultUserBank;
    std::string mBankSubfolder;
    std::vector<std::string> mIgnored;
    bool mFactory = true;
    bool mUser = true;
};

/// The samples of one bank folder.
class SampleList : public SampleBrowserList
{
public:
    static constexpr double kDefaultItemHeight = 30.0;
    static constexpr std::uint8_t kSeparatorAlpha = 26;

    using Owner = SampleListOwner;

    static std::unique_ptr<SampleList> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                              DeclarativeUI::SShared& shared);
    SampleList(const std::string& name, double itemHeight, std::vector<std::string> extensions);

    void SetOwner(Owner* owner) { mOwner = owner; }
    void SetDefaultSampleName(const std::string& name) { mDefaultSample = name; }
    const std::vector<std::string>& GetExtensions() const { return mExtensions; }

    int LayoutItems() override;
    void Populate(bool isFactory, bool withDefault) override;
    void RemoveItem(const std::string& name) override;
    void OnItemSelected(SampleBrowserItem* row, bool confirm) override;
    std::string GetRemoveConfirmationText(const std::string& name) const override;
    bool keyPressed(const juce::KeyPress& key) override;
    void PaintBackground(juce::Graphics& g) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event) override;

private:
    double mItemHeight;
    Owner* mOwner = nullptr;
    std::string mDefaultSample;
    std::vector<std::string> mExtensions;
};

} // namespace Quenmar::JuceQuenmarLib
