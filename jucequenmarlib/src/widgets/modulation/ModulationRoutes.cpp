#include "widgets/modulation/ModulationRoutes.h"
#include "stlutils/NumberText.h"

#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kSourceCablesAttribute = "mod-source-cables";
constexpr const char* kInputsAttribute = "mod-inputs";

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = text.find(separator, start);
        items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return items;
        start = end + 1;
    }
}

/// A cable value names its source item; values between items round to the nearest.
long CableItem(float value)
{
    return std::lround(value * ModulationRoutes::kCableItemSpan);
}

} // namespace

ModulationRoutes::ModulationRoutes(std::vector<float> sourceCables,
                                   std::vector<std::vector<Input>> destinations)
    : mSourceCables(std::move(sourceCables)), mDestinations(std::move(destinations))
{
}

ModulationRoutes ModulationRoutes::Parse(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                                         const std::string& componentName,
                                         const DeclarativeUI::SShared& registry)
{
    const std::string cables = XMLUtils::GetStringAttribute(kSourceCablesAttribute, &node, style, "");
    const std::string inputs = XMLUtils::GetStringAttribute(kInputsAttribute, &node, style, "");
    if (cables.empty() && inputs.empty())
        return {};
    if (cables.empty() || inputs.empty())
        QUENMAR_THROW(componentName + ": " + kSourceCablesAttribute + " and " + kInputsAttribute +
                      " go together");
    std::vector<float> sourceCables;
    for (const std::string& item : Split(cables, ','))
    {
        const char* end = nullptr;
        const float value = StrToFloat(item.c_str(), &end);
        if (item.empty() || *end != '\0' || !(value > 0.0f && value <= 1.0f))
            QUENMAR_THROW(componentName + ": " + kSourceCablesAttribute + ": '" + item +
                          "' is no cable value");
        sourceCables.push_back(value);
    }
    std::vector<std::vector<Input>> destinations;
    for (const std::string& destination : Split(inputs, ';'))
    {
        std::vector<Input>& list = destinations.emplace_back();
        if (destination.empty())
            continue;
        for (const std::string& pair : Split(destination, '|'))
        {
            const std::vector<std::string> names = Split(pair, ':');
            if (names.size() != 2 || names[0].empty() || names[1].empty())
                QUENMAR_THROW(componentName + ": " + kInputsAttribute + ": '" + pair +
                              "' is not cable:amount");
            list.push_back({DeclarativeUI::ParametersAttributes::ResolveParamId(componentName, registry,
                                                                                names[0], false),
                            DeclarativeUI::ParametersAttributes::ResolveParamId(componentName, registry,
                                                                                names[1], false)});
            if (list.back().cable == -1 || list.back().amount == -1)
                QUENMAR_THROW(componentName + ": " + kInputsAttribute + ": unknown parameter in '" + pair +
                              "'");
        }
    }
    return ModulationRoutes(std::move(sourceCables), std::move(destinations));
}

float ModulationRoutes::GetCableValue(std::size_t source) const
{
    return source < mSourceCables.size() ? mSourceCables[source] : 0.0f;
}

const std::vector<ModulationRoutes::Input>& ModulationRoutes::GetInputs(std::size_t destination) const
{
    static const std::vector<Input> kNone;
    return destination < mDestinations.size() ? mDestinations[destination] : kNone;
}

bool ModulationRoutes::CarriesSource(float cableValue, std::size_t source) const
{
    return source < mSourceCables.size() && CableItem(cableValue) == CableItem(mSourceCables[source]);
}

std::optional<std::size_t> ModulationRoutes::SourceOfCable(float cableValue) const
{
    for (std::size_t source = 0; source < mSourceCables.size(); ++source)
        if (CarriesSource(cableValue, source))
            return source;
    return std::nullopt;
}

std::optional<ModulationRoutes::Input> ModulationRoutes::Carrying(std::size_t source, std::size_t destination,
                                                                  const Reader& read) const
{
    for (const Input& input : GetInputs(destination))
        if (CarriesSource(read(input.cable), source))
            return input;
    return std::nullopt;
}

std::optional<ModulationRoutes::Input>
ModulationRoutes::ForNewPair(std::size_t source, std::size_t destination, const Reader& read) const
{
    if (source >= mSourceCables.size())
        return std::nullopt;
    if (const auto carrying = Carrying(source, destination, read))
        return carrying;
    for (const Input& input : GetInputs(destination))
        if (read(input.amount) == kNeutralAmount)
            return input;
    return std::nullopt;
}

std::optional<std::pair<std::size_t, std::size_t>> ModulationRoutes::PairOfAmount(int amountId,
                                                                                  const Reader& read) const
{
    for (std::size_t destination = 0; destination < mDestinations.size(); ++destination)
        for (const Input& input : mDestinations[destination])
            if (input.amount == amountId)
            {
                if (const auto source = SourceOfCable(read(input.cable)))
                    return std::make_pair(*source, destination);
                return std::nullopt;
            }
    return std::nullopt;
}

} // namespace Quenmar::JuceQuenmarLib
