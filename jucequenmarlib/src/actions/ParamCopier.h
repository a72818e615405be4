#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
} // namespace DeclarativeUI

class IPresetManager;

/// Copies the values (or data) of selected blocks of parameters into a
/// clipboard of its own and pastes them onto other blocks, a series of
/// pastes as one undo step. Message thread only.
class ParamCopier : public DeclarativeUI::IViewControlled,
                    public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Slots,
                    public DeclarativeUI::Signals
{
public:
    /// The most bytes one clipboard slot holds.
    static constexpr std::size_t kMaxDataBytes = 1280;
    struct Settings
    {
        int selectorCount = 0;
        int blockSize = 0;
        bool isData = false;
        bool reset = false;
        bool pasteInSelected = false;
        bool notEmpty = false;
        std::string transactionName;
        IPresetManager* presetManager = nullptr;
    };

    ParamCopier(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                const std::vector<int>& ids, Settings settings);

    /// The creator of "param_copier". Faults raise CException.
    static std::unique_ptr<ParamCopier> Create(const rapidxml::xml_node<>& element, const std::string& title,
                                               DeclarativeUI::SShared& registry);

    bool CopyAtIndex(int block, bool asReset, bool finalSignal);
    void CopySelected(bool asReset);
    void PasteAtIndex(int block, bool finalSignal);
    void Paste();
    void UpdateViewFromModel(int /*paramId*/) override {}

    int GetCopiedCount() const { return mCopiedCount; }

private:
    DeclarativeUI::IParameterController& ParamAt(int block, int offset) const;
    float SelectorValue(int block) const;
    int DestinationIndex() const;

    Settings mSettings;
    std::vector<int> mIds;
    std::vector<float> mValueBuffer;
    std::vector<std::vector<std::uint8_t>> mDataBuffer;
    int mCopiedCount = 0;
    boost::signals2::signal<void(int)> mCopySignal;
    boost::signals2::signal<void(int)> mPasteSignal;
    boost::signals2::signal<void()> mCopySignalVoid;
    boost::signals2::signal<void()> mPasteSignalVoid;
};

} // namespace Quenmar::JuceQuenmarLib
