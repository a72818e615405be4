#pragma once

#include "PresetBrowser/SmartFilledController.h"

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The names of one characteristics category offered for a preset being
/// edited (the save pop-up's and the information viewer's lists): a fixed
/// list, several names chosen at once, no database behind it. The list views
/// bound to it show its names and toggle them on a click; a name the user
/// types into an editable list joins it, chosen. Message thread only.
class CharacteristicChoices : public SmartFilledController
{
public:
    explicit CharacteristicChoices(const std::string& category);

    /// Binds the list view to these choices (null: nothing).
    void Bind(ISmartFilledView* view);
    /// Offers these names, in this order; chosen names that are offered stay chosen.
    void SetChoices(const std::vector<std::string>& names);
    /// Chooses exactly the offered names that are among `names`.
    void ChooseAmong(const std::vector<std::string>& names);
    /// The chosen names in the order the list offers them.
    std::vector<std::string> GetChosenNames() const;
    /// Offers or takes back one name, chosen (on) or not.
    void SetChosen(const std::string& name, bool chosen);
    bool IsChosen(const std::string& name) const { return mSelected.count(name) != 0; }
    bool IsOffered(const std::string& name) const;
    /// A choice changed by the user never refilters a preset list.
    void NotifySelectionChanged() override {}
};

} // namespace Quenmar::JuceQuenmarLib
