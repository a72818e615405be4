#include "actions/ParamCopier.h"

#include <cstdlib>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystem.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kParametersCategory = "parameters";
/// Selector, first and last of block 0, and the paste destination besides the selectors.
constexpr int kExtraParams = 3;

int IntAttribute(const Node& element, const char* name)
{
    const auto* attribute = element.first_attribute(name);
    return attribute != nullptr ? std::atoi(attribute->value()) : 0;
}

} // namespace

ParamCopier::ParamCopier(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& ids, Settings settings)
    : IViewControlled(generator, ids, nullptr), ISmartComponentListener(title),
      mSettings(std::move(settings)), mIds(ids)
{
    const auto entries =
        static_cast<std::size_t>(mSettings.selectorCount) * static_cast<std::size_t>(mSettings.blockSize);
    if (mSettings.isData)
        mDataBuffer.resize(entries);
    else
        mValueBuffer.assign(entries, 0.0f);
    RegisterSignal<int>("CopySignal", &mCopySignal);
    RegisterSignal<int>("PasteSignal", &mPasteSignal);
    RegisterSignal<>("CopySignalVoid", &mCopySignalVoid);
    RegisterSignal<>("PasteSignalVoid", &mPasteSignalVoid);
    RegisterSlot<>("Copy", std::function<void()>([this] { CopySelected(mSettings.reset); }));
    RegisterSlot<>("CopyAsReset", std::function<void()>([this] { CopySelected(true); }));
    RegisterSlot<>("Paste", std::function<void()>([this] { Paste(); }));
    RegisterSlot<>(
        "PasteFirst",
        std::function<void()>(
            [this]
            {
                IUndoSystem* undo =
                    mSettings.presetManager != nullptr ? mSettings.presetManager->GetUndoSystem() : nullptr;
                if (undo != nullptr)
                {
                    std::string name =
                        mSettings.transactionName.empty() ? GetListenerName() : mSettings.transactionName;
                    if (const auto at = name.find('@'); at != std::string::npos)
                        name.replace(at, 1,
                                     std::to_string(DestinationIndex() + (mSettings.notEmpty ? 1 : 0)));
                    undo->BeginTransaction(name, true);
                }
                Paste();
            }));
    RegisterSlot<>("PasteLast", std::function<void()>(
                                    [this]
                                    {
                                        Paste();
                                        if (IUndoSystem* undo = mSettings.presetManager != nullptr
                                                                    ? mSettings.presetManager->GetUndoSystem()
                                                                    : nullptr)
                                            undo->EndTransaction(true);
                                    }));
    RegisterSlot<int>("CopyAtIndex", std::function<void(int)>(
                                         [this](int block)
                                         {
                                             mCopiedCount = 0;
                                             CopyAtIndex(block, mSettings.reset, true);
                                         }));
    RegisterSlot<int>("CopyAtIndexAsReset", std::function<void(int)>(
                                                [this](int block)
                                                {
                                                    mCopiedCount = 0;
                                                    CopyAtIndex(block, true, true);
                                                }));
    RegisterSlot<int>("PasteAtIndex",
                      std::function<void(int)>([this](int block) { PasteAtIndex(block, true); }));
}

std::unique_ptr<ParamCopier> ParamCopier::Create(const Node& element, const std::string& title,
                                                 DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, "param");
    std::vector<int> given = binding.ListOrMainId();
    Settings settings;
    settings.selectorCount = IntAttribute(element, "selectors_count");
    const int jump = IntAttribute(element, "jump");
    const int n = settings.selectorCount;
    if (n < 0 || static_cast<int>(given.size()) != n + kExtraParams)
        QUENMAR_THROW("[ParamCopier] invalid number of parameters :" + std::to_string(given.size()));
    settings.isData = IntAttribute(element, "is_data") == 1;
    settings.reset = IntAttribute(element, "reset") == 1;
    settings.pasteInSelected = IntAttribute(element, "paste-in-selected") == 1;
    settings.notEmpty = IntAttribute(element, "not-empty") == 1;
    if (const auto* name = element.first_attribute("transaction_name"))
        settings.transactionName.assign(name->value(), name->value_size());
    settings.presetManager = registry.GetPresetManager();
    const int first = given[static_cast<std::size_t>(n)];
    settings.blockSize = given[static_cast<std::size_t>(n) + 1] - first + 1;
    if (settings.blockSize < 1)
        QUENMAR_THROW("[ParamCopier] " + title + ": the last parameter of a block comes before its first");
    std::vector<int> ids(given.begin(), given.begin() + n);
    for (int block = 0; block < n; ++block)
        for (int offset = 0; offset < settings.blockSize; ++offset)
            ids.push_back(first + block * (settings.blockSize + jump) + offset);
    ids.push_back(given.back());
    return std::make_unique<ParamCopier>(title, registry.GetParamControllerGenerator(), ids,
                                         std::move(settings));
}

DeclarativeUI::IParameterController& ParamCopier::ParamAt(int block, int offset) const
{
    return GetParameterController(
        mIds[static_cast<std::size_t>(mSettings.selectorCount + block * mSettings.blockSize + offset)]);
}

float ParamCopier::SelectorValue(int block) const
{
    return GetParameterController(mIds[static_cast<std::size_t>(block)]).GetValue();
}

int ParamCopier::DestinationIndex() const
{
    return GetParameterController(mIds.back()).GetDiscreteIndex();
}

bool ParamCopier::CopyAtIndex(int block, bool asReset, bool finalSignal)
{
    if (block < 0 || block >= mSettings.selectorCount)
        return false;
    for (int offset = 0; offset < mSettings.blockSize; ++offset)
    {
        DeclarativeUI::IParameterController& param = ParamAt(block, offset);
        const auto slot = static_cast<std::size_t>(mCopiedCount);
        if (mSettings.isData)
        {
            if (!param.IsData())
                return false;
            const auto [bytes, length] = param.GetDataValue();
            if (length > kMaxDataBytes)
            {
                QUENMAR_LOG_LOCATED(kParametersCategory, LogLevel::Error,
                                    "[Param Copier] : param data is bigger than max allowed : ", length);
                return false;
            }
            if (slot >= mDataBuffer.size())
                return false;
            mDataBuffer[slot].assign(bytes, bytes + length);
        }
        else
        {
            if (param.IsData() || slot >= mValueBuffer.size())
                return false;
            mValueBuffer[slot] = asReset && param.IsResettable() ? param.GetDefaultValue() : param.GetValue();
        }
        ++mCopiedCount;
    }
    mCopySignal(block);
    if (finalSignal)
        mCopySignalVoid();
    return true;
}

void ParamCopier::CopySelected(bool asReset)
{
    mCopiedCount = 0;
    for (int block = 0; block < mSettings.selectorCount; ++block)
        if (SelectorValue(block) == 1.0f)
            CopyAtIndex(block, asReset, false);
    mCopySignalVoid();
}

void ParamCopier::PasteAtIndex(int destination, bool finalSignal)
{
    const int copied = mSettings.blockSize > 0 ? mCopiedCount / mSettings.blockSize : 0;
    for (int block = 0; block < mSettings.selectorCount; ++block)
    {
        int source = 0;
        if (mSettings.pasteInSelected)
        {
            if (SelectorValue(block) == 0.0f)
                continue;
        }
        else
        {
            if (block < destination)
                continue;
            if (block >= destination + copied)
                break;
            source = block - destination;
        }
        for (int offset = 0; offset < mSettings.blockSize; ++offset)
        {
            const auto entry = static_cast<std::size_t>(source * mSettings.blockSize + offset);
            DeclarativeUI::IParameterController& param = ParamAt(block, offset);
            if (mSettings.isData)
                param.SetDataValue(mDataBuffer[entry], true);
            else
                param.SetValue(mValueBuffer[entry], true);
        }
        mPasteSignal(block);
    }
    if (finalSignal)
        mPasteSignalVoid();
}

void ParamCopier::Paste()
{
    if (mCopiedCount < mSettings.blockSize || mSettings.blockSize < 1)
        return;
    PasteAtIndex(DestinationIndex() - (mSettings.notEmpty ? 0 : 1), false);
    mPasteSignalVoid();
}

} // namespace Quenmar::JuceQuenmarLib
