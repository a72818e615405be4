#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "widgets/samples/SampleBrowserItem.h"
#include "widgets/samples/SampleRowListOf.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// What the panel's bank list, sample list and folder explorer share: rows
/// from a folder, one selected row, the rows' look from the list's own
/// drawable and attributes. Message thread only.
class NewSampleBrowserList : public SampleRowListOf<SampleBrowserItem>
{
public:
    explicit NewSampleBrowserList(const std::string& name);

    /// The row attributes shared by every list (node, then its style).
    void ReadAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    void SetRootFolder(const std::string& path, bool force, bool isFactory, bool addNoneRow);
    virtual void SelectByName(const std::string& name);
    void ShowSelected(SampleBrowserItem& row, bool selected) override;
    void SelectRelative(std::int64_t step, bool confirm, bool which);

    virtual void Populate(bool isFactory, bool addNoneRow) = 0;

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void PropagateVisibility(bool showing) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    void SetSoundDesignMode(bool on) { mSoundDesignMode = on; }
    const std::string& GetRootFolder() const { return mRootFolder; }
    SampleBrowserItemStyle& GetStyle() { return mStyle; }
    const SampleBrowserItemStyle& GetStyle() const { return mStyle; }

protected:
    SampleBrowserItem& InsertItem(const std::string& name, const SampleBrowserItem::Kind& kind,
                                  std::size_t index, bool removable);
    void ApplyNormal(SampleBrowserItem& row) const;
    void ApplySelected(SampleBrowserItem& row) const;
    bool SoundDesignMode() const { return mSoundDesignMode; }

private:
    void ReadStyle();

    std::string mRootFolder;
    SampleBrowserItemStyle mStyle;
    bool mSoundDesignMode = false;
};

/// Calls what a click, a key, a slot or a confirmation asks for; what it
/// throws is logged and never passed back into the toolkit's event loop.
bool NewSampleBrowserGuarded(const char* what, const std::function<void()>& body) noexcept;

} // namespace Quenmar::JuceQuenmarLib
