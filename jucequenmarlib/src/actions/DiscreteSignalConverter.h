#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
} // namespace DeclarativeUI

/// What a converter's children hold, and which signal carries it.
enum class DiscreteConverterType : std::int32_t
{
    kString = 0,
    kColor,
    kInt,
    kDouble,
    kStringInt,
    kIntInt,
    kIntIntInt,
    kDoubleDouble,
    kGradient,
};

/// The value of one index.
struct ChildInfo
{
    std::string mText;
    /// A colour as eight upper-case hexadecimal digits (AARRGGBB), or a gradient's text.
    std::string mStyledText;
    std::int32_t mInt1 = 0;
    std::int32_t mInt2 = 0;
    std::int32_t mInt3 = 0;
    double mDouble1 = 0.0;
    double mDouble2 = 0.0;
    /// Holds no value: converting its index emits nothing.
    bool mIgnored = false;
};

/// Turns an index arriving on its slot "Convert" into the value of that
/// child and emits it by the signal of its type. Its signals are made on
/// their first request. Message thread only.
class DiscreteSignalConverter : public DeclarativeUI::Signals,
                                public DeclarativeUI::Slots,
                                public DeclarativeUI::ISmartComponentListener
{
public:
    using Node = rapidxml::xml_node<>;

    DiscreteSignalConverter(const std::string& title, DiscreteConverterType type,
                            std::vector<ChildInfo> children);
    ~DiscreteSignalConverter() override;

    /// The type and the "child" values of a converter element; paramForm
    /// names the tag in messages. Faults raise CException.
    static void GetTypeAndChildrenInfo(const Node& element, const std::string& title,
                                       DeclarativeUI::SShared& registry, bool paramForm,
                                       DiscreteConverterType& type, std::vector<ChildInfo>& children);
    /// The signal a type emits.
    static const char* GetSignalName(DiscreteConverterType type);

    bool CreateSignal(const std::string& name) override;
    /// Joins the source's signal to "ConvertVoid" (no arguments) or "Convert";
    /// a signal the source does not have raises CException.
    virtual bool ConnectInput(DeclarativeUI::Signals& source, const std::string& signalName);
    virtual bool ConnectOutput(DeclarativeUI::Slots& destination, const std::string& slotSpec);

    void Convert(int index);
    void ConvertAll();
    DiscreteConverterType GetType() const { return mType; }
    const std::vector<ChildInfo>& GetChildren() const { return mChildren; }
    bool IsEnabled() const { return mEnabled; }

protected:
    DiscreteConverterType mType;
    std::vector<ChildInfo> mChildren;
    bool mEnabled = true;

private:
    void RegisterSlots();

    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mStringChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mColorChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mGradientChanged;
    std::unique_ptr<boost::signals2::signal<void(int)>> mIntChanged;
    std::unique_ptr<boost::signals2::signal<void(double)>> mDoubleChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&, int)>> mStringIntChanged;
    std::unique_ptr<boost::signals2::signal<void(int, int)>> mIntIntChanged;
    std::unique_ptr<boost::signals2::signal<void(int, int, int)>> mIntIntIntChanged;
    std::unique_ptr<boost::signals2::signal<void(double, double)>> mDoubleDoubleChanged;
};

/// Emits one fixed index as soon as its output is joined.
class DiscreteConstantConverter : public DiscreteSignalConverter
{
public:
    DiscreteConstantConverter(const std::string& title, DiscreteConverterType type,
                              std::vector<ChildInfo> children, int constant);

    /// The creator of "discrete_constant_converter". Faults raise CException.
    static std::unique_ptr<DiscreteConstantConverter> Create(const Node& element, const std::string& title,
                                                             DeclarativeUI::SShared& registry);
    /// Joins, then converts the constant whatever the joining gave.
    bool ConnectOutput(DeclarativeUI::Slots& destination, const std::string& slotSpec) override;

private:
    int mConstant;
};

} // namespace Quenmar::JuceQuenmarLib
