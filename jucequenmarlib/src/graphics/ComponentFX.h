#pragma once

#include "graphics/FXShape.h"
#include "graphics/ShadowSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <string_view>

namespace Quenmar::JuceQuenmarLib
{

/// One drawing effect of a component, painted at one of three stages of the
/// component's painting: 0 before the component paints itself, 1 after its
/// own painting and before its children, 2 after the children. With use
/// cache the effect is drawn once into an image of its area and blitted
/// until the owner moves or resizes.
///
/// Listens to its owner from construction to destruction. Message thread.
class IComponentFX : public juce::ComponentListener
{
public:
    IComponentFX(juce::Component& owner, const IFXOwner& shapes, int stage);
    ~IComponentFX() override;
    IComponentFX(const IComponentFX&) = delete;
    IComponentFX& operator=(const IComponentFX&) = delete;

    /// Drops the cached image when the owner was moved or resized.
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

    /// Draws the effect (nothing when off), through the cache when it is used.
    void Paint(juce::Graphics& g, juce::Rectangle<int> area);

    /// The area the effect covers, in the owner's parent coordinates.
    virtual juce::Rectangle<int> GetBounds() const = 0;
    virtual std::string_view GetTypeName() const = 0;
    /// Draws the effect straight into the graphics (owner coordinates).
    virtual void DrawFX(juce::Graphics& g) = 0;
    /// Copies this effect's settings into another effect of the same class;
    /// logs and changes nothing for another class.
    virtual void CopyToImpl(IComponentFX& other) const = 0;

    int GetStage() const { return mStage; }
    void SetStage(int stage) { mStage = stage; }
    bool IsOn() const { return mOn; }
    /// Turning the effect on drops the cached image.
    void SetOn(bool on);
    bool UsesCache() const { return mUseCache; }
    /// Drops the cached image.
    void SetUseCache(bool useCache);
    bool HasCachedImage() const { return mCache.isValid(); }

protected:
    juce::Component& GetOwner() const { return mOwner; }
    const IFXOwner& GetShapes() const { return mShapes; }

private:
    juce::Component& mOwner;
    const IFXOwner& mShapes;
    int mStage = 0;
    bool mOn = true;
    bool mUseCache = true;
    juce::Image mCache;
};

/// Draws one shadow for a shape: the gradient approximations for rectangles
/// and rounded rectangles when allowed, else the blurred path.
void DrawShadowForShape(const ShadowSettings& settings, juce::Graphics& g, const FXShape& shape, float scale,
                        bool allowApproximation);

/// Reads a bool attribute of an effect, with the builder's constants; absent: the default.
bool ReadFXFlag(const std::string& name, const rapidxml::xml_node<>* node, const rapidxml::xml_node<>* style,
                const DeclarativeUI::SShared& shared, bool defaultValue);

/// Logs an attempt to copy an effect of the class named into an effect of another class.
void LogWrongComponentFXCopy(std::string_view className);

/// One shadow cast by one of the owner's shapes. Derived names its type
/// (kTypeName) and its class (kClassName), and picks the casting shape.
template <class Derived> class ComponentSingleShadow : public IComponentFX
{
public:
    std::string_view GetTypeName() const override { return Derived::kTypeName; }

    void DrawFX(juce::Graphics& g) override
    {
        DrawShadowForShape(mSettings, g, GetCastingShape(), GetShapes().GetFXGuiScale(), mAllowApproximation);
    }

    void CopyToImpl(IComponentFX& other) const override
    {
        auto* target = dynamic_cast<Derived*>(&other);
        if (target == nullptr)
        {
            LogWrongComponentFXCopy(Derived::kClassName);
            return;
        }
        target->mSettings = mSettings;
        target->mAllowApproximation = mAllowApproximation;
    }

    ShadowSettings mSettings;
    bool mAllowApproximation = true;

protected:
    using IComponentFX::IComponentFX;

    virtual FXShape GetCastingShape() const = 0;
};

/// A shadow behind the component, cast by the outline of its drawable.
class ComponentDropShadow : public ComponentSingleShadow<ComponentDropShadow>
{
public:
    static constexpr std::string_view kTypeName = "drop-shadow";
    static constexpr std::string_view kClassName = "ComponentDropShadow";
    static constexpr int kStage = 0;

    ComponentDropShadow(juce::Component& owner, const IFXOwner& shapes);

    /// Settings from prefix + "drop-" (enabled whatever "drop-shadow" says),
    /// and prefix + "drop-shadow-allow-approximation" (default true).
    static std::unique_ptr<ComponentDropShadow> CreateFromXML(juce::Component& owner, const IFXOwner& shapes,
                                                              const rapidxml::xml_node<>* node,
                                                              const rapidxml::xml_node<>* style,
                                                              const DeclarativeUI::SShared& shared,
                                                              const std::string& prefix);

    juce::Rectangle<int> GetBounds() const override;

protected:
    FXShape GetCastingShape() const override { return GetShapes().GetFXOutlineShape(); }
};

/// A shadow inside the component, cast by the edge of the shape inside its
/// border; stage 1, or 2 over the children.
class ComponentInnerShadow : public ComponentSingleShadow<ComponentInnerShadow>
{
public:
    static constexpr std::string_view kTypeName = "inner-shadow";
    static constexpr std::string_view kClassName = "ComponentInnerShadow";

    ComponentInnerShadow(juce::Component& owner, const IFXOwner& shapes);

    static std::unique_ptr<ComponentInnerShadow> CreateFromXML(juce::Component& owner, const IFXOwner& shapes,
                                                               const rapidxml::xml_node<>* node,
                                                               const rapidxml::xml_node<>* style,
                                                               const DeclarativeUI::SShared& shared,
                                                               const std::string& prefix);

    juce::Rectangle<int> GetBounds() const override { return GetOwner().getBounds(); }

protected:
    FXShape GetCastingShape() const override { return GetShapes().GetFXInnerShape(); }
};

/// A recessed look: an inner shadow of the outline, then an outer shadow of
/// the shape inside the border with the same colour, radius and offset.
class ComponentDualInnerShadow : public IComponentFX
{
public:
    static constexpr std::string_view kTypeName = "dual-inner-shadow";

    ComponentDualInnerShadow(juce::Component& owner, const IFXOwner& shapes);

    static std::unique_ptr<ComponentDualInnerShadow>
    CreateFromXML(juce::Component& owner, const IFXOwner& shapes, const rapidxml::xml_node<>* node,
                  const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                  const std::string& prefix);

    juce::Rectangle<int> GetBounds() const override;
    std::string_view GetTypeName() const override { return kTypeName; }
    void DrawFX(juce::Graphics& g) override;
    void CopyToImpl(IComponentFX& other) const override;

    ShadowSettings mOuterOfInner;
    ShadowSettings mInnerOfOutline;
    bool mAllowApproximation = true;
};

} // namespace Quenmar::JuceQuenmarLib
