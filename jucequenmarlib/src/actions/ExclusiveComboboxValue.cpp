#include "actions/ExclusiveComboboxValue.h"

#include <algorithm>
#include <cstdlib>

#include "error/CException.h"
#include "stlutils/utils.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"
#include "widgets/combobox/Combobox.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kDisableSlot = "SetItemDisabled";
} // namespace

ExclusiveComboboxValue::ExclusiveComboboxValue(const std::string& title,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               const std::vector<int>& ids)
    : IViewControlled(generator, ids, nullptr), ISmartComponentListener(title), mIds(ids)
{
    for (const int id : mIds)
    {
        mChosenItems[id] = -1;
        if (GetParameterController(id).GetNbValues() != GetParameterController(mIds.front()).GetNbValues())
            QUENMAR_THROW("[ExclusiveComboboxValue] Not all the parameters have the same number of items");
    }
}

ExclusiveComboboxValue::~ExclusiveComboboxValue()
{
    for (Combobox* combobox : mComboboxes)
        if (combobox != nullptr)
            combobox->RemoveListener(this);
}

std::unique_ptr<ExclusiveComboboxValue> ExclusiveComboboxValue::Create(const rapidxml::xml_node<>& element,
                                                                       const std::string& title,
                                                                       DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, "param");
    std::vector<int> ids = binding.ListOrMainId();
    auto action =
        std::make_unique<ExclusiveComboboxValue>(title, registry.GetParamControllerGenerator(), ids);
    for (const rapidxml::xml_node<>* child = element.first_node(); child != nullptr;
         child = child->next_sibling())
    {
        const std::string tag(child->name(), child->name_size());
        if (tag == "multiple_params")
            continue;
        if (tag != "combobox")
            QUENMAR_THROW("[ExclusiveComboboxValue] Unknown node " + tag);
        const std::string name = XMLUtils::GetRequiredAttribute(registry, "title", child, nullptr, "");
        DeclarativeUI::SmartComponent* component = ActionSupport::FindComponent(registry, name);
        if (component == nullptr)
            QUENMAR_THROW("The ExclusiveComboboxValue target component " + name + " has not been found.");
        if (auto* combobox = dynamic_cast<Combobox*>(component))
            action->AddCombobox(combobox);
    }
    if (const auto* values = element.first_attribute("non-excl-values"))
    {
        std::vector<std::string> pieces;
        stlutils::Split(std::string(values->value(), values->value_size()), pieces, ",", true);
        for (const std::string& piece : pieces)
            action->AddNonExclusiveItem(std::atoi(piece.c_str()));
    }
    return action;
}

void ExclusiveComboboxValue::AddCombobox(Combobox* combobox)
{
    combobox->AddListener(this);
    mComboboxes.push_back(combobox);
}

void ExclusiveComboboxValue::SetItemDisabled(Combobox& combobox, int item, bool disabled)
{
    if (item < 0 || item >= static_cast<int>(combobox.GetDisabledFlags().size()))
        return;
    DeclarativeUI::SignalSlotEntry entry;
    if (combobox.GetSlot(kDisableSlot, entry))
        boost::any_cast<std::function<void(int, int)>>(entry.mValue)(item, disabled ? 1 : 0);
}

bool ExclusiveComboboxValue::HeldByAnother(int paramId, int item) const
{
    return std::any_of(mChosenItems.begin(), mChosenItems.end(),
                       [paramId, item](const auto& chosen)
                       { return chosen.first != paramId && chosen.second == item; });
}

void ExclusiveComboboxValue::UpdateViewFromModel(int paramId)
{
    const auto previous = mChosenItems.find(paramId);
    if (previous == mChosenItems.end() || mIds.empty())
        return;
    const int count = GetParameterController(mIds.front()).GetNbValues();
    int item = 0;
    if (count >= 1)
        item = std::clamp(
            static_cast<int>(static_cast<float>(count) * GetParameterController(paramId).GetValue()), 0,
            count - 1);
    const int held = previous->second;
    const bool exclusive = mNonExclusiveItems.count(item) == 0;
    // An item left by this parameter stays disabled while another one holds it.
    const bool release = held >= 0 && !HeldByAnother(paramId, held);
    for (Combobox* combobox : mComboboxes)
    {
        if (combobox == nullptr)
            continue;
        if (release)
            SetItemDisabled(*combobox, held, false);
        SetItemDisabled(*combobox, item, exclusive);
    }
    previous->second = item;
}

void ExclusiveComboboxValue::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    const auto found = std::find(mComboboxes.begin(), mComboboxes.end(), component);
    if (found != mComboboxes.end())
        *found = nullptr;
}

} // namespace Quenmar::JuceQuenmarLib
