#pragma once

#include "Tutorials/TutoZoneSelection/EditedZone.h"
#include "xml/xml_tools.h"

#include <map>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
class TutoZoneSelection;
}

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

/// One text of a step: its text (a picture path for the image style) and style id.
struct StepText
{
    std::string text;
    int style = 0;
};

/// The data of one tutorial step (one "screen" element) while the tutorial
/// editor edits it. Reading converts the older attributes ("focus", a
/// screen's own "text"), so a saved file carries only the current form.
/// Everything written into the document is allocated in its pool.
class StepController
{
public:
    static constexpr const char* kNoTitle = "No Title";

    /// Reads the step from its element. A zone number that is not a number
    /// raises std::invalid_argument, one beyond int std::out_of_range.
    StepController(int id, xml_tools::Node* screen, TutoZoneSelection* zoneSelection);
    /// A new step with a new, not yet attached "screen" element of the document.
    StepController(int id, xml_tools::Document& document, TutoZoneSelection* zoneSelection);

    /// Stores the preset; an existing "preset" attribute takes it even when
    /// empty, else a non-empty one is appended. Nothing without an element.
    void SetPreset(const std::string& preset, xml_tools::Document& document);
    /// Writes the step back into its element.
    void WriteComponentsAndListeners(xml_tools::Document& document);

    /// The GUI scale of the zone selection; 1 without one.
    float GetScale() const;

    int mId = 0;
    std::vector<std::string> mComponents;
    std::vector<std::string> mListeners;
    std::map<std::string, int> mSignals;
    xml_tools::Node* mScreen = nullptr;
    std::vector<StepText> mTexts;
    TutoZoneSelection* mZoneSelection = nullptr;
    std::vector<EditedZone> mZones;
    std::string mTitle;
    std::string mPreset;

private:
    void ReadLists();
    void ReadTexts();
    void ReadZones();
    void ReadSignals();
    void WriteList(xml_tools::Document& document, const char* name, const std::vector<std::string>& names);
    void WriteSignals(xml_tools::Document& document);
    void WriteTexts(xml_tools::Document& document);
    void WriteZones(xml_tools::Document& document);
};

/// The names of a ";"-separated list; empty pieces are names too.
std::vector<std::string> SplitNames(const std::string& text);
/// The non-empty names joined by ";".
std::string JoinNames(const std::vector<std::string>& names);

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
