#include "widgets/mcb/MCBBrowserItem.h"

#include "DeclarativeCore/SShared.h"

#include <filesystem>

#include "graphics/QuenmarImageManager.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Looks = MultiColumnBrowser::MCBItemLooks;

constexpr const char* kIconImage = "bg-image";
constexpr const char* kIconExtension = ".svg";

const char* XmlAttribute(const Button::Node& node, const char* name)
{
    const auto* attribute = node.first_attribute(name);
    return attribute != nullptr ? attribute->value() : nullptr;
}

bool ReadBool(const char* text, bool fallback)
{
    if (text == nullptr)
        return fallback;
    const std::string value(text);
    return value == "true" || value == "1";
}

/// A relative file name is one of the resources (the working folder is the host's).
std::string InResources(const std::string& name, const std::string& resources)
{
    if (name.empty() || resources.empty() || std::filesystem::path(name).is_absolute())
        return name;
    return (std::filesystem::path(resources) / name).generic_string();
}

/// Whether an image file can be found, without reporting a missing one.
bool ImageLoads(const std::string& path)
{
    std::string resolved;
    return QuenmarImageManager::GetInstance().LocateImage(path, resolved, false, false);
}

} // namespace

MCBBrowserItem::MCBBrowserItem(const std::string& name, const std::string& text)
    : IMCBBrowserItem(name), mText(text)
{
}

std::unique_ptr<MCBBrowserItem> MCBBrowserItem::Create(const Node& node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    auto item = std::make_unique<MCBBrowserItem>(name, kDeclaredText);
    item->ReadItemAttributes(node, shared);
    return item;
}

void MCBBrowserItem::ReadItemAttributes(const Node& node, const DeclarativeUI::SShared& shared)
{
    IMCBBrowserItem::ReadItemAttributes(node, shared);
    const char* folder = XmlAttribute(node, "image-folder");
    mImageFolder = folder != nullptr ? folder : "";
    const char* extension = XmlAttribute(node, "image-extension");
    mImageExtension = extension != nullptr ? extension : "";
    mImageIsBackground = ReadBool(XmlAttribute(node, "image-is-background"), mImageIsBackground);
    if (const char* icons = XmlAttribute(node, "icon-folder"))
        mIconFolder = shared.ResolveConstants(icons);
    if (const char* conversion = XmlAttribute(node, "item-conversion-file"))
        mConversionFile = InResources(shared.ResolveConstants(conversion), shared.GetResourceFolder());
    mUseDefaultFactoryIcon = ReadBool(XmlAttribute(node, "use-default-factory-icon"), mUseDefaultFactoryIcon);
}

std::unique_ptr<IMCBBrowserItem> MCBBrowserItem::Clone(const std::string& text) const
{
    auto copy = std::make_unique<MCBBrowserItem>("tmp", text);
    copy->setSize(getWidth(), getHeight());
    copy->CopyItemBaseFrom(*this);
    copy->mImageFolder = mImageFolder;
    copy->mImageExtension = mImageExtension;
    copy->mImageIsBackground = mImageIsBackground;
    copy->mIconFolder = mIconFolder;
    copy->mConversionFile = mConversionFile;
    copy->mUseDefaultFactoryIcon = mUseDefaultFactoryIcon;
    copy->mItemIconTemplate = mItemIconTemplate;
    copy->mSelectedIconTemplate = mSelectedIconTemplate;
    copy->mConversion = mConversion;
    return copy;
}

void MCBBrowserItem::SetItemText(const std::string& text)
{
    // Rows may be given a node's path; they show its last part only.
    mText = std::filesystem::path(text).filename().string();
    SetText(mText);
    repaint();
}

void MCBBrowserItem::SetSelected(bool on)
{
    IMCBBrowserItem::SetSelected(on);
    if (mSelectedIcon == nullptr)
        return;
    mSelectedIcon->setVisible(on);
    if (mItemIcon != nullptr)
        mItemIcon->setVisible(!on);
}

void MCBBrowserItem::MakeButtonImages(const std::string& key)
{
    if (mImageFolder.empty() || !mImageIsBackground)
        return;
    for (const auto& [name, path] :
         Looks::ChooseImages(mImageFolder, mImageExtension, key, mConversion, ImageLoads))
        SetImagePath(name, path, 0);
}

void MCBBrowserItem::MakeItemIcon(const MCBBrowserItem& rowTemplate, const std::string& key)
{
    if (rowTemplate.mSelectedIconTemplate != nullptr && mSelectedIcon == nullptr)
    {
        mSelectedIconTemplate = rowTemplate.mSelectedIconTemplate;
        mSelectedIcon = CreateIcon(kSelectedIconSuffix, *mSelectedIconTemplate);
        mSelectedIcon->setVisible(false);
    }
    if (rowTemplate.mItemIconTemplate == nullptr || mItemIcon != nullptr)
        return;
    mItemIconTemplate = rowTemplate.mItemIconTemplate;
    mItemIcon = CreateIcon(kItemIconSuffix, *mItemIconTemplate);
    mItemIconName = Looks::ChooseIconName(key, mConversion, mUseDefaultFactoryIcon, IsFactory());
    const std::string iconPath =
        (std::filesystem::path(mIconFolder) / (mItemIconName + kIconExtension)).string();
    if (ImageLoads(iconPath))
        mItemIcon->SetImagePath(kIconImage, iconPath, 1);
}

void MCBBrowserItem::CreateIcons(const IMCBBrowserItem& rowTemplate, bool isLeaf, bool removable)
{
    IMCBBrowserItem::CreateIcons(rowTemplate, isLeaf, removable);
    const std::string key = Looks::Key(mText);
    MakeButtonImages(key);
    if (const auto* declared = dynamic_cast<const MCBBrowserItem*>(&rowTemplate))
        MakeItemIcon(*declared, key);
}

juce::Image MCBBrowserItem::GetStateImage(bool on) const
{
    // On without being selected is the pre-selected look.
    if (on && !IsSelected() && HasImage(kPreSelectedImage))
        return GetImage(kPreSelectedImage);
    return Button::GetStateImage(on);
}

void MCBBrowserItem::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    mItemIconTemplate = FindChild(name + kItemIconSuffix, true);
    mSelectedIconTemplate = FindChild(name + kSelectedIconSuffix, true);
    if (!mConversionFile.empty())
        mConversion = Looks::ReadConversion(mConversionFile);
    IMCBBrowserItem::UpdateAfterChildrenLoading();
}

void MCBBrowserItem::mouseEnter(const juce::MouseEvent& event)
{
    IMCBBrowserItem::mouseEnter(event);
    if (mItemIcon != nullptr)
        mItemIcon->mouseEnter(event);
}

void MCBBrowserItem::mouseExit(const juce::MouseEvent& event)
{
    IMCBBrowserItem::mouseExit(event);
    if (mItemIcon != nullptr)
        mItemIcon->mouseExit(event);
}

} // namespace Quenmar::JuceQuenmarLib
