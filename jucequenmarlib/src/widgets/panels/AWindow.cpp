#include "widgets/panels/AWindow.h"

#include <algorithm>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kCloseButtonMargin = 10;
constexpr int kMinCloseButtonSide = 40;
constexpr int kSeparatorInset = 16;
constexpr float kTitleFontRatio = 0.55f;

juce::Colour ColourOr(const char* name, const rapidxml::xml_node<>& node,
                      const DeclarativeUI::SShared& shared, juce::Colour fallback)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    return attribute == nullptr ? fallback : AColour::ColourFromXmlAttribute(attribute, shared);
}
} // namespace

void AWindow::InitDefaultProperties(AWindowProperties& properties)
{
    properties = AWindowProperties();
    AColour& theme = AColour::GetInstance();
    properties.mTitleBackgroundColour = theme.GetColour("window-title-bg");
    properties.mTitleTextColour = theme.GetColour("window-title-text");
    properties.mTitleSeparatorColour = theme.GetColour("window-title-text-inactive");
}

void AWindow::ReadProperties(const Node& node, const std::string& name, DeclarativeUI::SShared& shared,
                             AWindowProperties& properties)
{
    const auto& numbers = shared.GetDoubleConstants();
    properties.mTitle = XMLUtils::GetRequiredAttribute(shared, "window-title", &node, nullptr, name);
    properties.mTitleHeight = XMLUtils::GetIntAttributeWithMax(
        "title-height", &node, nullptr, properties.mTitleHeight, numbers, std::numeric_limits<int>::max());
    properties.mShowCloseButton =
        XMLUtils::GetBoolAttribute("show-close-button", &node, nullptr, properties.mShowCloseButton, numbers);
    properties.mTitleBackgroundColour =
        ColourOr("title-bg-color", node, shared, properties.mTitleBackgroundColour);
    properties.mTitleTextColour = ColourOr("title-text-color", node, shared, properties.mTitleTextColour);
    properties.mTitleSeparatorColour =
        ColourOr("title-separator-color", node, shared, properties.mTitleSeparatorColour);
    properties.mTitleTextX = XMLUtils::GetFloatAttributeWithMax(
        "title-text-x", &node, nullptr, properties.mTitleTextX, numbers, std::numeric_limits<float>::max());
    properties.mCloseButtonHoverColour =
        ColourOr("close-button-hover-color", node, shared, properties.mCloseButtonHoverColour);
    properties.mCloseButtonSize =
        XMLUtils::GetIntAttributeWithMax("close-button-size", &node, nullptr, properties.mCloseButtonSize,
                                         numbers, std::numeric_limits<int>::max());
}

std::unique_ptr<AWindow> AWindow::Create(const Node& node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    AWindowProperties properties;
    InitDefaultProperties(properties);
    ReadProperties(node, name, shared, properties);
    auto window = std::make_unique<AWindow>(name, properties);
    window->ReadAttributes(node, name, shared);
    return window;
}

AWindow::AWindow(const std::string& name, const AWindowProperties& properties)
    : ATopLevelComponent(name, kCenterOnOpening), mProperties(properties)
{
    mOwnedCloseButton = std::make_unique<Button>(name + kCloseSuffix, false);
    mCloseButton = mOwnedCloseButton.get();
    const int side = mProperties.mCloseButtonSize != 0
                         ? mProperties.mCloseButtonSize
                         : std::max(mProperties.mTitleHeight - kCloseButtonMargin, kMinCloseButtonSide);
    mCloseButton->setSize(side, side);
    mCloseButton->SetTextColour(mProperties.mTitleTextColour);
    if (mProperties.mTitleTextColour.getAlpha() != 0)
        mCloseButton->GetHoverDrawable().SetTextColour(mProperties.mCloseButtonHoverColour);
    if (auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()))
        mCloseButton->SetFont(lookAndFeel->GetSymbolFont(), false);
    mCloseButton->SetText(kCloseGlyph);
    mCloseButton->SetBackgroundColour(mProperties.mTitleBackgroundColour);
    mCloseButton->setVisible(mProperties.mShowCloseButton);
    addChildComponent(mCloseButton);
    mCloseButton->AddListener(this);
    SetBackgroundColour(AColour::GetInstance().GetColour("window-bg"));
    RegisterSlot<int>("CloseOrOpenCloseButton",
                      std::function<void(int)>([this](int v) { mCloseButton->setVisible(v == 0); }));
}

AWindow::~AWindow()
{
    if (mCloseButton != nullptr)
        mCloseButton->RemoveListener(this);
}

void AWindow::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mCloseButton->SetParentDrawable(&GetMainDrawable());
    mCloseButton->setVisible(mProperties.mShowCloseButton);
    mCloseButton->mAlphaHitTestOff = true;
    if (mCloseButton->getParentComponent() != this)
        addChildComponent(mCloseButton);
    if (mOwnedCloseButton != nullptr)
        AddSmartChild(std::move(mOwnedCloseButton));
    PlaceCloseButton();
    mTitleRatio = getHeight() > 0
                      ? static_cast<float>(mProperties.mTitleHeight) / static_cast<float>(getHeight())
                      : 0.0f;
}

void AWindow::PlaceCloseButton()
{
    const int d = (mProperties.mTitleHeight - mCloseButton->getHeight()) / 2;
    mCloseButton->setBounds(getWidth() - mCloseButton->getWidth() - d, d, mCloseButton->getWidth(),
                            mCloseButton->getHeight());
    StoreChildLayout(mCloseButton, mCloseButton->getX(), mCloseButton->getY(), mCloseButton->getWidth(),
                     mCloseButton->getHeight());
}

void AWindow::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event)
{
    if (component == mCloseButton)
    {
        Hide();
        return;
    }
    ATopLevelComponent::onSmartComponentClicked(component, event);
}

void AWindow::PaintBackground(juce::Graphics& g)
{
    ATopLevelComponent::PaintBackground(g);
    const int w = getWidth();
    const float titleBottom = static_cast<float>(getHeight()) * mTitleRatio;
    const int t = static_cast<int>(titleBottom);
    g.setColour(mProperties.mTitleBackgroundColour);
    g.fillRect(0, 0, w, t);
    if (mProperties.mTitleSeparatorColour.getAlpha() != 0)
    {
        g.setColour(mProperties.mTitleSeparatorColour);
        g.fillRect(juce::Rectangle<float>(static_cast<float>(kSeparatorInset), titleBottom,
                                          static_cast<float>(w - 2 * kSeparatorInset), 1.0f));
    }
    g.setColour(mProperties.mTitleTextColour);
    juce::Font font = GetTextPart().GetScaledFont();
    if (GetText().empty())
        font.setHeight(static_cast<float>(t) * kTitleFontRatio);
    g.setFont(font);
    const juce::String title = juce::String::fromUTF8(mProperties.mTitle.c_str());
    if (mProperties.mTitleTextX < 0.0f)
        g.drawText(title, 0, 0, w, t, juce::Justification::centred, false);
    else
    {
        const int x = static_cast<int>(GetComponentScale() * mProperties.mTitleTextX);
        g.drawText(title, x, 0, w - x, t, juce::Justification::centredLeft, false);
    }
}

} // namespace Quenmar::JuceQuenmarLib
