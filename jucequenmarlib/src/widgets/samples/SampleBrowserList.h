#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "widgets/samples/SampleBrowserItem.h"
#include "widgets/samples/SampleListOwner.h"
#include "widgets/samples/SampleRowListOf.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// How a sample browser list differs by the browser form it serves. The
/// pop-up's lists keep their rows when a folder is missing, match a sample
/// by its file name, give the rows their drawable's text, border and
/// background (the sample list then draws only separators, the bank list
/// its drawable behind the rows), tell a click on the additional element,
/// move with the arrow keys and want the keyboard from the start; the
/// panel's lists take the overlay and text inset from their drawable too,
/// match by full path, scroll to the selected row when shown and take
/// selection colours through slots.
struct SampleListLook
{
    const char* mLogPrefix = "NewSampleBrowser : ";
    bool mPopup = false;

    static SampleListLook Popup() { return {"SampleBrowserList : ", true}; }
    static SampleListLook Panel() { return {}; }
};

/// What every list of the sample browser is: rows from a folder, one
/// selected row, the rows' look from the list's own drawable and attributes,
/// the removal asked for with a confirmation. Every decision goes to the
/// owner. Message thread only.
class SampleBrowserList : public SampleRowListOf<SampleBrowserItem>
{
public:
    SampleBrowserList(const std::string& name, SampleListLook look);

    /// The pop-up's attributes: the selected colours (node, then its style).
    void ReadColours(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);
    /// The panel's row attributes shared by every list (node, then its style).
    void ReadAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    /// Shows a folder; the same one without force keeps the rows, and so
    /// does a missing one in the pop-up (the panel empties the list).
    void SetRootFolder(const std::string& path, bool force, bool isFactory, bool addNoneRow);
    virtual void SelectByName(const std::string& name);
    void ShowSelected(SampleBrowserItem& row, bool selected) override;
    void SelectRelative(std::int64_t step, bool confirm, bool which);

    virtual void Populate(bool isFactory, bool addNoneRow) = 0;
    /// Called once the rows of a new folder are in, before they are laid out.
    virtual void OnPopulated() {}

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
    void SetAdditionalElementName(const std::string& name) { mAdditionalElement = name; }
    const std::string& GetAdditionalElementName() const { return mAdditionalElement; }

    /// The pop-up's: 1 for a click on the additional element's row, else 0.
    boost::signals2::signal<void(int)> mIsAdditionalElementClick;

protected:
    SampleBrowserItem& InsertItem(const std::string& name, const SampleBrowserItem::Kind& kind,
                                  std::size_t index, bool removable);
    void ApplyNormal(SampleBrowserItem& row) const;
    void ApplySelected(SampleBrowserItem& row) const;
    /// The attribute's text with its constants resolved (the panel's lists), or `fallback` without it.
    static std::string AttributeText(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                                     const char* name, const std::string& fallback);
    /// The attribute's value as the pop-up's lists read it, or `fallback` without it.
    static std::string PopupAttributeText(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                                          const char* name, const std::string& fallback);
    /// A list of the pop-up browser (SampleListLook::Popup).
    bool IsPopup() const { return mLook.mPopup; }
    /// Stacks the rows `step` apart, each `width` by `height`, in the list's
    /// look (the selected one's colours kept); the height they need, with a
    /// free row below them.
    int PlaceRows(int step, int width, int height);
    /// Moves the selection (`confirm`), or the cue, by the arrow keys and
    /// activates the row; whether the key was one of them.
    bool MoveByArrowKeys(const juce::KeyPress& key, bool confirm);
    /// Scrolls the row into view and takes the keyboard focus.
    void Reveal(SampleBrowserItem& row);

private:
    /// The label a row is matched by in the pop-up (with or without extension).
    std::string ComparedName(const SampleBrowserItem& row) const;
    /// The rows' look from the list's own drawable; with `colours` its colours too.
    void ReadStyle(bool colours);
    void RegisterColourSlots();
    /// One colour of the selected look: where the style keeps it, and how a row shows it.
    struct SelectedColourRole
    {
        juce::Colour SampleBrowserItemStyle::*mField;
        juce::Colour (SampleBrowserItem::*mShown)() const;
        void (*mShow)(SampleBrowserItem& row, juce::Colour colour);
    };
    void SetSelectedColour(const SelectedColourRole& role, juce::Colour colour);

    SampleListLook mLook;
    std::string mRootFolder;
    std::string mAdditionalElement;
    SampleBrowserItemStyle mStyle;
    bool mSoundDesignMode = false;
};

/// Calls what a click, a key, a slot or a confirmation asks of the panel's
/// lists; what it throws is logged and never passed back into the toolkit's
/// event loop.
bool NewSampleBrowserGuarded(const char* what, const std::function<void()>& body) noexcept;

} // namespace Quenmar::JuceQuenmarLib
