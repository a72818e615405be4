#include "widgets/highlight/HighlightContainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "error/CException.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/ScaledAlpha.h"
#include "graphics/AFont.h"
#include "widgets/buttons/Button.h"
#include "widgets/highlight/HighlightOverlay.h"
#include "widgets/sliders/features/Highlightable.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

const std::vector<std::string> kRoles = {"highlight-on", "highlight-edit", "highlight-hover",
                                         "highlighted-region"};
constexpr float kOn = 0.5f;
constexpr float kNoBound = -1.0f;
constexpr int kDefaultEditX = 6;
constexpr int kDefaultEditY = 6;
constexpr int kDefaultEditW = 24;
constexpr int kDefaultEditH = 34;
constexpr float kGlyphHeight = 1.2f;
constexpr float kDefaultBorderThickness = 2.0f;
constexpr int kAllCorners = 15;
constexpr const char* kFallbackOverlayName = "SD Tips Overlay";
constexpr const char* kIconFont = "Quenmar.ttf";

std::string Text(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style, const char* name,
                 const DeclarativeUI::SShared& shared, const std::string& fallback)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute == nullptr ? fallback : XMLUtils::ResolveConstants(shared, attribute->value());
}

std::string WithoutBg(std::string name)
{
    const std::string bg = " bg";
    for (std::size_t at = name.find(bg); at != std::string::npos; at = name.find(bg))
        name.erase(at, bg.size());
    return name;
}

} // namespace

HighlightContainer::HighlightContainer(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       const std::vector<int>& ids, const std::vector<std::string>& titles,
                                       std::string compName, std::string labelName)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList({kRoles, titles, ids, generator}, this),
      ISmartComponentListener(name + "_Listener"), mCompName(std::move(compName)),
      mLabelName(std::move(labelName))
{
}

HighlightContainer::~HighlightContainer()
{
    // A parameter change clears the flag alone, so the desktop may still hold the listener.
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    if (mOverlay != nullptr)
        mOverlay->RemoveContainer(this);
}

std::unique_ptr<SmartComponent> HighlightContainer::Create(const rapidxml::xml_node<>& node,
                                                           const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const rapidxml::xml_node<>* bindingNode =
        node.first_node("multiple_params") != nullptr || style == nullptr ? &node : style;
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(*bindingNode, name, shared, "param");
    const std::string comp = Text(node, style, "comp", shared, WithoutBg(name));
    const std::string label = Text(node, style, "label", shared, comp + " Text");
    auto container = std::make_unique<HighlightContainer>(name, shared.GetParamControllerGenerator(),
                                                          binding.ids, binding.titles, comp, label);
    container->ReadHighlightAttributes(node, style, name, shared);
    return container;
}

void HighlightContainer::ReadHighlightAttributes(const rapidxml::xml_node<>& node,
                                                 const rapidxml::xml_node<>* style, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    mRegistry = &shared;
    if (const auto* colour = XMLUtils::FindAttribute("highlight-color", &node, style))
        mHighlightColour = AColour::ParseColour(shared, colour->value());
    if (const auto* colour = XMLUtils::FindAttribute("highlighted-bg-color", &node, style))
        mHighlightedBackground = AColour::ParseColour(shared, colour->value());
    const std::string method = Text(node, style, "highlight-method", shared, "knob");
    if (method == "knob" || method.empty())
        mMethod = kKnob;
    else if (method == "border")
        mMethod = kBorder;
    else if (method == "none")
        mMethod = kNone;
    else
        QUENMAR_THROW(name + ": highlight-method unknown: " + method);
    const std::string labelMethod = Text(node, style, "label-highlight-method", shared, "text-colour");
    if (labelMethod == "text-colour")
        mLabelMethod = kTextColour;
    else if (labelMethod == "toggle")
        mLabelMethod = kToggle;
    else if (labelMethod == "open-close")
        mLabelMethod = kOpenClose;
    else
        QUENMAR_THROW(name + ": highlight-method unknown: " + labelMethod);
    mHoverOnly = XMLUtils::GetBoolAttribute("hover-only", &node, style, false, shared.GetDoubleConstants());
    const auto& constants = shared.GetDoubleConstants();
    mEditX = XMLUtils::GetIntAttributeWithMax("enable-x", &node, style, -1, constants, INT_MAX);
    mEditY = XMLUtils::GetIntAttributeWithMax("enable-y", &node, style, -1, constants, INT_MAX);
    mEditW = XMLUtils::GetIntAttributeWithMax("enable-w", &node, style, -1, constants, INT_MAX);
    mEditH = XMLUtils::GetIntAttributeWithMax("enable-h", &node, style, -1, constants, INT_MAX);

    const auto& components = shared.GetComponents();
    auto found = components.find(HighlightOverlay::kName);
    if (found == components.end())
        found = components.find(kFallbackOverlayName);
    const std::string quoted = std::string("\"") + HighlightOverlay::kName + "\"";
    if (found == components.end())
        QUENMAR_THROW("highlightcontainer: can't find component " + quoted);
    auto* overlay = dynamic_cast<HighlightOverlay*>(found->second);
    if (overlay == nullptr)
        QUENMAR_THROW("highlightcontainer: component " + quoted + " doesn't have the right type.");
    overlay->AddContainer(this);
    mOverlay = overlay;
}

void HighlightContainer::UpdateAfterChildrenLoading()
{
    mComp = FindChild(mCompName, true);
    if (mComp == nullptr)
        QUENMAR_THROW("HighlightContainer: can't find component '" + mCompName + "'");
    if (mMethod == kKnob)
    {
        mHighlightable = dynamic_cast<Highlightable*>(mComp);
        if (mHighlightable == nullptr)
            QUENMAR_THROW("HighlightContainer: comp '" + mCompName + "' is not highlightable.");
        SetParamIdAtIdx(kHighlightedRegion, mHighlightable->GetHighlightParamId());
        OnParamIdSet(kHighlightedRegion, mHighlightable->GetHighlightParamId());
        UpdateViewFromModel(mHighlightable->GetHighlightParamId());
    }
    else if (mMethod == kBorder)
    {
        if (mComp->GetBorder())
            mSavedCompBorder = mComp->GetBorderPart().GetColour();
        else
        {
            mComp->SetBorder(true);
            if (mComp->GetBorderPart().GetScaledThickness() == 0.0f)
                mComp->GetBorderPart().SetThickness(kDefaultBorderThickness);
            mComp->SetBorderColour(juce::Colour(0x00FFFFFFu));
            mSavedCompBorder = juce::Colour(0x00FFFFFFu);
        }
    }

    auto button = std::make_unique<Button>(getName().toStdString() + " Edit", true);
    ToggleAttributes toggle;
    toggle.textColourActive = mHighlightColour;
    toggle.textColourHover = juce::Colours::white;
    toggle.textColourHoverActive = juce::Colour(0x00FFFFFFu);
    toggle.backgroundColourActive = juce::Colour(0x00FFFFFFu);
    toggle.borderColourActive = juce::Colour(0x00FFFFFFu);
    button->SetToggleAttributes(toggle);
    button->SetRenderContext(GetOwnRenderContext());
    button->SetText(kEditGlyph);
    // Only the glyph is drawn, on no background: the whole button takes the clicks.
    button->mAlphaHitTestOff = true;
    mEditButton = static_cast<Button*>(AddSmartChild(std::move(button)));
    addChildComponent(mEditButton);
    SetEditButtonBounds(mEditX, mEditY, mEditW, mEditH);
    mEditButton->SetOnTextColour(mHighlightColour);
    mEditButton->SetOffTextColour(WithHalfAlpha(mHighlightColour));
    ListenToDescendants(*this);
}

void HighlightContainer::ListenToDescendants(SmartComponent& parent)
{
    for (std::size_t i = 0; i < parent.GetSmartChildCount(); ++i)
    {
        SmartComponent* child = parent.GetSmartChildAt(i);
        child->AddListener(this);
        ListenToDescendants(*child);
    }
}

void HighlightContainer::SetEditButtonBounds(int x, int y, int w, int h)
{
    x = x == -1 ? kDefaultEditX : x;
    y = y == -1 ? kDefaultEditY : y;
    w = w == -1 ? kDefaultEditW : w;
    h = h == -1 ? kDefaultEditH : h;
    mEditButton->setBounds(x, y, w, h);
    StoreChildLayout(mEditButton, x, y, w, h);
    // The glyph is taller than the button: in a box of the button's size it
    // would not be drawn at all. Its box is centred on the button, twice as
    // large, and kept relative to the button as the GUI scales.
    const float boxW = static_cast<float>(w);
    const float boxH = static_cast<float>(h);
    mEditButton->GetMainDrawable().GetTextPart().SetBounds(
        juce::Rectangle<float>(-boxW / 2.0f, -boxH / 2.0f, 2.0f * boxW, 2.0f * boxH));
    FitEditGlyph();
}

void HighlightContainer::resized()
{
    SmartComponent::resized();
    if (mEditButton != nullptr)
        FitEditGlyph();
}

void HighlightContainer::FitEditGlyph()
{
    // The button scales with the container (the GUI's size): so does its glyph.
    const int h = mEditButton->getHeight();
    juce::Font font;
    try
    {
        font = AFont::GetInstance().GetFont(kIconFont);
    }
    catch (const CException&)
    {
        // Without the icon font the glyph shows in the default font.
    }
    const juce::Typeface::Ptr typeface = font.getTypefacePtr();
    const float factor = typeface != nullptr ? typeface->getHeightToPointsFactor() : 1.0f;
    mEditButton->SetFont(font.withHeight(kGlyphHeight * static_cast<float>(h) / factor), true);
}

void HighlightContainer::InitAfterAllGUILoaded()
{
    mLabel = nullptr;
    if (mRegistry != nullptr)
    {
        const auto found = mRegistry->GetComponents().find(mLabelName);
        if (found != mRegistry->GetComponents().end())
            mLabel = dynamic_cast<SmartComponent*>(found->second);
    }
    if (mLabel == nullptr)
        return;
    if (auto* button = dynamic_cast<Button*>(mLabel))
    {
        mSavedLabelColour = button->GetOffTextColour();
        button->SetOffTextColour(IsHighlightShown() ? mHighlightColour : mSavedLabelColour);
    }
    else
    {
        mSavedLabelColour = mLabel->GetTextPart().GetColour();
        mLabel->SetTextColour(IsHighlightShown() ? mHighlightColour : mSavedLabelColour);
    }
}

bool HighlightContainer::IsBound(Role role) const
{
    return role < GetParamList().size() && GetParamList()[role] != -1;
}

float HighlightContainer::RoleValue(Role role) const
{
    return IsBound(role) ? GetParameterController(GetParamList()[role]).GetValue() : 0.0f;
}

std::pair<float, float> HighlightContainer::GetRegion() const
{
    if (!IsBound(kHighlightedRegion))
        return {kNoBound, kNoBound};
    const auto [bytes, size] = GetParameterController(GetParamList()[kHighlightedRegion]).GetDataValue();
    if (bytes == nullptr || size < 2 * sizeof(float))
        return {kNoBound, kNoBound};
    float bounds[2];
    std::memcpy(bounds, bytes, sizeof bounds);
    return {bounds[0], bounds[1]};
}

bool HighlightContainer::HasRegion() const
{
    const auto [lower, upper] = GetRegion();
    return lower != kNoBound || upper != kNoBound;
}

bool HighlightContainer::IsHighlightActive() const
{
    const bool hover = RoleValue(kHighlightHover) > kOn;
    if (mHoverOnly && RoleValue(kHighlightEdit) <= kOn)
        return hover;
    return RoleValue(kHighlightOn) > kOn || hover;
}

void HighlightContainer::WriteRegion(float lower, float upper)
{
    if (!IsBound(kHighlightedRegion))
        return;
    std::vector<std::uint8_t> block(2 * sizeof(float));
    std::memcpy(block.data(), &lower, sizeof lower);
    std::memcpy(block.data() + sizeof lower, &upper, sizeof upper);
    SetParamDataValue(GetParamList()[kHighlightedRegion], block, true);
}

void HighlightContainer::RemoveHighlight()
{
    WriteRegion(kNoBound, kNoBound);
    repaint();
}

void HighlightContainer::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    const std::vector<int>& roles = GetParamList();
    const auto role = std::find(roles.begin(), roles.end(), paramId);
    if (role == roles.end())
        return;
    switch (static_cast<Role>(role - roles.begin()))
    {
    case kHighlightOn:
    case kHighlightHover:
        mMouseOver = false;
        UpdateBackground();
        UpdateEditButton();
        ApplyHighlight();
        break;
    case kHighlightEdit:
        mMouseOver = false;
        UpdateBackground();
        UpdateEditButton();
        if (mHoverOnly)
            ApplyHighlight();
        break;
    case kHighlightedRegion:
        UpdateBackground();
        UpdateEditButton();
        if (mEditButton != nullptr)
            mEditButton->SetToggleState(HasRegion());
        ApplyHighlight();
        break;
    }
    UpdateHasHighlight();
    if (mOverlay != nullptr)
        mOverlay->RepaintRenderCache();
}

void HighlightContainer::UpdateBackground()
{
    if (RoleValue(kHighlightHover) > 0.0f && HasRegion())
    {
        SetBackgroundColour(mHighlightedBackground);
        SetRoundedCorners(0);
    }
    else
    {
        SetBackgroundColour(juce::Colour(0x00000000u));
        SetRoundedCorners(kAllCorners);
    }
    repaint();
}

void HighlightContainer::UpdateEditButton()
{
    if (mEditButton == nullptr)
        return;
    mEditButton->setVisible(IsHighlightActive() && RoleValue(kHighlightEdit) > kOn &&
                            (HasRegion() || mMouseOver));
    repaint();
}

void HighlightContainer::ApplyHighlight()
{
    const bool shown = IsHighlightShown();
    if (mMethod == kBorder && mComp != nullptr)
    {
        mComp->SetBorderColour(shown ? mHighlightColour : mSavedCompBorder);
        mComp->repaint();
    }
    if (mLabel == nullptr)
        return;
    if (auto* button = dynamic_cast<Button*>(mLabel))
    {
        if (mLabelMethod == kTextColour)
            button->SetOffTextColour(shown ? mHighlightColour : mSavedLabelColour);
        else if (mLabelMethod == kToggle)
            button->SetToggleState(shown);
        else
            shown ? button->Show() : button->Hide();
    }
    else if (mLabelMethod == kTextColour)
        mLabel->SetTextColour(shown ? mHighlightColour : mSavedLabelColour);
    else if (mLabelMethod == kOpenClose)
        shown ? mLabel->Show() : mLabel->Hide();
    mLabel->repaint();
}

void HighlightContainer::UpdateHasHighlight()
{
    const bool has = ((IsBound(kHighlightHover) && RoleValue(kHighlightHover) != 0.0f) ||
                      (IsHighlightActive() && RoleValue(kHighlightOn) > kOn)) &&
                     HasRegion();
    if (has == mHasHighlight)
        return;
    mHasHighlight = has;
    Emit(mHasHighlightSignal, "HasHighlight", has ? 1 : 0);
}

bool HighlightContainer::CreateSignal(const std::string& name)
{
    if (name != "HasHighlight")
        return SmartComponent::CreateSignal(name);
    if (!mHasHighlightSignal)
    {
        mHasHighlightSignal = std::make_shared<boost::signals2::signal<void(int)>>();
        RegisterSignal(name, mHasHighlightSignal.get());
    }
    return true;
}

bool HighlightContainer::CreateSlot(const std::string& name)
{
    if (name != "RemoveHighlight")
        return SmartComponent::CreateSlot(name);
    RegisterSlot<>(name, std::function<void()>([this] { RemoveHighlight(); }));
    return true;
}

void HighlightContainer::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (component == nullptr || component != mEditButton)
        return;
    if (mEditButton->GetToggleState())
    {
        if (mMethod == kKnob && mHighlightable != nullptr)
            mHighlightable->CreateHighlight();
        else
            WriteRegion(0.0f, 1.0f);
        repaint();
    }
    else
        RemoveHighlight();
}

void HighlightContainer::SetMouseOver(bool over)
{
    if (over == mMouseOver)
        return;
    mMouseOver = over;
    if (over)
        juce::Desktop::getInstance().addGlobalMouseListener(this);
    else
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
    UpdateEditButton();
}

bool HighlightContainer::InsideInset(juce::Point<float> at) const
{
    return at.x >= 1.0f && at.y >= 1.0f && at.x < 1.0f + static_cast<float>(std::max(0, getWidth() - 2)) &&
           at.y < 1.0f + static_cast<float>(std::max(0, getHeight() - 2));
}

void HighlightContainer::mouseEnter(const juce::MouseEvent& event)
{
    const juce::Point<float> at = event.getEventRelativeTo(this).position;
    if (mMouseOver && !getLocalBounds().toFloat().contains(at))
        SetMouseOver(false);
    else
        SetMouseOver(true);
    if (event.eventComponent == this)
        SmartComponent::mouseEnter(event);
}

void HighlightContainer::mouseExit(const juce::MouseEvent& event)
{
    const juce::Point<float> at = event.getEventRelativeTo(this).position;
    SetMouseOver(mMouseOver ? getLocalBounds().toFloat().contains(at) : InsideInset(at));
    if (event.eventComponent == this)
        SmartComponent::mouseExit(event);
}

void HighlightContainer::mouseDown(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseDown(event);
}

void HighlightContainer::mouseUp(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseUp(event);
}

void HighlightContainer::mouseDrag(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseDrag(event);
}

void HighlightContainer::mouseMove(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        SmartComponent::mouseMove(event);
}

void HighlightContainer::onSmartComponentMouseEnter(SmartComponent* /*component*/,
                                                    const juce::MouseEvent& /*event*/)
{
    SetMouseOver(true);
}

void HighlightContainer::onSmartComponentMouseExit(SmartComponent* /*component*/,
                                                   const juce::MouseEvent& event)
{
    juce::Component* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    for (juce::Component* c = under; c != nullptr; c = c->getParentComponent())
        if (auto* other = dynamic_cast<HighlightContainer*>(c))
        {
            if (other != this)
            {
                SetMouseOver(false);
                return;
            }
            break;
        }
    SetMouseOver(InsideInset(event.getEventRelativeTo(this).position));
}

} // namespace Quenmar::JuceQuenmarLib
