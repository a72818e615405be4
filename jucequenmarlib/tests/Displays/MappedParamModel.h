#pragma once

// A parameter model whose parameters may carry a ranged mapping, for the
// screens that read a parameter's own mapping, and whose low ids can be
// stream parameters of a stream model.

#include <map>
#include <memory>

#include "../Buttons/ButtonTestSupport.h"
#include "FakeFeedbackStream.h"
#include "math/mapping/RangedPotardMapping.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

class MappedController : public ModelController
{
public:
    MappedController(int id, ModelParam& param, const MappingTools::RangedPotardMapping* mapping)
        : ModelController(id, param), mMapping(mapping)
    {
    }
    const MappingTools::RangedPotardMapping* GetRangedMapping() const override { return mMapping; }

private:
    const MappingTools::RangedPotardMapping* mMapping;
};

class MappedParamModel : public ParamModel
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner* owner,
                          DeclarativeUI::IViewControlled* view) override
    {
        if (id < StreamModel::kPlainIds)
            return mStreams.CreateParamController(id, owner, view);
        ModelParam& param = mParams[id];
        param.view = view;
        const auto mapping = mMappings.find(id);
        return std::make_unique<MappedController>(id, param,
                                                  mapping == mMappings.end() ? nullptr : &mapping->second);
    }
    /// A linear mapping over [minimum, maximum] for parameter id.
    void Linear(int id, float minimum, float maximum)
    {
        MappingTools::RangedPotardMapping mapping;
        mapping.SetRange(minimum, maximum);
        mMappings[id] = mapping;
    }

    StreamModel mStreams;
    std::map<int, MappingTools::RangedPotardMapping> mMappings;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
