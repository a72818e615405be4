#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib
{

/// The keyboard focus a sample browser's row or list takes for a while (the
/// pointer over a row, a choice in a list): the component is made to want
/// the keys and grabs them, and gets its own wish back when it loses them.
/// The owner calls Give from its focusLost. Message thread only.
class KeyFocusLoan
{
public:
    /// `keepsWish`: a component that wanted the keys when it lost them still
    /// does afterwards, whatever it wished before the loan.
    explicit KeyFocusLoan(juce::Component& owner, bool keepsWish = false);

    /// Nothing while the owner (or, with `orChild`, one of its children) has
    /// the keys; a hidden owner is made to want them without grabbing them.
    void Take(bool orChild);
    /// The owner's wish for the keys as it was before Take.
    void Give();

private:
    juce::Component& mOwner;
    bool mKeepsWish;
    bool mSavedWantsFocus = false;
};

} // namespace Quenmar::JuceQuenmarLib
