#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <juce_gui_extra/juce_gui_extra.h>

#include "DeclarativeCore/Signals.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The designers' colour picker window. It edits a list of named colours one
/// at a time (Backspace shows the previous one, Space the next); every change
/// is kept in the list, written to "color.txt" on the user's desktop, one
/// "name : argb" line per colour, and announced by "ColorChanged" (no
/// arguments). Closing the window only hides it. Message thread only.
class ColorSelector : public juce::DocumentWindow, public Signals, private juce::ChangeListener
{
public:
    struct Entry
    {
        std::uint32_t mArgb = 0;
        std::string mName;
    };

    static constexpr const char* kColourFileName = "color.txt";

    /// entries: never empty; the first is shown.
    explicit ColorSelector(std::vector<Entry> entries);
    ~ColorSelector() override;

    void closeButtonPressed() override;
    bool keyPressed(const juce::KeyPress& key) override;

    juce::ColourSelector& GetSelector() { return mSelector; }
    const std::vector<Entry>& GetEntries() const { return mEntries; }
    int GetCurrentIndex() const { return mCurrentIndex; }

    /// The colour file's text: "name : argb" per entry, the ARGB value in
    /// lowercase hexadecimal without leading zeros.
    static std::string ColourFileText(const std::vector<Entry>& entries);

private:
    /// Shows one swatch in the entry's colour.
    class Swatch : public juce::ColourSelector
    {
    public:
        int getNumSwatches() const override { return 1; }
        juce::Colour getSwatchColour(int index) const override;
        void setSwatchColour(int index, const juce::Colour& colour) override;
        juce::Colour mColour;
    };

    void ShowCurrentEntry();
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void WriteColourFile() const;

    Swatch mSelector;
    std::vector<Entry> mEntries;
    int mCurrentIndex = -1;
    boost::signals2::signal<void()> mColourChanged;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
