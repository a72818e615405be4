#include "graphics/ComponentFX.h"

#include "xml/XmlConstantReaders.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/GraphicsLog.h"

#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kOverChildrenStage = 2;
constexpr int kOwnPaintingStage = 1;

} // namespace

bool ReadFXFlag(const std::string& name, const rapidxml::xml_node<>* node, const rapidxml::xml_node<>* style,
                const DeclarativeUI::SShared& shared, bool defaultValue)
{
    const auto* attribute = XMLUtils::FindAttribute(name, node, style);
    if (attribute == nullptr)
    {
        return defaultValue;
    }
    return xml_tools::GetAttributeValue<bool>(attribute, std::string(node->name(), node->name_size()),
                                              shared.GetDoubleConstants(), shared.GetStringConstants(),
                                              shared.IsBracedSyntax());
}

void LogWrongComponentFXCopy(std::string_view className)
{
    GraphicsLog::Log(LogLevel::Error, "Trying to copy an ", className, " into a component FX that is not a ",
                     className, ".");
}

// ---- IComponentFX ----------------------------------------------------------------------

IComponentFX::IComponentFX(juce::Component& owner, const IFXOwner& shapes, int stage)
    : mOwner(owner), mShapes(shapes), mStage(stage)
{
    mOwner.addComponentListener(this);
}

IComponentFX::~IComponentFX()
{
    mOwner.removeComponentListener(this);
}

void IComponentFX::componentMovedOrResized(juce::Component&, bool, bool)
{
    if (mUseCache)
    {
        mCache = {};
    }
}

void IComponentFX::SetOn(bool on)
{
    if (on && !mOn)
    {
        mCache = {};
    }
    mOn = on;
}

void IComponentFX::SetUseCache(bool useCache)
{
    mUseCache = useCache;
    mCache = {};
}

void IComponentFX::Paint(juce::Graphics& g, juce::Rectangle<int> area)
{
    if (!mOn)
    {
        return;
    }
    if (!mUseCache)
    {
        DrawFX(g);
        return;
    }
    if (!mCache.isValid())
    {
        if (area.isEmpty())
        {
            return;
        }
        mCache = juce::Image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics cacheGraphics(mCache);
        cacheGraphics.setOrigin(-area.getPosition());
        DrawFX(cacheGraphics);
    }
    g.drawImageTransformed(mCache, juce::AffineTransform::translation(area.getPosition().toFloat()), false);
}

void DrawShadowForShape(const ShadowSettings& settings, juce::Graphics& g, const FXShape& shape, float scale,
                        bool allowApproximation)
{
    const juce::Rectangle<float>& b = shape.mBounds;
    if (allowApproximation && shape.mKind == FXShape::Kind::Rectangle)
    {
        ShadowSettings::DrawForRectangle(settings, g, b.getX(), b.getY(), b.getWidth(), b.getHeight(), scale);
    }
    else if (allowApproximation && shape.mKind == FXShape::Kind::RoundedRectangle)
    {
        ShadowSettings::DrawForRoundedRectangle(settings, g, b.getX(), b.getY(), b.getWidth(), b.getHeight(),
                                                shape.mCornerSize, scale);
    }
    else
    {
        ShadowSettings::DrawForPath(settings, g, shape.ToPath(), scale);
    }
}

// ---- Drop shadow -----------------------------------------------------------------------

ComponentDropShadow::ComponentDropShadow(juce::Component& owner, const IFXOwner& shapes)
    : ComponentSingleShadow(owner, shapes, kStage)
{
}

std::unique_ptr<ComponentDropShadow>
ComponentDropShadow::CreateFromXML(juce::Component& owner, const IFXOwner& shapes,
                                   const rapidxml::xml_node<>* node, const rapidxml::xml_node<>* style,
                                   const DeclarativeUI::SShared& shared, const std::string& prefix)
{
    auto effect = std::make_unique<ComponentDropShadow>(owner, shapes);
    ShadowSettings::ReadDropAttributes(effect->mSettings, node, style, shared, prefix);
    effect->mSettings.mEnabled = true;
    effect->mAllowApproximation =
        ReadFXFlag(prefix + "drop-shadow-allow-approximation", node, style, shared, true);
    return effect;
}

juce::Rectangle<int> ComponentDropShadow::GetBounds() const
{
    const float scale = GetShapes().GetFXGuiScale();
    const int spread = juce::roundToInt(scale * mSettings.mRadius);
    const juce::Rectangle<int> owner = GetOwner().getBounds();
    const int dx = static_cast<int>(std::trunc(static_cast<float>(mSettings.mOffsetX) * scale));
    const int dy = static_cast<int>(std::trunc(static_cast<float>(mSettings.mOffsetY) * scale));
    return {owner.getX() + dx - spread, owner.getY() + dy - spread,
            std::max(0, owner.getWidth() + 2 * spread), std::max(0, owner.getHeight() + 2 * spread)};
}

// ---- Inner shadow ----------------------------------------------------------------------

ComponentInnerShadow::ComponentInnerShadow(juce::Component& owner, const IFXOwner& shapes)
    : ComponentSingleShadow(owner, shapes, kOwnPaintingStage)
{
    mSettings.mInner = true;
}

std::unique_ptr<ComponentInnerShadow>
ComponentInnerShadow::CreateFromXML(juce::Component& owner, const IFXOwner& shapes,
                                    const rapidxml::xml_node<>* node, const rapidxml::xml_node<>* style,
                                    const DeclarativeUI::SShared& shared, const std::string& prefix)
{
    auto effect = std::make_unique<ComponentInnerShadow>(owner, shapes);
    ShadowSettings::ReadInnerAttributes(effect->mSettings, node, style, shared, prefix);
    effect->mSettings.mEnabled = true;
    const bool overChildren = ReadFXFlag(prefix + "inner-shadow-over-children", node, style, shared, false);
    effect->SetStage(overChildren ? kOverChildrenStage : kOwnPaintingStage);
    effect->mAllowApproximation =
        ReadFXFlag(prefix + "inner-shadow-allow-approximation", node, style, shared, true);
    return effect;
}

// ---- Dual inner shadow -------------------------------------------------------------------

ComponentDualInnerShadow::ComponentDualInnerShadow(juce::Component& owner, const IFXOwner& shapes)
    : IComponentFX(owner, shapes, kOwnPaintingStage)
{
    mInnerOfOutline.mInner = true;
    mOuterOfInner.mInner = false;
}

std::unique_ptr<ComponentDualInnerShadow>
ComponentDualInnerShadow::CreateFromXML(juce::Component& owner, const IFXOwner& shapes,
                                        const rapidxml::xml_node<>* node, const rapidxml::xml_node<>* style,
                                        const DeclarativeUI::SShared& shared, const std::string& prefix)
{
    auto effect = std::make_unique<ComponentDualInnerShadow>(owner, shapes);
    ShadowSettings::ReadAttributes(effect->mInnerOfOutline, node, style, shared, prefix + "dual-inner-");
    effect->mInnerOfOutline.mEnabled = true;
    effect->mOuterOfInner = effect->mInnerOfOutline;
    effect->mOuterOfInner.mInner = false;
    const bool overChildren =
        ReadFXFlag(prefix + "dual-inner-shadow-over-children", node, style, shared, false);
    effect->SetStage(overChildren ? kOverChildrenStage : kOwnPaintingStage);
    effect->mAllowApproximation =
        ReadFXFlag(prefix + "dual-inner-shadow-allow-approximation", node, style, shared, true);
    return effect;
}

juce::Rectangle<int> ComponentDualInnerShadow::GetBounds() const
{
    return GetOwner().getBounds();
}

void ComponentDualInnerShadow::DrawFX(juce::Graphics& g)
{
    const float scale = GetShapes().GetFXGuiScale();
    DrawShadowForShape(mInnerOfOutline, g, GetShapes().GetFXOutlineShape(), scale, mAllowApproximation);
    DrawShadowForShape(mOuterOfInner, g, GetShapes().GetFXInnerShape(), scale, mAllowApproximation);
}

void ComponentDualInnerShadow::CopyToImpl(IComponentFX& other) const
{
    auto* target = dynamic_cast<ComponentDualInnerShadow*>(&other);
    if (target == nullptr)
    {
        LogWrongComponentFXCopy("ComponentDualInnerShadow");
        return;
    }
    target->mOuterOfInner = mOuterOfInner;
    target->mInnerOfOutline = mInnerOfOutline;
    target->mAllowApproximation = mAllowApproximation;
}

} // namespace Quenmar::JuceQuenmarLib
