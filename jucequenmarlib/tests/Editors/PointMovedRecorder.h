#pragma once

// The point indexes a multipoint editor's "PointMoved" signal carries, kept
// while the recorder lives.

#include <vector>

#include <boost/any.hpp>
#include <boost/signals2.hpp>

#include "DeclarativeCore/SignalSlotEntry.h"
#include "widgets/editors/IMultiPointEnvelopeEditor.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

class PointMovedRecorder
{
public:
    explicit PointMovedRecorder(IMultiPointEnvelopeEditor& editor)
    {
        DeclarativeUI::SignalSlotEntry entry;
        if (editor.GetSignal(IMultiPointEnvelopeEditor::kPointMovedSignal, entry))
            mConnection = boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
                              ->connect([this](int index) { mMoved.push_back(index); });
    }
    /// The editor has the signal and the recorder listens to it.
    bool IsListening() const { return mConnection.connected(); }
    const std::vector<int>& Moved() const { return mMoved; }

private:
    std::vector<int> mMoved;
    boost::signals2::scoped_connection mConnection;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
