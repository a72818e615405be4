#pragma once

#include "wrapperlib/src/VST3/ControllerNksPorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/NksMetadataWriter.h"

#include "pluginterfaces/base/ibstream.h"

#include <string>

namespace Quenmar::WrapperLib
{

/// The instance's parameter pages for NKS hosts: the metadata document the
/// host reads (knob page, groups, display attributes) and the same pages as a
/// text file for the sound designers. Built from its ports each time, so it
/// keeps no state of its own. Message thread, or a host thread holding its
/// lock.
class ControllerNks : public INksTextExport
{
public:
    explicit ControllerNks(const NksPorts& ports) : mPorts(ports) {}

    /// The metadata record handed to the writer (knob page, groups, attributes).
    nks::metadata::v1::Metadata BuildNksMetadata() const;
    /// Writes the encoded record to the host's stream: 0 when written whole, else 1 (logged).
    Steinberg::tresult WriteMetadata(Steinberg::IBStream* stream) const;
    /// Writes the pages and groups as text on the desktop and shows them as a menu (developer tool).
    void ExportNks2Text() const override;
    /// The text ExportNks2Text writes.
    std::string BuildNks2Text() const;
    /// Writes that text to a file; false (logged) when the file cannot be written whole.
    bool WriteNks2Text(const std::string& path) const;

private:
    NksPorts mPorts;
};

} // namespace Quenmar::WrapperLib
