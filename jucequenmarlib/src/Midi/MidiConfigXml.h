#pragma once

// Reading and writing MIDI configurations as XML ("midiconfig" elements with
// their "assignment" children), shared by the configuration files, the
// exported and imported files and the text kept in the plug-in state.

#include "Midi/MidiAssignmentConfig.h"

#include "xml/xml_tools.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Parameter name -> id (-1: unknown); may be empty.
using MidiParamNameResolver = std::function<int32_t(const std::string&)>;

/// Appends one configuration per "midiconfig" child of parent that has a
/// name. Assignments that cannot be used are logged ("midi", error) and
/// skipped; the rest of the file is read.
void GetMidiConfigsFromXmlDocument(std::vector<MidiAssignmentConfig>& configs, const xml_tools::Node* parent,
                                   const MidiParamNameResolver& resolver);

/// Appends a "midiconfig" element for the configuration under parent. The
/// user form holds every control change with a parameter; the controller
/// form every editable entry (RPN and NRPN included) with "editable".
void WriteMidiConfigNode(xml_tools::Document& document, xml_tools::Node* parent,
                         const MidiAssignmentConfig& config, bool controllerForm);

/// The leading integer of the text (spaces and a sign allowed); 0 when the
/// text does not start with a number.
int32_t ReadLeadingInteger(std::string_view text);
/// The leading decimal number of the text; 0 when there is none.
double ReadLeadingDecimal(std::string_view text);

/// Reads and parses a configuration file and finds its "rootnode". Null
/// when the file is missing, empty or has no "rootnode". A malformed or
/// absurdly nested file raises CException.
xml_tools::Node* LoadMidiConfigRoot(const std::string& path, xml_tools::Document& document,
                                    std::string& text);

/// Parses a configuration text in place (the text must outlive the tree);
/// a malformed or absurdly nested text raises CException.
void ParseMidiConfigText(xml_tools::Document& document, std::string& text, const std::string& sourceName);

} // namespace Quenmar::JuceQuenmarLib
