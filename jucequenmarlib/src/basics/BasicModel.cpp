#include "basics/BasicModel.h"

#include <cstdlib>
#include <iomanip>
#include <locale>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "DeclarativeCore/IParameterController.h"
#include "Editor/Tags/ComposedTags.h"
#include "Midi/IMidiAssignmentManager.h"
#include "UserPresets/BasicModel/BasicParameterController.h"
#include "UserPresets/BasicModel/BasicParametersDescriptors.h"
#include "UserPresets/BasicModel/BasicPresetManager.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kGuiCategory = "gui";

/// One shared object of the basic model: created by the first user, deleted
/// when its last user lets it go. Two plug-in instances may each have a
/// widget editor open; neither may pull the model from under the other.
template <class T> class SharedModelObject
{
public:
    T& Acquire()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mUsers++ == 0)
            mObject = std::make_unique<T>();
        return *mObject;
    }

    void Release()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mUsers == 0 || --mUsers != 0)
            return;
        mObject.reset();
    }

private:
    std::mutex mMutex;
    int mUsers = 0;
    std::unique_ptr<T> mObject;
};

SharedModelObject<BasicPresetManager>& Presets()
{
    static SharedModelObject<BasicPresetManager> holder;
    return holder;
}

} // namespace

BasicUIBuilder::BasicUIBuilder(DeclarativeUI::SmartComponent* root)
    : UIBuilder(DeclarativeUI::ComposedTagTable(), &Presets().Acquire(), root, 0)
{
    // The widgets' MIDI-learn handles need a manager from the start; the
    // library's stand-alone one learns nothing and names no parameter.
    SetMidiAssignmentManager(&BasicMidiAssignmentManager::GetInstance());
}

BasicUIBuilder::~BasicUIBuilder()
{
    Presets().Release();
}

std::unique_ptr<DeclarativeUI::IParameterController>
BasicUIBuilder::CreateParamController(int paramId, DeclarativeUI::IViewOwner* /*owner*/,
                                      DeclarativeUI::IViewControlled* view)
{
    return std::make_unique<BasicParameterController>(paramId, view);
}

void BasicUIBuilder::RetargetParamController(DeclarativeUI::IParameterController& controller, int paramId,
                                             DeclarativeUI::IViewControlled* /*view*/)
{
    ChangeParamId(&controller, paramId);
}

void BasicUIBuilder::ChangeParamId(DeclarativeUI::IParameterController* controller, int paramId)
{
    if (auto* basic = dynamic_cast<BasicParameterController*>(controller))
        basic->Retarget(paramId);
}

std::string BasicUIBuilder::FormatParamLine(const std::string& name, int id, float value)
{
    std::ostringstream line;
    line.imbue(std::locale::classic()); // whatever locale a host has set
    line << "Param: " << std::left << std::setw(kNameColumn) << name << " - Id:" << std::setw(kIdColumn) << id
         << " - Val: " << std::setw(kValueColumn) << value;
    return line.str();
}

void BasicUIBuilder::DumpParams(int /*includeHelpers*/)
{
    const BasicParametersDescriptors& table = BasicParametersDescriptors::GetInstance();
    const int count = static_cast<int>(table.GetParameters().size());
    for (int id = 0; id < count; ++id)
    {
        const BasicParameterRecord& record = table.Find(static_cast<unsigned>(id));
        QUENMAR_LOG(kGuiCategory, LogLevel::Notice, FormatParamLine(record.mName, id, record.mValue));
    }
}

int BasicUIBuilder::ParamIdFromName(const std::string& name) const
{
    const BasicParametersDescriptors& table = BasicParametersDescriptors::GetInstance();
    for (const auto& [id, record] : table.GetParameters())
        if (record.mName == name)
            return static_cast<int>(id);
    const BasicParameterRecord& fallback = table.Find(static_cast<unsigned>(-1));
    if (name == fallback.mName)
        return fallback.mId;
    const std::string message = kNotFoundPrefix + name;
    QUENMAR_LOG(kGuiCategory, LogLevel::Error, message);
    QUENMAR_THROW(message);
}

int BasicUIBuilder::ResolveParamId(const std::string& componentName, const std::string& parameterText,
                                   bool& internal)
{
    if (parameterText.empty())
        return -1;
    try
    {
        const int number = UIBuilder::ResolveParamId(componentName, parameterText, internal);
        if (number >= 0)
            return number;
    }
    catch (const std::invalid_argument&)
    {
        // Not a number: a parameter name.
    }
    return ParamIdFromName(parameterText);
}

} // namespace Quenmar::JuceQuenmarLib
