#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// An input socket of the patch panel: the parameter whose step selects the
/// output feeding it, and the two steps its menu writes. The cable manager
/// does the patching.
class CableInput : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kNoIndex = -1;

    CableInput(const std::string& name, int paramId) : SmartComponent(name), mParamId(paramId) {}

    /// "cableinput": the element's single parameter.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& registry);

    int GetParamId() const { return mParamId; }
    /// The step "Remove Connection" writes.
    int GetNoneIndex() const { return mNoneIndex; }
    /// The step "Bypass Default Connection" writes; kNoIndex offers no bypass.
    int GetBypassIndex() const { return mBypassIndex; }
    void SetNoneIndex(int index) { mNoneIndex = index; }
    void SetBypassIndex(int index) { mBypassIndex = index; }
    /// Reads "none-index" and "bypass-index" (element, then style).
    void ReadIndexes(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style);

private:
    int mParamId;
    int mNoneIndex = kNoIndex;
    int mBypassIndex = kNoIndex;
};

/// An output socket: the item of the cable parameters' list it stands for
/// and the colour of the cables leaving it.
class CableOutput : public DeclarativeUI::SmartComponent
{
public:
    CableOutput(const std::string& name, std::string outTarget)
        : SmartComponent(name), mOutTarget(std::move(outTarget))
    {
    }

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& registry);

    const std::string& GetOutTarget() const { return mOutTarget; }
    juce::Colour GetCableColour() const { return mCableColour; }
    void SetCableColour(juce::Colour colour) { mCableColour = colour; }
    /// Reads "cable-color" (element, then style).
    void ReadCableColour(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                         const DeclarativeUI::SShared& registry);

private:
    std::string mOutTarget;
    juce::Colour mCableColour{0u};
};

/// The stacking side of jacks that several cables may share.
class IStackableCableIO
{
public:
    /// The stack position the new cable takes.
    virtual std::int32_t AddCable() = 0;
    virtual void RemoveCable() = 0;
    virtual bool CanAddCable() const = 0;
    virtual std::int32_t GetCableCount() const = 0;

protected:
    ~IStackableCableIO() = default;
};

/// The ring drawn around a stackable jack while it is highlighted.
struct JackHighlight
{
    bool shown = false;
    bool emphasised = false;
    juce::Colour colour;

    void Paint(juce::Graphics& g, int width, int height) const;
};

class StackableCableInput : public CableInput, public IStackableCableIO
{
public:
    StackableCableInput(const std::string& name, int paramId);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& registry);

    std::int32_t AddCable() override;
    void RemoveCable() override { mFree = true; }
    bool CanAddCable() const override { return mFree; }
    std::int32_t GetCableCount() const override { return mFree ? 0 : 1; }
    void PaintBackground(juce::Graphics& g) override;
    JackHighlight& GetHighlight() { return mHighlight; }

private:
    JackHighlight mHighlight;
    bool mFree = true;
};

class StackableCableOutput : public CableOutput, public IStackableCableIO
{
public:
    StackableCableOutput(const std::string& name, std::string outTarget, int stackMax);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& registry);

    std::int32_t AddCable() override { return mCableCount++; }
    void RemoveCable() override { --mCableCount; }
    bool CanAddCable() const override { return mCableCount < mStackMax; }
    std::int32_t GetCableCount() const override { return mCableCount; }
    int GetStackMax() const { return mStackMax; }
    void PaintBackground(juce::Graphics& g) override;
    JackHighlight& GetHighlight() { return mHighlight; }

private:
    JackHighlight mHighlight;
    std::int32_t mCableCount = 0;
    int mStackMax;
};

} // namespace Quenmar::JuceQuenmarLib
