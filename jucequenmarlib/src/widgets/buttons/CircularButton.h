#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

/// A push button bound to a discrete parameter ("circularbutton") that steps
/// the parameter through its values on each click: by a fixed step, wrapping
/// round or stopping at the ends, never landing on a skipped value. It shows
/// a pressed state only. Message thread only.
class CircularButton : public Button,
                       public DeclarativeUI::SmartViewOwner,
                       public DeclarativeUI::IViewControlled
{
public:
    using SkippedValues = std::unordered_set<std::uint32_t>;

    /// Throws CException when the skipped values leave no value to land on.
    CircularButton(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   int paramId, int step, bool wrap, SkippedValues skipped);

    /// The creator of "circularbutton".
    static std::unique_ptr<CircularButton> Create(const Node& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    /// One step of the parameter.
    void Step();
    /// The index one step from index (no write); skipped values are passed
    /// over, at most once round all the values.
    int NextIndex(int index, int count) const;

    void UpdateViewFromModel(int /*paramId*/) override {}
    bool CreateSlot(const std::string& name) override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    int GetStep() const { return mStep; }
    bool GetWrap() const { return mWrap; }
    const SkippedValues& GetSkippedValues() const { return mSkippedValues; }

private:
    int mStep;
    bool mWrap;
    bool mMouseDownTaken = false;
    SkippedValues mSkippedValues;
};

} // namespace Quenmar::JuceQuenmarLib
