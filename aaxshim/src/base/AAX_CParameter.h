#pragma once

#include "aax/AAX_Types.h"

#include <string>

namespace Quenmar::AAXShim
{

/// One parameter of an AAX data model: identifier, name, normalized value
/// (0..1), default, step count and how its value reads. A bool parameter
/// (binary taper) holds 0 or 1; a float one (linear taper, exact values) any
/// value in 0..1, shown with a fixed number of decimals.
///
/// Threads: main thread (the data model's).
class AAX_CParameter
{
public:
    enum class Kind
    {
        Bool,
        Float,
    };

    struct Description
    {
        std::string mId;
        std::string mName;
        Kind mKind = Kind::Float;
        double mDefault = 0.0;
        int mSteps = 0;
        bool mAutomatable = true;
        bool mDiscrete = false;
        /// Bool parameters: the texts of false and true.
        std::string mFalseText;
        std::string mTrueText;
        /// Float parameters: decimals shown.
        int mDecimals = 2;
    };

    explicit AAX_CParameter(Description description);

    const std::string& GetId() const { return mDescription.mId; }
    const std::string& GetName() const { return mDescription.mName; }
    void SetName(const std::string& name) { mDescription.mName = name; }
    bool IsAutomatable() const { return mDescription.mAutomatable; }
    int GetNumberOfSteps() const { return mDescription.mSteps; }
    double GetDefaultValue() const { return mDescription.mDefault; }

    double GetNormalizedValue() const { return mValue; }
    /// Stores the value as the taper allows it (clamped; bool rounded).
    /// True when the stored value changed.
    bool UpdateNormalizedValue(double value);

    /// The value as the display shows it ("on", "bypass", "0.50").
    std::string GetValueString() const;

private:
    Description mDescription;
    double mValue = 0.0;
};

} // namespace Quenmar::AAXShim
