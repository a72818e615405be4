#include "widgets/samples/KeyFocusLoan.h"

namespace Quenmar::JuceQuenmarLib
{

KeyFocusLoan::KeyFocusLoan(juce::Component& owner, bool keepsWish) : mOwner(owner), mKeepsWish(keepsWish) {}

void KeyFocusLoan::Take(bool orChild)
{
    if (mOwner.hasKeyboardFocus(orChild))
        return;
    mSavedWantsFocus = mOwner.getWantsKeyboardFocus();
    mOwner.setWantsKeyboardFocus(true);
    if (mOwner.isShowing())
        mOwner.grabKeyboardFocus();
}

void KeyFocusLoan::Give()
{
    mOwner.setWantsKeyboardFocus(mSavedWantsFocus || (mKeepsWish && mOwner.getWantsKeyboardFocus()));
}

} // namespace Quenmar::JuceQuenmarLib
