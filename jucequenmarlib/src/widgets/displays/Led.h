#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A lamp whose brightness follows a parameter's normalized value ("led"):
/// its image faded in by the value, or without an image a drawn disc whose
/// inner disc takes the value as alpha. Blank until the first update.
/// Message thread only.
class Led : public DeclarativeUI::SmartComponent,
            public DeclarativeUI::SmartViewOwner,
            public DeclarativeUI::IViewControlled
{
public:
    /// The inner disc's inset on each side, as a share of the width.
    static constexpr float kInnerInset = 0.15f;
    static constexpr const char* kImageKey = "image";

    Led(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /// The creator of "led".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(int paramId) override;
    void PaintBackground(juce::Graphics& g) override;

    bool IsUpdated() const { return mUpdated; }

private:
    /// The normalised value of the parameter the lamp is bound to now.
    float Value() const;

    bool mUpdated = false;
};

} // namespace Quenmar::JuceQuenmarLib
