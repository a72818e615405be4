#include "SoundStore/Views/PackInfoViewer.h"
#include "SoundStore/Views/PackTexts.h"
#include "SoundStore/Views/StoreViewController.h"

#include "DeclarativeCore/ConstantAliases.h"
#include "DeclarativeCore/SShared.h"
#include "graphics/AColour.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/Views/SmartFilledComponent.h"
#include "SoundStore/SoundStoreController.h"
#include "error/CException.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/StatusBar.h"

#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// Gaps in pixels at scale 1: price to count, icons above the busy marker.
constexpr float kCountGap = 8.0f;
constexpr float kIconsGap = 10.0f;

} // namespace

PackInfoViewer::PackInfoViewer(const std::string& name, SoundStoreController& controller, TextStyles texts,
                               ColourStyles colours)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mController(controller),
      mTextStyles(std::move(texts)), mColourStyles(std::move(colours))
{
    RegisterSlot<int>("UpdatePackInfo",
                      std::function<void(int)>([this](int) { SetPack(mController.GetCurrentPack()); }));
    RegisterSlot<>(
        "PackStateChanged",
        std::function<void()>([this] { ShowPackStep(static_cast<int>(mController.GetPackStep())); }));
    mController.SetPackPage(this);
}

PackInfoViewer::~PackInfoViewer()
{
    // Another page of the store may have taken over since.
    if (mController.GetPackPage() == this)
        mController.SetPackPage(nullptr);
    if (mStatusBar != nullptr)
        mStatusBar->Stop();
    if (mActionButton != nullptr)
        mActionButton->RemoveListener(this);
}

std::unique_ptr<PackInfoViewer> PackInfoViewer::Create(const rapidxml::xml_node<>& node,
                                                       const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    (void)node;
    TextStyles texts;
    for (const char* key : {kFontKey, kBoldFontKey})
        texts[key] = GetConstStringAlias(shared, key);
    ColourStyles colours;
    for (const char* key : {kTextColourKey, kBrightTextColourKey})
        colours[key] = AColour::ParseColour(shared, key);
    SoundStoreController& store = RequireStoreController(shared, "PackInfoViewer");
    return std::make_unique<PackInfoViewer>(name, store, std::move(texts), std::move(colours));
}

void PackInfoViewer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mActionButton = Child<Button>(kActionButton);
    mStatusBar = Child<IStatusBar>(kStatusBar);
    if (mActionButton != nullptr)
        mActionButton->AddListener(this);
}

void PackInfoViewer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    SmartFilledComponent* icons = Child<SmartFilledComponent>(kProductIcons);
    SmartComponent* busy = FindChild(kBusyMarker, true);
    if (icons == nullptr || busy == nullptr)
        return;
    const int gap = static_cast<int>(std::floor(kIconsGap * GetComponentScale()));
    const juce::Point<int> place(busy->getX(), busy->getY() - icons->getHeight() - gap);
    if (icons->getPosition() != place)
    {
        icons->setTopLeftPosition(place);
        icons->UpdateLayoutInParent();
    }
}

void PackInfoViewer::Show()
{
    setVisible(true);
    SetPack(mController.GetCurrentPack());
}

void PackInfoViewer::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                             const juce::MouseEvent&)
{
    if (component != nullptr && component == mActionButton)
        mController.OnPackInfoViewerAction();
}

void PackInfoViewer::SetChildText(const char* name, const std::string& text)
{
    if (SmartComponent* child = FindChild(name, true))
    {
        child->SetText(text);
        child->repaint();
    }
}

void PackInfoViewer::SetPack(const PurchasablePack& pack)
{
    mPack = pack;
    SetChildText(kNameLabel, pack.mName);
    SetChildText(kBaselineLabel, pack.mBaseline);
    SmartComponent* icon = FindChild(kIcon, true);
    if (icon != nullptr && !pack.mIconsFolder.empty())
    {
        const std::string path = pack.GetImagePath();
        if (path != icon->GetImagePath(kIconImage))
        {
            if (path.empty())
                icon->RemoveImage(kIconImage);
            else
                icon->SetImagePathAndLoad(kIconImage, path);
            icon->repaint();
        }
    }
    std::string instruments;
    for (const PackParent& parent : pack.mParents)
        instruments += (instruments.empty() ? "" : ", ") + parent.mName;
    SetChildText(kInstrumentsLabel, instruments);
    ShowProductIcons(pack);
    ShowPackStep(static_cast<int>(mController.GetPackStep()));
    ApplyButtonState(pack.mState);
    SetChildText(kDescriptionLabel, pack.mDescription);
    SetChildText(kShortDescriptionLabel, pack.mDescription);
    repaint();
}

std::vector<std::string> PackInfoViewer::ProductIconPaths(const PurchasablePack& pack,
                                                          const IPresetManager* manager)
{
    std::vector<std::string> paths;
    for (const PackParent& parent : pack.mParents)
        if (manager == nullptr || !manager->IsSpecialProduct(parent.mProductCode))
            paths.push_back(pack.mIconsFolder + "/" + std::to_string(parent.mProductCode) + ".png");
    return paths;
}

void PackInfoViewer::ShowProductIcons(const PurchasablePack& pack)
{
    // The product icons are a filter list's items; a widget of another kind shows none.
    if (auto* icons = Child<SmartFilledComponent>(kProductIcons))
        icons->SetNames(ProductIconPaths(pack, mController.GetPresetManager()), 0, true);
}

std::string PackInfoViewer::PriceText(int step) const
{
    if (step == static_cast<int>(PackStep::Installed) || mController.IsPackOwned(mPack.mProductId) ||
        mController.GetPendingPurchases().count(mPack.mProductId) != 0)
        return {};
    if (mPack.mIsFree || mPack.mIsCurrentlyFree)
        return "Free";
    return mPack.mPrice;
}

std::string PackInfoViewer::CountText(bool afterPrice) const
{
    return std::string(afterPrice ? "\xE2\x80\xA2 " : "") + SoundCountText(mPack.mPresetCount);
}

void PackInfoViewer::ShowPackStep(int step)
{
    UpdatePriceAndCount(step);
}

void PackInfoViewer::UpdatePriceAndCount(int step)
{
    const std::string price = PriceText(step);
    SmartComponent* priceLabel = FindChild(kPriceLabel, true);
    SmartComponent* countLabel = FindChild(kCountLabel, true);
    if (priceLabel != nullptr)
    {
        priceLabel->SetText(price);
        priceLabel->repaint();
    }
    if (countLabel != nullptr)
    {
        if (priceLabel != nullptr)
        {
            // The count follows the price on the same line.
            const juce::Font font = priceLabel->GetTextPart().GetScaledFont();
            const int width =
                static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(price.c_str()))));
            const int left =
                priceLabel->getX() + width + static_cast<int>(std::floor(kCountGap * GetComponentScale()));
            if (countLabel->getX() != left)
            {
                countLabel->setTopLeftPosition(left, countLabel->getY());
                countLabel->UpdateLayoutInParent();
            }
        }
        countLabel->SetText(CountText(priceLabel != nullptr && !price.empty()));
        countLabel->repaint();
    }
    // The page's own layout: the product icons keep their place above the busy marker.
    LayoutChildren();
}

void PackInfoViewer::ApplyButtonState(PackState state)
{
    if (mActionButton == nullptr)
        return;
    mActionButton->setVisible(true);
    mActionButton->setEnabled(true);
    SmartComponent* busy = FindChild(kBusyMarker, true);
    if (busy != nullptr)
        busy->setVisible(false);
    const auto label = [this](const char* text, bool enabled)
    {
        mActionButton->SetText(text);
        mActionButton->setEnabled(enabled);
    };
    switch (state)
    {
    case PackState::Buy:
        label("Add to cart", true);
        break;
    case PackState::Get:
        label("Get", true);
        break;
    case PackState::Owned:
        label("Install", true);
        break;
    case PackState::Installed:
        label("Installed", false);
        break;
    case PackState::Busy:
        mActionButton->setVisible(false);
        if (busy != nullptr)
            busy->setVisible(true);
        break;
    case PackState::Syncing:
        label("Syncing...", false);
        break;
    case PackState::Retry:
        label("Retry", true);
        break;
    case PackState::InCart:
        label("In cart", false);
        break;
    case PackState::InProgress:
    default:
        break;
    }
    mActionButton->repaint();
}

void PackInfoViewer::ShowProgress(float progress)
{
    mProgress = progress;
    if (mStatusBar == nullptr)
        return;
    if (progress == 0.0f)
        mStatusBar->Stop();
    else if (!mStatusBar->IsRunning())
        mStatusBar->Start(&mProgress, true, "");
}

} // namespace Quenmar::JuceQuenmarLib
