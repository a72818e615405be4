#pragma once

#include "math/mapping/RangedPotardMapping.h"
#include "singleton/CSingleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class IViewControlled;
}

/// One parameter of the developer tools' stand-alone model, with the values
/// every parameter reads as while the table is empty.
struct BasicParameterRecord
{
    bool mHasData = false;
    int mId = 0;
    int mIntProperty = -1;
    std::string mName;
    std::string mTitle;
    bool mDiscrete = false;
    bool mSecondFlag = true;
    float mDefaultValue = 0.5f;
    /// Normalized.
    float mValue = 0.5f;
    std::string mUnit;
    std::vector<std::string> mExtraTexts;
    std::vector<std::string> mValueStrings;
    /// Linear over 0 to 1.
    MappingTools::RangedPotardMapping mMapping{0.0f, 1.0f, 1, 1.0f};
    std::string mDescription = "Hello world !";
    std::set<DeclarativeUI::IViewControlled*> mViews;
    std::vector<std::uint8_t> mData;
    int mIntProperty2 = -1;

    /// Replaces the byte block (zero-filled for a null source); marks the record as data.
    void SetData(const std::uint8_t* source, std::size_t length);
    /// The block as a text of its length; empty without a block.
    std::string GetDataAsText() const;
};

/// The parameter table of the developer tools (one per library). Nothing adds
/// parameters to it, so every id reads as the default record and changes are
/// ignored. Message thread, except the creation (guarded).
class BasicParametersDescriptors : public CSingleton<BasicParametersDescriptors>
{
public:
    BasicParametersDescriptors() = default;

    /// The record of id, or the default record.
    const BasicParameterRecord& Find(unsigned id) const;
    /// Each does nothing for an id that is not in the table.
    void SetValue(unsigned id, float value, bool notify);
    void SetData(unsigned id, const std::uint8_t* source, std::size_t length, bool notify);
    void AddView(unsigned id, DeclarativeUI::IViewControlled* view);
    void RemoveView(unsigned id, DeclarativeUI::IViewControlled* view);
    bool Has(unsigned id) const { return mParameters.count(id) != 0; }
    const std::map<unsigned, BasicParameterRecord>& GetParameters() const { return mParameters; }

private:
    void Notify(unsigned id);

    std::map<unsigned, BasicParameterRecord> mParameters;
    BasicParameterRecord mDefault;
};

} // namespace Quenmar::JuceQuenmarLib
