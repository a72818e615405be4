#include "wrapperlib/src/ContentLoader/ContentLoader.h"

#include "math/mapping/PotardMappingUtils.h"
#include "math/mapping/TablePotardMapping.h"
#include "stlutils/NumberText.h"
#include "stlutils/Version.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/ContentLoader/ContentLoaderInternal.h"

#include <cmath>

namespace Quenmar::WrapperLib
{

using namespace ContentLoaderInternal;
using MappingTools::RangedPotardMapping;

namespace
{
constexpr const char* kMappingAttributeNames[ContentLoader::kMappingAttributeCount] = {
    "mapping",         "mapping-min",   "mapping-max", "mapping-precision", "mapping-precision-finetune",
    "mapping-flipped", "mapping-table",
};

float EvaluateBound(const xml_tools::Attribute* attribute, const std::string& paramName,
                    ContentParseContext& context)
{
    const double value = ArithmeticExpression::Evaluate(ValueOf(attribute), context.mArithmeticConstants);
    if (!std::isfinite(value))
        QUENMAR_THROW(paramName + ": " + std::string(attribute->name(), attribute->name_size()) +
                      " is not a finite number");
    return static_cast<float>(value);
}

void ApplyPrecisionAndFlip(const ContentLoader::MappingAttributes& attributes, RangedPotardMapping& mapping)
{
    if (const xml_tools::Attribute* precision = attributes[ContentLoader::kMappingPrecision])
    {
        const int normal = ParseLeadingInt(ValueOf(precision));
        int fine = normal;
        if (const xml_tools::Attribute* fineTune = attributes[ContentLoader::kMappingPrecisionFinetune])
        {
            const int value = ParseLeadingInt(ValueOf(fineTune));
            if (value != -1)
                fine = value;
        }
        mapping.SetPrecisions(normal, fine);
    }
    if (const xml_tools::Attribute* flipped = attributes[ContentLoader::kMappingFlipped])
        mapping.SetReverse(xml_tools::ParseBool(ValueOf(flipped), "param", "mapping-flipped"));
}

/// A falling mapping (mapping-flipped) keeps the engine's and the knob's direction, while hosts
/// read every parameter rising (plain value growing with the normalized one): the parameter's own
/// mapping rises and the engine gets the flip. The versioned mappings stay as older descriptions
/// wrote them, so older presets convert through the shown value.
void MoveFlipToEngine(ParamDescriptor& descriptor)
{
    descriptor.mEngineFlipped = descriptor.mMapping.IsReverse() ? 1 : 0;
    descriptor.mMapping.SetReverse(false);
}

bool VersionLower(const DescriptionVersion& a, const DescriptionVersion& b)
{
    return a < b; // major, then minor, then bugfix
}
} // namespace

std::optional<RangedPotardMapping>
ContentLoader::BuildMappingFromAttributes(const MappingAttributes& attributes, const std::string& paramName,
                                          ContentParseContext& context)
{
    const xml_tools::Attribute* curve = attributes[kMapping];
    const xml_tools::Attribute* minimum = attributes[kMappingMin];
    const xml_tools::Attribute* maximum = attributes[kMappingMax];
    const xml_tools::Attribute* table = attributes[kMappingTable];

    if (curve != nullptr || minimum != nullptr || maximum != nullptr)
    {
        if (table != nullptr)
            QUENMAR_THROW("mapping-table is not compatible with mapping, mapping-min, and mapping-max.");
        const std::string curveName = curve != nullptr ? ValueOf(curve) : std::string("linear");
        RangedPotardMapping mapping;
        if (context.mOwner != nullptr)
        {
            mapping = context.mOwner->CreateMappingByName(curveName);
        }
        else
        {
            mapping.SetMapping(MappingTools::MakePotardMappingByName(curveName));
            mapping.SetRange(0.0f, 1.0f);
            mapping.SetPrecisions(-1, -1);
        }
        if (!mapping.IsAbsolute())
        {
            if (minimum == nullptr)
                ThrowMissingAttribute(kMappingAttributeNames[kMappingMin], paramName);
            if (maximum == nullptr)
                ThrowMissingAttribute(kMappingAttributeNames[kMappingMax], paramName);
            mapping.SetRange(EvaluateBound(minimum, paramName, context),
                             EvaluateBound(maximum, paramName, context));
        }
        ApplyPrecisionAndFlip(attributes, mapping);
        return mapping;
    }

    if (table != nullptr)
    {
        const std::string tableName = ValueOf(table);
        const MappingTools::TablePotardMapping* custom =
            context.mDescriptions != nullptr ? context.mDescriptions->FindCustomMapping(tableName) : nullptr;
        if (custom == nullptr)
            QUENMAR_THROW("mapping-table '" + tableName + "' not found.");
        RangedPotardMapping mapping;
        mapping.SetMapping(MappingTools::PotardMappingVariant(*custom));
        mapping.SetRange(custom->GetFirstValue(), custom->GetLastValue());
        mapping.SetPrecisions(-1, -1);
        mapping.SetReverse(false);
        ApplyPrecisionAndFlip(attributes, mapping);
        return mapping;
    }
    return std::nullopt;
}

std::optional<RangedPotardMapping> ContentLoader::ReadMappingChildAttributes(const xml_tools::Node* element,
                                                                             const std::string& paramName,
                                                                             ContentParseContext& context)
{
    MappingAttributes attributes{};
    for (size_t i = 0; i < kMappingAttributeCount; ++i)
        attributes[i] = FindAttribute(element, kMappingAttributeNames[i]);
    return BuildMappingFromAttributes(attributes, paramName, context);
}

void ContentLoader::ReadParamMappings(const xml_tools::Node* element, const MappingAttributes& attributes,
                                      ParamDescriptor& descriptor, ContentParseContext& context)
{
    const std::string& paramName = descriptor.mName;
    if (auto mapping = BuildMappingFromAttributes(attributes, paramName, context))
    {
        descriptor.mMapping = std::move(*mapping);
        if (FirstChild(element, "mapping") != nullptr)
            QUENMAR_THROW(paramName +
                          ": can't have <mapping> child node if the param already has mapping attributes");
        MoveFlipToEngine(descriptor);
        return;
    }

    for (const xml_tools::Node* child = element->first_node(); child != nullptr;
         child = child->next_sibling())
    {
        if (!IsElement(child) || !NameIs(child, "mapping"))
            continue;
        const std::string versionText =
            stlutils::ReplaceConstants(RequiredValue(child, "version", paramName), context.mStringConstants);
        const Version parsed = ParseVersion(versionText);
        const DescriptionVersion version{parsed.mMajor, parsed.mMinor, parsed.mPatch};

        auto mapping = ReadMappingChildAttributes(child, paramName, context);
        if (!mapping)
            QUENMAR_THROW(paramName + ": missing mapping info in <mapping> child node.");
        if (!descriptor.mVersionedMappings.empty() &&
            VersionLower(version, descriptor.mVersionedMappings.back().first))
            QUENMAR_THROW("Versionned mappings must be ordered by version number");
        descriptor.mVersionedMappings.emplace_back(version, std::move(*mapping));
    }
    if (!descriptor.mVersionedMappings.empty())
    {
        descriptor.mMapping = descriptor.mVersionedMappings.back().second;
        MoveFlipToEngine(descriptor);
    }
}

} // namespace Quenmar::WrapperLib
