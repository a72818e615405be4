#pragma once

#include <string>
#include <type_traits>

#include "DeclarativeCore/AttributeTable.h"
#include "widgets/buttons/ButtonFeatures.h"
#include "widgets/buttons/IButton.h"

namespace Quenmar::JuceQuenmarLib
{

/// The kind tags of the composed buttons, each naming its "type" key.
struct MouseGroupButton
{
    static constexpr const char* kType = "mousegroup";
};
struct ToggleSwitch
{
    static constexpr const char* kType = "toggle-switch";
};
struct IconButton
{
    static constexpr const char* kType = "icon";
};
struct IncrementButton
{
    static constexpr const char* kType = "increment";
};

namespace ButtonFeatureTables
{
/// The attributes a feature adds to its member's table (Composer is the member class).
template <class Composer> void Add(AttributeTable& table, WithMouseOverGroup*);
template <class Composer> void Add(AttributeTable& table, WithToggleSwitch*);
template <class Composer> void Add(AttributeTable& table, WithIcon*);
template <class Composer> void Add(AttributeTable& table, WithParamIncrement*);
} // namespace ButtonFeatureTables

/// An IButton with exactly one feature mix-in: the feature's hooks run after
/// the matching IButton operation, and its value rules replace IButton's
/// where it has them.
template <class Kind, class Feature> class ButtonComposer : public IButton, public Feature
{
public:
    explicit ButtonComposer(const std::string& name) : IButton(name) { InitFeature(); }
    ButtonComposer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   int paramId)
        : IButton(name, generator, paramId)
    {
        InitFeature();
    }
    ~ButtonComposer() override = default;

    IButton& GetButton() override { return *this; }
    const IButton& GetButton() const override { return *this; }

    static const AttributeTable& GetComposerTable()
    {
        static const AttributeTable table = []
        {
            AttributeTable built(std::string("ibutton-") + Kind::kType, IButton::GetIButtonTable());
            built.Add("type", AttributeDesc(AttributeValue(std::cref(TypeKey()))));
            ButtonFeatureTables::Add<ButtonComposer>(built, static_cast<Feature*>(nullptr));
            return built;
        }();
        return table;
    }
    const AttributeTable& GetAttributeTable() const override { return GetComposerTable(); }

    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override
    {
        IButton::ReadCustomAttributes(node, style, shared);
        Feature::SetAttributes(node, style, shared);
    }
    void PaintBackground(juce::Graphics& g) override
    {
        IButton::PaintBackground(g);
        if constexpr (std::is_same_v<Feature, WithToggleSwitch>)
            Feature::Paint(g);
        if constexpr (std::is_same_v<Feature, WithIcon>)
            Feature::PaintIcon(g);
    }
    void UpdateEffects() override
    {
        IButton::UpdateEffects();
        if constexpr (std::is_same_v<Feature, WithIcon>)
            Feature::UpdateIcon();
    }
    void LayoutChildren() override
    {
        IButton::LayoutChildren();
        if constexpr (std::is_same_v<Feature, WithToggleSwitch>)
            Feature::Layout();
    }
    float GetValueForState(bool state) const override
    {
        if constexpr (std::is_same_v<Feature, WithParamIncrement>)
            return Feature::GetValueForState(state);
        return IButton::GetValueForState(state);
    }
    bool GetStateForValue(int paramId) const override
    {
        if constexpr (std::is_same_v<Feature, WithParamIncrement>)
            return Feature::GetStateForValue(paramId);
        return IButton::GetStateForValue(paramId);
    }

private:
    static const std::string& TypeKey()
    {
        static const std::string key = Kind::kType;
        return key;
    }
    void InitFeature()
    {
        if constexpr (std::is_same_v<Feature, WithIcon>)
            Feature::InitParents();
    }
};

// ---- Feature tables ---------------------------------------------------------------------------------------

namespace ButtonFeatureTables
{
namespace Detail
{
template <class Composer, class Part>
void AddParts(AttributeTable& table, const char* prefix, Part Composer::*member,
              const AttributeTable& partTable)
{
    table.AddPart(prefix,
                  PartAccessor([member](const AttributesHolder& holder) -> const AttributesHolder&
                               { return static_cast<const Composer&>(holder).*member; },
                               [member](AttributesHolder& holder) -> AttributesHolder&
                               { return static_cast<Composer&>(holder).*member; }),
                  partTable);
}

/// An int row stored when it differs, without a repaint.
template <class Composer>
void AddInt(AttributeTable& table, const char* name, int Composer::*member, int fallback,
            AttributeDesc::Parser parser = {})
{
    table.Add(name, AttributeDesc(
                        static_cast<std::int64_t>(fallback),
                        [member](const AttributesHolder& holder) -> AttributeValue
                        { return static_cast<std::int64_t>(static_cast<const Composer&>(holder).*member); },
                        [member](AttributesHolder& holder, const AttributeValue& value)
                        { static_cast<Composer&>(holder).*member = value.ToIntChecked(); },
                        std::move(parser)));
}

/// A side as the XML gives it.
inline AttributeValue ParseOneSide(const std::string& text, const std::string& owner)
{
    return static_cast<std::int64_t>(ParseFeatureSide(text, owner));
}

template <class Composer, class T>
void AddPlain(AttributeTable& table, const char* name, T Composer::*member, T fallback)
{
    table.Add(name, AttributeDesc(
                        fallback,
                        [member](const AttributesHolder& holder) -> AttributeValue
                        { return static_cast<const Composer&>(holder).*member; },
                        [member](AttributesHolder& holder, const AttributeValue& value)
                        {
                            if constexpr (std::is_same_v<T, bool>)
                                static_cast<Composer&>(holder).*member = value.AsBool();
                            else
                                static_cast<Composer&>(holder).*member = value.ToFloatChecked();
                        }));
}
} // namespace Detail

template <class Composer> void Add(AttributeTable& /*table*/, WithMouseOverGroup*) {}

template <class Composer> void Add(AttributeTable& table, WithToggleSwitch*)
{
    using Detail::AddParts;
    AddParts<Composer, ADrawable>(table, "switch-", &Composer::mSwitch, ADrawable::GetTable());
    AddParts<Composer, ADrawable>(table, "switch-hover-", &Composer::mSwitchHover, ADrawable::GetTable());
    AddParts<Composer, ADrawable>(table, "switch-disable-", &Composer::mSwitchDisable, ADrawable::GetTable());
    AddParts<Composer, ADrawable>(table, "switch-active-", &Composer::mSwitchActive, ADrawable::GetTable());
    AddParts<Composer, ADrawable>(table, "switch-hover-active-", &Composer::mSwitchHoverActive,
                                  ADrawable::GetTable());
    AddParts<Composer, ADrawable>(table, "switch-disable-active-", &Composer::mSwitchDisableActive,
                                  ADrawable::GetTable());
    Detail::AddInt<Composer>(table, "switch-pos", &Composer::mPosition, ADrawable::kLeft,
                             Detail::ParseOneSide);
    Detail::AddInt<Composer>(table, "switch-active-pos", &Composer::mActivePosition, ADrawable::kRight,
                             Detail::ParseOneSide);
}

template <class Composer> void Add(AttributeTable& table, WithIcon*)
{
    using Detail::AddParts;
    AddParts<Composer, TextDrawable>(table, "icon-", &Composer::mIcon, TextDrawable::GetTable());
    AddParts<Composer, TextDrawable>(table, "icon-hover-", &Composer::mIconHover, TextDrawable::GetTable());
    AddParts<Composer, TextDrawable>(table, "icon-disable-", &Composer::mIconDisable,
                                     TextDrawable::GetTable());
    AddParts<Composer, TextDrawable>(table, "icon-active-", &Composer::mIconActive, TextDrawable::GetTable());
    AddParts<Composer, TextDrawable>(table, "icon-hover-active-", &Composer::mIconHoverActive,
                                     TextDrawable::GetTable());
    AddParts<Composer, TextDrawable>(table, "icon-disable-active-", &Composer::mIconDisableActive,
                                     TextDrawable::GetTable());
    Detail::AddPlain<Composer, bool>(table, "icon-linked-text-colors", &Composer::mLinkedTextColours, true);
    Detail::AddInt<Composer>(table, "icon-auto-position", &Composer::mAutoPosition, ADrawable::kLeft,
                             Detail::ParseOneSide);
    Detail::AddPlain<Composer, float>(table, "icon-auto-position-padding", &Composer::mAutoPositionPadding,
                                      WithIcon::kDefaultPadding);
}

template <class Composer> void Add(AttributeTable& table, WithParamIncrement*)
{
    Detail::AddInt<Composer>(table, "increment", &Composer::mIncrement, 1);
    Detail::AddPlain<Composer, bool>(table, "wrap", &Composer::mWrap, true);
}
} // namespace ButtonFeatureTables

using MouseGroupIButton = ButtonComposer<MouseGroupButton, WithMouseOverGroup>;
using ToggleSwitchIButton = ButtonComposer<ToggleSwitch, WithToggleSwitch>;
using IconIButton = ButtonComposer<IconButton, WithIcon>;
using IncrementIButton = ButtonComposer<IncrementButton, WithParamIncrement>;

} // namespace Quenmar::JuceQuenmarLib
