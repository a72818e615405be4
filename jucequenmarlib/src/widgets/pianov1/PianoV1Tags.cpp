#include "widgets/pianov1/PianoV1Tags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/editors/ParamEQ.h"
#include "widgets/editors/VelocityCurveEditor.h"
#include "widgets/pianov1/BrowsableVelocityEditor.h"
#include "widgets/pianov1/DeprecatedParamEQ.h"
#include "widgets/pianov1/DeprecatedVelocityCurveEditor.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

/// The velocity curve editor; the legacy product's secondary slots keep its older form.
std::unique_ptr<SmartComponent> VelocityCurve(const ComponentCreation& creation)
{
    if (IsLegacySecondarySlot(creation))
        return DeprecatedVelocityCurveEditor::Create(creation.mElement, creation.mName,
                                                     creation.mContext.GetRegistry());
    return VelocityCurveEditor::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

/// The parametric EQ; the legacy product's secondary slots keep its older form.
std::unique_ptr<SmartComponent> ParametricEQ(const ComponentCreation& creation)
{
    if (IsLegacySecondarySlot(creation))
        return DeprecatedParamEQ::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry());
    return ParamEQ::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

const ComponentTagRow kComponentRows[] = {
    {"param-eq", "ParamEQ", ParametricEQ, 0},
    {"velocitycurveeditor", "VelocityCurveEditor", VelocityCurve, 0},
    {"browsablevelocityeditor", "BrowsableVelocityEditor", FromRegistry<BrowsableVelocityEditor>, 0},
};

} // namespace

TagSpans PianoV1Tags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
