#pragma once

#include <memory>
#include <string>

#include "Editor/Builder/UIBuilder.h"

namespace Quenmar::JuceQuenmarLib
{

/// The UI builder of the developer tools' own GUIs: their widgets are bound
/// to the stand-alone basic model (BasicParametersDescriptors) instead of
/// the plug-in's parameters, presets and MIDI assignments. The model's
/// preset manager and MIDI assignment manager are shared by every basic
/// builder of the process: the first builder creates them and the last one
/// to go releases them. Message thread only, except the shared objects'
/// creation and release (each under its own mutex).
class BasicUIBuilder : public DeclarativeUI::UIBuilder
{
public:
    static constexpr const char* kNotFoundPrefix = "Param not found: ";
    static constexpr int kNameColumn = 20;
    static constexpr int kIdColumn = 6;
    static constexpr int kValueColumn = 6;

    explicit BasicUIBuilder(DeclarativeUI::SmartComponent* root);
    ~BasicUIBuilder() override;

    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int paramId, DeclarativeUI::IViewOwner* owner,
                          DeclarativeUI::IViewControlled* view) override;
    void RetargetParamController(DeclarativeUI::IParameterController& controller, int paramId,
                                 DeclarativeUI::IViewControlled* view) override;
    /// A null controller is ignored.
    void ChangeParamId(DeclarativeUI::IParameterController* controller, int paramId);
    /// One line per basic parameter, "gui" at notice; the flag is not used.
    void DumpParams(int includeHelpers) override;
    /// The line DumpParams writes for one parameter.
    static std::string FormatParamLine(const std::string& name, int id, float value);
    /// The id of the basic parameter called name; an unknown name is logged
    /// and raises CException "Param not found: <name>".
    int ParamIdFromName(const std::string& name) const;
    /// Numbers are ids; any other text is a basic parameter's name.
    int ResolveParamId(const std::string& componentName, const std::string& parameterText,
                       bool& internal) override;
};

} // namespace Quenmar::JuceQuenmarLib
