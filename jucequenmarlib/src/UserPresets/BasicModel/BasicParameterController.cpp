#include "UserPresets/BasicModel/BasicParameterController.h"
#include "UserPresets/BasicModel/BasicParametersDescriptors.h"

#include "DeclarativeCore/IViewControlled.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const BasicParameterRecord& RecordOf(unsigned id)
{
    return BasicParametersDescriptors::GetInstance().Find(id);
}

/// Raised for the life of the guard.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& flag) : mFlag(flag) { mFlag = true; }
    ~ScopedFlag() { mFlag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& mFlag;
};

} // namespace

BasicParameterController::BasicParameterController(int paramId, DeclarativeUI::IViewControlled* view)
    : IParameterController(paramId, view)
{
    BasicParametersDescriptors::GetInstance().AddView(Id(), view);
}

BasicParameterController::~BasicParameterController()
{
    BasicParametersDescriptors::GetInstance().RemoveView(Id(), GetView());
}

void BasicParameterController::Retarget(int paramId)
{
    BasicParametersDescriptors& table = BasicParametersDescriptors::GetInstance();
    table.RemoveView(Id(), GetView());
    table.AddView(static_cast<unsigned>(paramId), GetView());
    SetParamId(paramId);
}

float BasicParameterController::GetValue() const
{
    return RecordOf(Id()).mValue;
}

std::pair<const std::uint8_t*, std::size_t> BasicParameterController::GetDataValue() const
{
    const std::vector<std::uint8_t>& data = RecordOf(Id()).mData;
    return {data.empty() ? nullptr : data.data(), data.size()};
}

std::string BasicParameterController::GetDataValueAsString() const
{
    return RecordOf(Id()).GetDataAsText();
}

bool BasicParameterController::IsValid() const
{
    return !RecordOf(Id()).mName.empty();
}

bool BasicParameterController::IsDiscrete() const
{
    return RecordOf(Id()).mDiscrete;
}

int BasicParameterController::GetNbValues() const
{
    return static_cast<int>(RecordOf(Id()).mValueStrings.size());
}

float BasicParameterController::GetDisplayValue() const
{
    const BasicParameterRecord& record = RecordOf(Id());
    return record.mDiscrete ? static_cast<float>(GetDiscreteIndex())
                            : record.mMapping.NormalizedToValue(record.mValue);
}

float BasicParameterController::GetDefaultValue() const
{
    return RecordOf(Id()).mDefaultValue;
}

const std::string& BasicParameterController::GetName() const
{
    return RecordOf(Id()).mName;
}

const std::string& BasicParameterController::GetTitle() const
{
    return RecordOf(Id()).mTitle;
}

std::string BasicParameterController::GetValueText() const
{
    const BasicParameterRecord& record = RecordOf(Id());
    const std::string unit = record.mUnit.empty() ? std::string() : " " + record.mUnit;
    const int count = GetNbValues();
    const int index = GetDiscreteIndex();
    if (count > 0 && index >= 0 && index < count)
        return record.mValueStrings[static_cast<std::size_t>(index)] + unit;
    if (GetView() == nullptr || mAskingView)
        return {};
    const ScopedFlag asking(mAskingView);
    return GetView()->GetParamValueText(GetParamId()) + unit;
}

const std::string& BasicParameterController::GetDescription() const
{
    return RecordOf(Id()).mDescription;
}

const std::vector<std::string>& BasicParameterController::GetTextArray() const
{
    return RecordOf(Id()).mValueStrings;
}

const MappingTools::IPotardMapping* BasicParameterController::GetMapping() const
{
    return &RecordOf(Id()).mMapping.GetActiveMapping();
}

const MappingTools::RangedPotardMapping* BasicParameterController::GetRangedMapping() const
{
    return &RecordOf(Id()).mMapping;
}

bool BasicParameterController::IsData() const
{
    return RecordOf(Id()).mHasData;
}

int BasicParameterController::GetDataSize() const
{
    return static_cast<int>(RecordOf(Id()).mData.size());
}

int BasicParameterController::GetIntProperty() const
{
    return RecordOf(Id()).mIntProperty2;
}

std::string BasicParameterController::GetUnit() const
{
    return RecordOf(Id()).mUnit;
}

bool BasicParameterController::SelectForAssignment(bool release, bool notify)
{
    (void)release, (void)notify;
    return false;
}

void BasicParameterController::SetValue(float value, bool refresh)
{
    BasicParametersDescriptors::GetInstance().SetValue(Id(), value, refresh);
}

void BasicParameterController::SetDataValue(const std::vector<std::uint8_t>& block, bool refresh)
{
    BasicParametersDescriptors::GetInstance().SetData(Id(), block.data(), block.size(), refresh);
}

} // namespace Quenmar::JuceQuenmarLib
