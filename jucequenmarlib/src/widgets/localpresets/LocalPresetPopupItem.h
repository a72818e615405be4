#pragma once

#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// What the entries of one open preset menu share with the browser that
/// opened it: whether the last press hit an entry's delete mark. The menu
/// and the result handling both hold it, so it outlives either.
struct LocalPresetMenuContext
{
    bool deleteMark = false;
};

/// One preset entry of a local preset menu: its name left-aligned, and on a
/// deletable entry a delete icon at the right whose press (in the right 15 %)
/// marks the menu's result as a delete. Current and highlighted entries take
/// the highlighted text colour; the current one a lightened background.
class LocalPresetPopupItem : public DeclarativeUI::SmartComponent
{
public:
    /// The delete icon of the icon font (U+E905), in UTF-8.
    static constexpr const char* kDeleteIcon = "\xEE\xA4\x85";
    /// The part of the width left of the delete mark's zone.
    static constexpr float kDeleteZoneStart = 0.85f;

    struct Settings
    {
        std::string text;
        juce::Font font;
        juce::Colour textColour;
        juce::Colour highlightedTextColour;
        /// Unset (alpha 0 white) for none.
        juce::Colour hoverColour;
        bool deletable = false;
        bool current = false;
        int height = 0;
        float guiScale = 1.0f;
    };

    LocalPresetPopupItem(const Settings& settings, std::shared_ptr<LocalPresetMenuContext> context);

    /// A hover colour lightened: each channel c becomes 255 - (255 - c) x 0.8333333.
    static juce::Colour Lightened(juce::Colour colour);
    /// The text's box and the delete mark's box for an entry of that size.
    static juce::Rectangle<int> TextArea(int width, int height, bool deletable);
    static juce::Rectangle<int> DeleteArea(int width, int height, bool deletable);

    int GetIdealWidth() const { return mIdealWidth; }
    int GetIdealHeight() const { return mIdealHeight; }
    bool IsDeletable() const { return mDeletable; }
    bool IsCurrent() const { return mCurrent; }
    /// Whether the menu shows this entry highlighted.
    bool IsMenuHighlighted() const;

    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    /// A press at x of the entry: on a deletable entry, right of 85 % marks a delete.
    void PressAt(float x);

private:
    juce::Font mIconFont;
    bool mDeletable;
    bool mCurrent;
    juce::Colour mHighlightedTextColour;
    std::shared_ptr<LocalPresetMenuContext> mContext;
    int mIdealWidth = 0;
    int mIdealHeight = 0;
};

/// The menu's holder of an entry: the menu owns it, so the entry lives as
/// long as the menu, whatever happens to the browser.
/// The presses reach the menu's own item (which highlights and triggers it);
/// the holder only listens to them for the delete mark.
class LocalPresetPopupMenuItem : public juce::PopupMenu::CustomComponent
{
public:
    explicit LocalPresetPopupMenuItem(std::unique_ptr<LocalPresetPopupItem> item);
    ~LocalPresetPopupMenuItem() override;
    void getIdealSize(int& idealWidth, int& idealHeight) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void mouseDown(const juce::MouseEvent& event) override;
    LocalPresetPopupItem& GetItem() { return *mItem; }

private:
    void Listen(juce::Component* parent);

    std::unique_ptr<LocalPresetPopupItem> mItem;
    juce::Component::SafePointer<juce::Component> mListened;
};

} // namespace Quenmar::JuceQuenmarLib
