#include "widgets/displays2/TooltipComponent.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "KnownFolders.h"
#include "resources/Resources.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
/// Text and pointer insets are this share of the bubble's height.
constexpr float kInsetRatio = 1.0f / 3.0f;
/// The bubble is at least this many heights wide.
constexpr float kMinWidthRatio = 2.0f;
/// Room the text needs besides its own width, in heights.
constexpr float kTextMarginRatio = 0.7f;
constexpr float kCornerRatio = 0.15f;
constexpr std::uint32_t kNoBubble = 0x00ffffffu;

bool IsSet(juce::Point<int> position)
{
    return position.x != TooltipComponent::kUnsetPosition && position.y != TooltipComponent::kUnsetPosition;
}
} // namespace

TooltipComponent::TooltipComponent(const std::string& name) : OpenGLRenderedSmartComponent(name)
{
    if (GetRoundedCorners() == 0)
        SetRoundedCorners(ADrawable::kAllSides);
    const std::string marker = MarkerFilePath();
    mDiagnosticMode = !marker.empty() && std::ifstream(marker).is_open();
}

TooltipComponent::~TooltipComponent()
{
    for (auto& [name, cached] : mTemplates)
        if (cached.mTemplate != nullptr && cached.mTemplate->getParentComponent() == this)
            removeChildComponent(cached.mTemplate.getComponent());
}

std::string TooltipComponent::MarkerFilePath()
{
    // A developer switch belongs to the user who sets it: the user's own data
    // folder, never a folder shared by the whole machine.
    std::string folder;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::UserData, folder))
        return {};
    return (std::filesystem::path(folder) / Resources::kMakerFolder / kMarkerFile).string();
}

SmartComponent* TooltipComponent::GetCurrentTemplate() const
{
    return mCurrent != nullptr ? mCurrent->mTemplate.getComponent() : nullptr;
}

// ---- Templates -----------------------------------------------------------------------------------

void TooltipComponent::SetTemplate(SmartComponent* templ)
{
    SmartComponent* previous = GetCurrentTemplate();
    if (previous != nullptr && previous != templ)
        previous->setVisible(false);
    if (templ == nullptr)
    {
        mCurrent = nullptr;
        return;
    }
    const std::string key = templ->GetTitle();
    auto found = mTemplates.find(key);
    if (found == mTemplates.end() || found->second.mTemplate == nullptr)
    {
        CachedTemplate entry;
        entry.mTemplate = templ;
        entry.mNameLabel = templ->FindChild(key + kNameLabelSuffix, true);
        entry.mValueLabel = templ->FindChild(key + kValueLabelSuffix, true);
        addChildComponent(templ);
        found = mTemplates.insert_or_assign(key, entry).first;
    }
    // A template shown again after another one hid it comes back too.
    templ->setVisible(true);
    mCurrent = &found->second;
}

// ---- Showing -------------------------------------------------------------------------------------

void TooltipComponent::Show(const std::vector<Entry>& entries)
{
    if (entries.empty())
        return;
    const auto active =
        std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.reserved != 0; });
    const Entry& entry = active != entries.end() ? *active : entries.front();
    if (GetCurrentTemplate() != nullptr)
        ShowInTemplate(entry);
    else
        ShowInBubble(entry);
}

void TooltipComponent::ShowInTemplate(const Entry& entry)
{
    SmartComponent& templ = *GetCurrentTemplate();
    setSize(templ.getWidth(), templ.getHeight());
    if (mCurrent->mNameLabel != nullptr)
        mCurrent->mNameLabel->SetText(entry.displayName);
    if (mCurrent->mValueLabel != nullptr)
        mCurrent->mValueLabel->SetText(entry.valueText);
    if (SmartComponent* source = GetSource())
        mSourcePopupPosition = source->GetPopupPosition();
    Place();
    SetText("");
    SetBackgroundColour(juce::Colour(kNoBubble));
    repaint();
}

std::string TooltipComponent::TextOf(const Entry& entry) const
{
    std::string text = entry.valueText;
    if (mDiagnosticMode && !entry.valueString.empty())
        text += " [" + entry.paramName + ":" + entry.valueString + "]";
    return text;
}

void TooltipComponent::ShowInBubble(const Entry& entry)
{
    SetBackgroundColour(mBubbleColour);
    SetTextColour(entry.colour == DeclarativeUI::IViewControlled::kNoColour ? mDefaultTextColour
                                                                            : juce::Colour(entry.colour));
    const std::string text = TextOf(entry);
    if (text.empty())
        return;
    const auto h = static_cast<float>(getHeight());
    mHeight = h;
    mTextInset = h * kInsetRatio;
    mPointerInset = h * kInsetRatio;
    const juce::Font font = GetTextPart().GetScaledFont();
    const float textWidth = std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(text.c_str())));
    const float width = std::max(kMinWidthRatio * h, kTextMarginRatio * h + textWidth) + h * kInsetRatio;
    setBounds(getX(), getY(), static_cast<int>(width), getHeight());
    Place();
    SetRoundedCornersSize(kCornerRatio * h);
    SetText(text);
    repaint();
}

// ---- Placing -------------------------------------------------------------------------------------

void TooltipComponent::AimAt(SmartComponent* source, float leftOffset, float rightOffset,
                             float verticalOffset)
{
    if (source == nullptr)
        return;
    SetSource(source);
    SetSourcePopupPosition(source->GetPopupPosition());
    SetOffsets(leftOffset, rightOffset, verticalOffset);
    Place();
}

void TooltipComponent::Place()
{
    juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    SmartComponent* source = GetSource();
    if (IsSet(mSourcePopupPosition) && source != nullptr)
        PlaceAtPopupPosition(*parent, *source);
    else
        PlaceBeside(*parent, source);
}

void TooltipComponent::PlaceAtPopupPosition(juce::Component& parent, SmartComponent& source)
{
    if (GetCurrentTemplate() == nullptr)
    {
        const juce::Point<int> origin = parent.getLocalPoint(&source, juce::Point<int>());
        const juce::Point<float> offset = mSourcePopupPosition.toFloat() * GetRenderScale();
        setTopLeftPosition(origin + offset.toInt());
        return;
    }
    const juce::Point<int> p = parent.getLocalPoint(&source, mSourcePopupPosition);
    const int y = p.y - getHeight() / 2;
    const auto right = static_cast<float>(p.x) + mRightOffset;
    const bool fits = right + static_cast<float>(getWidth()) <= static_cast<float>(parent.getWidth());
    const float x = fits ? right
                         : static_cast<float>(p.x) + mLeftOffset - static_cast<float>(source.getWidth()) -
                               static_cast<float>(getWidth());
    setTopLeftPosition(static_cast<int>(x), y);
}

void TooltipComponent::PlaceBeside(juce::Component& parent, SmartComponent* source)
{
    const juce::Rectangle<int> area =
        source != nullptr ? parent.getLocalArea(source, source->getLocalBounds()) : juce::Rectangle<int>();
    const auto w = static_cast<float>(getWidth());
    const float y = static_cast<float>(area.getY()) + static_cast<float>(area.getHeight()) / 2.0f -
                    static_cast<float>(getHeight()) / 2.0f + mVerticalOffset;
    const bool fitsRight = static_cast<float>(parent.getWidth()) >=
                           mRightOffset + w + static_cast<float>(area.getRight() + kGap);
    float x = 0.0f;
    if (mPointerOnRight || !fitsRight)
    {
        // Once flipped the bubble stays on the left for later tooltips.
        mPointerOnRight = true;
        x = static_cast<float>(area.getX() - kGap) + mLeftOffset - w;
    }
    else
    {
        const bool prefersLeft = source != nullptr && source->mTooltipOnLeft;
        mPointerOnRight = prefersLeft;
        x = static_cast<float>(area.getRight() + kGap) + (prefersLeft ? mLeftOffset - w : mRightOffset);
    }
    setTopLeftPosition(static_cast<int>(x), static_cast<int>(y));
}

// ---- Painting ------------------------------------------------------------------------------------

void TooltipComponent::PaintBackground(juce::Graphics& g)
{
    if (GetCurrentTemplate() != nullptr)
    {
        OpenGLRenderedSmartComponent::PaintBackground(g);
        return;
    }
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float p = mPointerInset;
    const float x0 = mPointerOnRight ? w - p : p;
    const float bubbleX = mPointerOnRight ? 0.0f : p;
    juce::Path shape;
    shape.addTriangle(mPointerOnRight ? w : 0.0f, h / 2.0f, x0, h / 3.0f, x0, 2.0f * h / 3.0f);
    shape.addRoundedRectangle(bubbleX, 0.0f, w - p, h, GetRoundedCornersSize());
    g.setColour(GetBackground().GetColour());
    g.fillPath(shape);
    g.setColour(GetTextPart().GetColour());
    g.setFont(GetTextPart().GetScaledFont());
    g.drawText(juce::String::fromUTF8(GetText().c_str()), juce::Rectangle<float>(bubbleX, 0.0f, w - p, h),
               juce::Justification::centred, true);
}

} // namespace Quenmar::JuceQuenmarLib
