#include "widgets/mcb/MCBBrowserItem.h"

#include "DeclarativeCore/SShared.h"

#include <filesystem>

#include "DeclarativeCore/AttributeTable.h"
#include "Utils/XMLUtils.h"
#include "constants/ConstantSubstitution.h"
#include "graphics/QuenmarImageManager.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

namespace Looks = MultiColumnBrowser::MCBItemLooks;

constexpr const char* kIconImage = "bg-image";
constexpr const char* kIconExtension = ".svg";
constexpr const char* kLogCategory = "gui";
constexpr const char* kTextColour = "text-color";
constexpr const char* kHoverTextColour = "hover-text-color";
constexpr const char* kDisabledTextColour = "disable-text-color";
/// The constants a conversion file's name may start from: the maker's shared
/// folder, and its folder of row pictures.
constexpr const char* kSharedConstant = "__SHARED__";
constexpr const char* kSharedImagesConstant = "IMG_SHARED_PATH_LUMO8";
constexpr const char* kSharedImagesFolder = "lumo8_images";

/// The node's own attribute, else its predefined style's.
const char* XmlAttribute(const Button::Node& node, const Button::Node* style, const char* name)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute != nullptr ? attribute->value() : nullptr;
}

/// The name with the two constants substituted as every bare name of a description is.
std::string ExpandSharedConstants(const std::string& name)
{
    const std::string shared = QuenmarImageManager::GetInstance().GetSharedFolder();
    const StringConstants constants = {{kSharedImagesConstant, shared + "/" + kSharedImagesFolder + "/"},
                                       {kSharedConstant, shared}};
    return stlutils::ReplaceConstants(name, constants);
}

/// A file named without a constant is one of the resources (the working
/// folder is the host's); a missing one is logged by the lookup.
std::string InResources(const std::string& name)
{
    std::string folder;
    if (name.empty() || !Resources::GetInstance().FindFile(name, folder, true))
        return name;
    return folder + name;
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
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const char* folder = XmlAttribute(node, style, "image-folder");
    mImageFolder = folder != nullptr && *folder != '\0' ? shared.ResolveConstants(folder) : "";
    const char* extension = XmlAttribute(node, style, "image-extension");
    mImageExtension = extension != nullptr ? extension : "";
    // Flags are read as every description's flags are (constants allowed); absent keeps the value.
    mImageIsBackground = XMLUtils::GetBoolAttribute("image-is-background", &node, style, mImageIsBackground,
                                                    shared.GetDoubleConstants());
    if (const char* icons = XmlAttribute(node, style, "icon-folder"))
        mIconFolder = shared.ResolveConstants(icons);
    if (const char* conversion = XmlAttribute(node, style, "item-conversion-file"))
        mConversionFile = shared.ResolveConstants(conversion);
    mUseDefaultFactoryIcon = XMLUtils::GetBoolAttribute("use-default-factory-icon", &node, style,
                                                        mUseDefaultFactoryIcon, shared.GetDoubleConstants());
}

const AttributeTable& MCBBrowserItem::GetItemTable()
{
    static const AttributeTable table = []
    {
        AttributeTable built("MCBBrowsertextitem", IMCBBrowserItem::GetItemBaseTable());
        built.AddMember("image-folder", &MCBBrowserItem::mImageFolder, std::string());
        built.AddMember("image-extension", &MCBBrowserItem::mImageExtension, std::string());
        built.AddMember("image-is-background", &MCBBrowserItem::mImageIsBackground, false);
        built.AddMember("icon-folder", &MCBBrowserItem::mIconFolder, std::string());
        built.AddMember("item-conversion-file", &MCBBrowserItem::mConversionFile, std::string());
        built.AddMember("use-default-factory-icon", &MCBBrowserItem::mUseDefaultFactoryIcon, true);
        return built;
    }();
    return table;
}

void MCBBrowserItem::ReadConversionFile()
{
    const std::string expanded = ExpandSharedConstants(mConversionFile);
    const std::string path = expanded == mConversionFile ? InResources(expanded) : expanded;
    if (!Looks::ReadConversion(path, mConversion))
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "The item conversion file is not valid ", path);
}

std::unique_ptr<IMCBBrowserItem> MCBBrowserItem::Clone(const std::string& text) const
{
    auto copy = std::make_unique<MCBBrowserItem>("tmp", text);
    copy->setSize(getWidth(), getHeight());
    // Lengths and font sizes are copied as this item's pixels: the copy reads
    // them with the same scale, or they would be scaled twice at zoom != 1.
    copy->ShareGuiScale(IDrawable::FindScaleSource(this));
    // The text box is where this item's layout put its text (after its icon),
    // and the text is this item's own: the copy keeps its box and its text.
    const juce::Rectangle<float> ownTextBox = copy->GetTextPart().GetBounds();
    const std::string ownText = copy->GetText();
    copy->CopyAttributes(*this);
    copy->GetTextPart().SetBounds(ownTextBox);
    copy->SetText(ownText);
    copy->CopyItemBaseFrom(*this);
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
    // Stored only when it loads; a missing icon file is reported.
    mItemIcon->SetImagePath(kIconImage, iconPath, 1);
    mItemIcon->SetAttribute(kTextColour, mItemIconTemplate->GetAttribute(kDisabledTextColour));
}

void MCBBrowserItem::ApplyState(const IMCBBrowserItem& rowTemplate, int state, long row)
{
    if (mItemIcon != nullptr && mItemIconTemplate != nullptr)
    {
        // The icon template's own colour, else the inherited one, else the default.
        const AttributeValue text = mItemIconTemplate->GetAttribute(kTextColour);
        const AttributeValue hover = mItemIconTemplate->GetAttribute(kHoverTextColour);
        const AttributeValue disabled = mItemIconTemplate->GetAttribute(kDisabledTextColour);
        const bool selected = state == kSelected || state == kSelectedAndPreSelected;
        mItemIcon->SetAttribute(kTextColour, selected ? text : disabled);
        mItemIcon->SetAttribute(kHoverTextColour, selected ? text : state == kPreSelected ? disabled : hover);
    }
    IMCBBrowserItem::ApplyState(rowTemplate, state, row);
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
    return IMCBBrowserItem::GetStateImage(on);
}

void MCBBrowserItem::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    mItemIconTemplate = FindChild(name + kItemIconSuffix, true);
    mSelectedIconTemplate = FindChild(name + kSelectedIconSuffix, true);
    if (!mConversionFile.empty())
        ReadConversionFile();
    IMCBBrowserItem::UpdateAfterChildrenLoading();
}

void MCBBrowserItem::mouseEnter(const juce::MouseEvent& event)
{
    IMCBBrowserItem::mouseEnter(event);
    PassHoverToItemIcon(event, true);
}

void MCBBrowserItem::mouseExit(const juce::MouseEvent& event)
{
    IMCBBrowserItem::mouseExit(event);
    PassHoverToItemIcon(event, false);
}

void MCBBrowserItem::PassHoverToItemIcon(const juce::MouseEvent& event, bool entered)
{
    if (mItemIcon == nullptr)
        return;
    // The pointer is over the row, not always over the icon: the icon is shown hovered with it.
    mItemIcon->SetSimulatedHover(entered);
    if (entered)
        mItemIcon->mouseEnter(event);
    else
        mItemIcon->mouseExit(event);
    if (mItemIcon->GetRepaintsOnMouseActivity())
        mItemIcon->repaint();
}

} // namespace Quenmar::JuceQuenmarLib
