#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
} // namespace DeclarativeUI

/// Spreads a data parameter's bytes, block by block, over destination
/// parameters (and may rebuild them from those), or forwards one
/// parameter's value to another. It acts only on parameter changes.
/// Message thread only.
class DataDispatcher : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    struct Block
    {
        /// -1 for a skipped range.
        int paramId = -1;
        /// Bytes; 1 a byte of value × 255, 4 a float value, others a data block.
        int size = 4;
        /// A float block is written only when it differs from the destination's value.
        bool check = true;
    };
    struct Settings
    {
        int mainParamId = -1;
        bool blockMode = false;
        std::vector<Block> blocks;
        float ifDestEquals = -1.0f;
        float destOffset = 0.0f;
        bool buildOnChildChange = false;
    };
    static constexpr float kNoCondition = -1.0f;

    DataDispatcher(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                   Settings settings);

    /// The creator of "data_dispatcher". Faults raise CException.
    static std::unique_ptr<DataDispatcher> Create(const rapidxml::xml_node<>& element,
                                                  const std::string& title, DeclarativeUI::SShared& registry);

    void UpdateViewFromModel(int paramId) override;

private:
    static std::vector<int> BindingOf(const Settings& settings);
    void Distribute();
    void Forward();
    void Rebuild();

    Settings mSettings;
    bool mBusy = false;
};

} // namespace Quenmar::JuceQuenmarLib
