#include "actions/DiscreteSignalConverter.h"

#include <array>
#include <climits>
#include <limits>
#include <cstdio>

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/Gradient.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr std::array<const char*, 9> kTypeNames = {
    "string", "color", "int", "double", "string_int", "int_int", "int_int_int", "double_double", "gradient"};
constexpr std::array<const char*, 9> kSignalNames = {
    "StringChanged", "ColorChanged",     "IntChanged",          "DoubleChanged",  "StringIntChanged",
    "IntIntChanged", "IntIntIntChanged", "DoubleDoubleChanged", "GradientChanged"};

std::string Prefix(bool paramForm)
{
    return paramForm ? "[discrete_param_converter] " : "[discrete_signal_converter] ";
}

std::int32_t IntOf(const Node& child, const char* name, DeclarativeUI::SShared& registry)
{
    return XMLUtils::GetRequiredAttributeWithMax<std::int32_t>(name, &child, nullptr,
                                                               registry.GetDoubleConstants(), "", INT32_MAX);
}

double DoubleOf(const Node& child, const char* name, DeclarativeUI::SShared& registry)
{
    return XMLUtils::GetRequiredAttributeWithMax<double>(name, &child, nullptr, registry.GetDoubleConstants(),
                                                         "", std::numeric_limits<double>::max());
}

std::string ColourText(juce::Colour colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(colour.getARGB()));
    return text;
}

ChildInfo ReadChild(const Node& child, DiscreteConverterType type, DeclarativeUI::SShared& registry,
                    bool paramForm, const std::string& title)
{
    ChildInfo info;
    if (XMLUtils::GetPlainBoolAttribute("ignore", &child, nullptr, false))
    {
        for (const char* value : {"string", "int", "color"})
            if (XMLUtils::FindAttribute(value, &child, nullptr) != nullptr)
                QUENMAR_THROW(Prefix(paramForm) + "ignored child can't have a value." + title);
        info.mIgnored = true;
        return info;
    }
    const auto text = [&](const char* name)
    { return XMLUtils::GetRequiredAttribute(registry, name, &child, nullptr, ""); };
    switch (type)
    {
    case DiscreteConverterType::kString:
        info.mText = text("string");
        break;
    case DiscreteConverterType::kColor:
        info.mStyledText =
            ColourText(AColour::GetRequiredColourAttribute("color", &child, nullptr, registry, ""));
        break;
    case DiscreteConverterType::kInt:
        info.mInt1 = IntOf(child, "int", registry);
        break;
    case DiscreteConverterType::kDouble:
        info.mDouble1 = DoubleOf(child, "double", registry);
        break;
    case DiscreteConverterType::kStringInt:
        info.mText = text("string");
        info.mInt1 = IntOf(child, "int", registry);
        break;
    case DiscreteConverterType::kIntInt:
        info.mInt1 = IntOf(child, "int1", registry);
        info.mInt2 = IntOf(child, "int2", registry);
        break;
    case DiscreteConverterType::kIntIntInt:
        info.mInt1 = IntOf(child, "int1", registry);
        info.mInt2 = IntOf(child, "int2", registry);
        info.mInt3 = IntOf(child, "int3", registry);
        break;
    case DiscreteConverterType::kDoubleDouble:
        info.mDouble1 = DoubleOf(child, "double1", registry);
        info.mDouble2 = DoubleOf(child, "double2", registry);
        break;
    case DiscreteConverterType::kGradient:
        info.mStyledText =
            Gradient::FormatColourStops(Gradient::ParseColourStops(text("gradient"), &registry));
        break;
    }
    return info;
}

template <class Signal>
bool Make(std::unique_ptr<Signal>& handle, DeclarativeUI::Signals& owner, const char* name)
{
    handle = std::make_unique<Signal>();
    owner.RegisterSignal(name, handle.get());
    return true;
}

} // namespace

DiscreteSignalConverter::DiscreteSignalConverter(const std::string& title, DiscreteConverterType type,
                                                 std::vector<ChildInfo> children)
    : ISmartComponentListener(title), mType(type), mChildren(std::move(children))
{
    RegisterSlots();
}

DiscreteSignalConverter::~DiscreteSignalConverter() = default;

void DiscreteSignalConverter::RegisterSlots()
{
    RegisterSlot<int>("Convert", std::function<void(int)>([this](int index) { Convert(index); }));
    RegisterSlot<>("ConvertVoid", std::function<void()>([this] { ConvertAll(); }));
    const auto child = [this](int index) -> ChildInfo*
    {
        return index >= 0 && index < static_cast<int>(mChildren.size())
                   ? &mChildren[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    if (mType == DiscreteConverterType::kString || mType == DiscreteConverterType::kColor)
        RegisterSlot<const std::string&, int>(
            "ChangeChildValue",
            std::function<void(const std::string&, int)>(
                [this, child](const std::string& value, int index)
                {
                    if (ChildInfo* info = child(index))
                        (mType == DiscreteConverterType::kString ? info->mText : info->mStyledText) = value;
                }));
    else if (mType == DiscreteConverterType::kInt)
        RegisterSlot<int, int>("ChangeChildValue", std::function<void(int, int)>(
                                                       [child](int value, int index)
                                                       {
                                                           if (ChildInfo* info = child(index))
                                                               info->mInt1 = value;
                                                       }));
    RegisterSlot<int>("SetDisabled", std::function<void(int)>([this](int value) { mEnabled = value <= 0; }));
}

void DiscreteSignalConverter::GetTypeAndChildrenInfo(const Node& element, const std::string& title,
                                                     DeclarativeUI::SShared& registry, bool paramForm,
                                                     DiscreteConverterType& type,
                                                     std::vector<ChildInfo>& children)
{
    children.clear();
    const rapidxml::xml_attribute<>* attribute = element.first_attribute("type");
    if (attribute == nullptr)
        QUENMAR_THROW("Attribute (type) required not defined");
    const std::string text(attribute->value(), attribute->value_size());
    std::size_t code = 0;
    while (code < kSignalNames.size() && text != kTypeNames[code])
        ++code;
    if (code == kSignalNames.size())
        QUENMAR_THROW(Prefix(paramForm) + "Unknown type " + text);
    type = static_cast<DiscreteConverterType>(code);
    DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        element, registry, "child",
        [&](Node& child) { children.push_back(ReadChild(child, type, registry, paramForm, title)); }, 0);
}

const char* DiscreteSignalConverter::GetSignalName(DiscreteConverterType type)
{
    return kSignalNames[static_cast<std::size_t>(type)];
}

bool DiscreteSignalConverter::CreateSignal(const std::string& name)
{
    if (name == kSignalNames[0])
        return Make(mStringChanged, *this, kSignalNames[0]);
    if (name == kSignalNames[1])
        return Make(mColorChanged, *this, kSignalNames[1]);
    if (name == kSignalNames[2])
        return Make(mIntChanged, *this, kSignalNames[2]);
    if (name == kSignalNames[3])
        return Make(mDoubleChanged, *this, kSignalNames[3]);
    if (name == kSignalNames[4])
        return Make(mStringIntChanged, *this, kSignalNames[4]);
    if (name == kSignalNames[5])
        return Make(mIntIntChanged, *this, kSignalNames[5]);
    if (name == kSignalNames[6])
        return Make(mIntIntIntChanged, *this, kSignalNames[6]);
    if (name == kSignalNames[7])
        return Make(mDoubleDoubleChanged, *this, kSignalNames[7]);
    if (name == kSignalNames[8])
        return Make(mGradientChanged, *this, kSignalNames[8]);
    return false;
}

void DiscreteSignalConverter::Convert(int index)
{
    if (mChildren.empty() && mType == DiscreteConverterType::kString && mStringChanged)
        (*mStringChanged)(std::to_string(index));
    if (index < 0 || index >= static_cast<int>(mChildren.size()))
        return;
    const ChildInfo& child = mChildren[static_cast<std::size_t>(index)];
    if (child.mIgnored || !mEnabled)
        return;
    switch (mType)
    {
    case DiscreteConverterType::kString:
        if (mStringChanged)
            (*mStringChanged)(child.mText);
        break;
    case DiscreteConverterType::kColor:
        if (mColorChanged)
            (*mColorChanged)(child.mStyledText);
        break;
    case DiscreteConverterType::kInt:
        if (mIntChanged)
            (*mIntChanged)(child.mInt1);
        break;
    case DiscreteConverterType::kDouble:
        if (mDoubleChanged)
            (*mDoubleChanged)(child.mDouble1);
        break;
    case DiscreteConverterType::kStringInt:
        if (mStringIntChanged)
            (*mStringIntChanged)(child.mText, child.mInt1);
        break;
    case DiscreteConverterType::kIntInt:
        if (mIntIntChanged)
            (*mIntIntChanged)(child.mInt1, child.mInt2);
        break;
    case DiscreteConverterType::kIntIntInt:
        if (mIntIntIntChanged)
            (*mIntIntIntChanged)(child.mInt1, child.mInt2, child.mInt3);
        break;
    case DiscreteConverterType::kDoubleDouble:
        if (mDoubleDoubleChanged)
            (*mDoubleDoubleChanged)(child.mDouble1, child.mDouble2);
        break;
    case DiscreteConverterType::kGradient:
        if (mGradientChanged)
            (*mGradientChanged)(child.mStyledText);
        break;
    }
}

void DiscreteSignalConverter::ConvertAll()
{
    for (int index = 0; index < static_cast<int>(mChildren.size()); ++index)
        Convert(index);
}

bool DiscreteSignalConverter::ConnectInput(DeclarativeUI::Signals& source, const std::string& signalName)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!source.GetSignal(signalName, entry))
        QUENMAR_THROW("this signal is not registered: " + signalName);
    DeclarativeUI::SignalConnector connector(source, *this);
    return connector.Connect(signalName,
                             entry.mType == DeclarativeUI::e_void_void ? "ConvertVoid" : "Convert");
}

bool DiscreteSignalConverter::ConnectOutput(DeclarativeUI::Slots& destination, const std::string& slotSpec)
{
    DeclarativeUI::SignalConnector connector(*this, destination);
    return connector.Connect(GetSignalName(mType), slotSpec);
}

DiscreteConstantConverter::DiscreteConstantConverter(const std::string& title, DiscreteConverterType type,
                                                     std::vector<ChildInfo> children, int constant)
    : DiscreteSignalConverter(title, type, std::move(children)), mConstant(constant)
{
}

std::unique_ptr<DiscreteConstantConverter> DiscreteConstantConverter::Create(const Node& element,
                                                                             const std::string& title,
                                                                             DeclarativeUI::SShared& registry)
{
    DiscreteConverterType type = DiscreteConverterType::kString;
    std::vector<ChildInfo> children;
    GetTypeAndChildrenInfo(element, title, registry, false, type, children);
    const auto constant = XMLUtils::GetRequiredAttributeWithMax<std::int64_t>(
        "constant", &element, nullptr, registry.GetDoubleConstants(), "",
        static_cast<std::int64_t>(children.size()));
    if (constant < 0)
        QUENMAR_THROW(title + ": attribute constant must be positive.");
    return std::make_unique<DiscreteConstantConverter>(title, type, std::move(children),
                                                       static_cast<int>(constant));
}

bool DiscreteConstantConverter::ConnectOutput(DeclarativeUI::Slots& destination, const std::string& slotSpec)
{
    const bool joined = DiscreteSignalConverter::ConnectOutput(destination, slotSpec);
    Convert(mConstant);
    return joined;
}

} // namespace Quenmar::JuceQuenmarLib
