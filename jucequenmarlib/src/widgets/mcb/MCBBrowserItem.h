#pragma once

#include <memory>
#include <string>

#include "MultiColumnBrowser/MCBItemLooks.h"
#include "widgets/mcb/IMCBBrowserItem.h"

namespace Quenmar::JuceQuenmarLib
{

/// The row of the multi-column browsers ("MCBBrowsertextitem"): the row
/// base showing its node through pictures chosen by the node's name, button
/// images from an image folder and an item icon, mapped through the item
/// conversion file, with a separate icon for the selected state. Message
/// thread only.
class MCBBrowserItem : public IMCBBrowserItem
{
public:
    static constexpr const char* kDeclaredText = "Declared_Template";
    static constexpr const char* kItemIconSuffix = "_ItemIcon";
    static constexpr const char* kSelectedIconSuffix = "_SelectedIcon";
    static constexpr const char* kPreSelectedImage = "img-pre-selected";

    MCBBrowserItem(const std::string& name, const std::string& text);

    /// The creator of "MCBBrowsertextitem".
    static std::unique_ptr<MCBBrowserItem> Create(const Node& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    std::unique_ptr<IMCBBrowserItem> Clone(const std::string& text) const override;
    void SetItemText(const std::string& text) override;
    void SetSelected(bool on) override;
    void CreateIcons(const IMCBBrowserItem& rowTemplate, bool isLeaf, bool removable) override;
    void ReadItemAttributes(const Node& node, const DeclarativeUI::SShared& shared) override;
    juce::Image GetStateImage(bool on) const override;
    void UpdateAfterChildrenLoading() override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    /// Recolours the item icon for the row's state, then the row itself.
    void ApplyState(const IMCBBrowserItem& rowTemplate, int state, long row) override;

    static const AttributeTable& GetItemTable();
    const AttributeTable& GetAttributeTable() const override { return GetItemTable(); }

    const std::string& GetItemText() const { return mText; }
    DeclarativeUI::SmartComponent* GetItemIcon() const { return mItemIcon; }
    DeclarativeUI::SmartComponent* GetSelectedIcon() const { return mSelectedIcon; }
    std::string GetItemIconName() const { return mItemIconName; }

    std::string mImageFolder;
    std::string mImageExtension;
    bool mImageIsBackground = false;
    std::string mIconFolder;
    std::string mConversionFile;
    bool mUseDefaultFactoryIcon = true;

private:
    void MakeButtonImages(const std::string& key);
    void MakeItemIcon(const MCBBrowserItem& rowTemplate, const std::string& key);
    void ReadConversionFile();
    void PassHoverToItemIcon(const juce::MouseEvent& event, bool entered);

    std::string mText;
    const DeclarativeUI::SmartComponent* mItemIconTemplate = nullptr;
    const DeclarativeUI::SmartComponent* mSelectedIconTemplate = nullptr;
    DeclarativeUI::SmartComponent* mItemIcon = nullptr;
    DeclarativeUI::SmartComponent* mSelectedIcon = nullptr;
    std::string mItemIconName;
    MultiColumnBrowser::MCBItemLooks::Conversion mConversion;
};

} // namespace Quenmar::JuceQuenmarLib
