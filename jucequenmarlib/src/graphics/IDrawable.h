#pragma once

#include <optional>
#include <string>
#include <utility>

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/AttributesHolder.h"
#include "DeclarativeCore/GuiScaleSource.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A painting object that is no component: a rectangle inside its owner,
/// optional visual properties and a Draw into a juce::Graphics.
///
/// Drawables form a parent chain. Every visual property is optional: a
/// drawable that does not set one takes the nearest ancestor's, else a
/// built-in default, and nothing is cached, so a change up the chain shows
/// at the next paint. Lengths are kept in design units: setters divide by the
/// GUI scale, getters multiply by it. Property changes ask the repaint
/// handler found along the chain to repaint.
///
/// Bounds are relative to a reference area (the owner's size) once one of
/// positive size is known, absolute before. Parent, handler and scale source
/// are never owned. Message thread only.
class IDrawable : public AttributesHolder
{
public:
    using Node = rapidxml::xml_node<>;
    using ScaleSource = DeclarativeUI::GuiScaleSource;

    /// Implemented by the widget that owns drawables: repaints the area of
    /// the drawable whose property changed.
    class RepaintHandler
    {
    public:
        virtual ~RepaintHandler() = default;
        virtual void RepaintRequested(IDrawable& drawable) = 0;
    };

    explicit IDrawable(std::string title = {}) : mTitle(std::move(title)) {}
    ~IDrawable() override = default;

    virtual void Draw(juce::Graphics& g) = 0;
    /// Reads the drawable's attributes (each name after prefix) from the
    /// node, else from its style node; withBounds also reads its bounds.
    /// Values are stored as written (unscaled), without a repaint request;
    /// an absent attribute makes its property unset again.
    virtual void InitFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                             const std::string& prefix, bool withBounds) = 0;
    /// prefix + "x", "y", "w", "h"; nothing when none is present; missing x
    /// and y are 0, missing w and h reach to the reference area's edge.
    virtual void InitBoundsFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                                   const std::string& prefix);
    /// The reference area (only its size is used). Absolute bounds become
    /// relative once the area has a positive size; an absolute width or
    /// height that is not positive takes the area's.
    virtual void SetParentBounds(juce::Rectangle<float> bounds);
    /// Stores the bounds relative to the reference area when it has a
    /// positive size, else absolute; gives the reference used.
    virtual juce::Rectangle<float> SetBounds(juce::Rectangle<float> bounds);
    virtual void SetParentDrawable(IDrawable* parent) { mParent = parent; }
    virtual IDrawable* GetParentDrawable() const { return mParent; }
    virtual void SetScaleSource(const ScaleSource* source) { mScaleSource = source; }
    virtual void SetRepaintHandler(RepaintHandler* handler) { mRepaintHandler = handler; }

    /// The bounds in the owner's local coordinates.
    juce::Rectangle<float> GetBounds() const;
    const std::string& GetTitle() const { return mTitle; }
    void SetTitle(std::string title) { mTitle = std::move(title); }

    // ---- Chain services ---------------------------------------------------------
    /// The first scale source from drawable upwards, or null.
    static const ScaleSource* FindScaleSource(const IDrawable* drawable);
    /// Its factor, 1.0 without one.
    static float FindScale(const IDrawable* drawable);
    static RepaintHandler* FindRepaintHandler(const IDrawable* drawable);
    /// The first reference area upwards, else the empty rectangle.
    static juce::Rectangle<float> FindParentBounds(const IDrawable* drawable);
    /// The first relative bounds upwards, else the whole area (0, 0, 1, 1).
    static juce::Rectangle<float> FindRelativeBounds(const IDrawable* drawable);

    /// The GUI scale this drawable reads with (its own source, else its ancestors').
    float GetScale() const { return FindScale(this); }
    /// The reference area: own, else inherited.
    juce::Rectangle<float> GetReferenceArea() const;
    /// Calls the repaint handler found from this drawable upwards, if any.
    void RequestRepaint();

protected:
    IDrawable(const IDrawable&) = default;
    IDrawable& operator=(const IDrawable&) = default;

    // ---- Inherited optional properties --------------------------------------------
    // D is the class that declares the member; the chain is walked while the
    // ancestors are of that class.

    /// The own value, else the nearest ancestor's, with the drawable holding it.
    template <class D, class T>
    static std::pair<const T*, const D*> FindSet(const D& self, std::optional<T> D::*member)
    {
        for (const IDrawable* drawable = &self; drawable != nullptr; drawable = drawable->GetParentDrawable())
        {
            const D* typed = dynamic_cast<const D*>(drawable);
            if (typed == nullptr)
                break;
            const std::optional<T>& value = typed->*member;
            if (value.has_value())
                return {&*value, typed};
        }
        return {nullptr, nullptr};
    }

    /// The effective value, else fallback.
    template <class D, class T>
    static T Inherited(const D& self, std::optional<T> D::*member, const T& fallback)
    {
        const T* value = FindSet(self, member).first;
        return value != nullptr ? *value : fallback;
    }

    /// The effective value by reference, else fallback (which must outlive the call's use).
    template <class D, class T>
    static const T& InheritedRef(const D& self, std::optional<T> D::*member, const T& fallback)
    {
        const T* value = FindSet(self, member).first;
        return value != nullptr ? *value : fallback;
    }

    /// The own value to modify: when unset, it first takes the effective value.
    template <class D, class T> static T& OwnForWrite(D& self, std::optional<T> D::*member, const T& fallback)
    {
        std::optional<T>& slot = self.*member;
        if (!slot.has_value())
            slot = InheritedRef(std::as_const(self), member, fallback);
        return *slot;
    }

    /// A length: the effective value times the scale of the drawable holding
    /// it; 0 when unset everywhere.
    template <class D> static float InheritedScaled(const D& self, std::optional<float> D::*member)
    {
        const auto [value, holder] = FindSet(self, member);
        return value != nullptr ? *value * FindScale(holder) : 0.0f;
    }

    /// No change when set and equal; otherwise stores, marks set and asks for
    /// a repaint.
    template <class D, class T> static void SetOwn(D& self, std::optional<T> D::*member, const T& value)
    {
        std::optional<T>& slot = self.*member;
        if (slot.has_value() && *slot == value)
            return;
        slot = value;
        self.RequestRepaint();
    }

    /// A length in pixels stored in design units.
    template <class D> static void SetOwnScaled(D& self, std::optional<float> D::*member, float pixels)
    {
        SetOwn(self, member, pixels / FindScale(&self));
    }

private:
    juce::Rectangle<float> ReferenceForBounds() const;

    IDrawable* mParent = nullptr;
    RepaintHandler* mRepaintHandler = nullptr;
    const ScaleSource* mScaleSource = nullptr;
    std::string mTitle;
    std::optional<juce::Rectangle<float>> mParentBounds;
    std::optional<juce::Rectangle<float>> mRelativeBounds;
    std::optional<juce::Rectangle<float>> mAbsoluteBounds;
};

} // namespace Quenmar::JuceQuenmarLib
