#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include "Samples/SamplesManager.h"

#include <cstdint>
#include <memory>

namespace Quenmar::WrapperLib
{

class IMidiServices;
class IParamManager;

/// A processor slot's samples manager as one of the slot's actions: it hears
/// the slot's sample and processor path parameters and hands them to the
/// manager, and serves the manager's parameter reads and writes from the
/// instance's parameters; the services tell whether there is a preset
/// manager (and a browser). Message thread only.
class SlotSamplesManager : public IParamAction, public JuceQuenmarLib::ISamplesParamHost
{
public:
    /// Reads a "samplesmanager" element of the slot's actions file; throws
    /// CException (or std::runtime_error) as the manager does.
    static std::unique_ptr<SlotSamplesManager> Create(const ActionNode& node, ActionRegistry& registry,
                                                      std::uint32_t slot, IParamManager& params,
                                                      const IMidiServices& services, bool pending);

    /// A manager for the sample views and memories of a slot's GUI when the
    /// slot's actions declare none: no sample parameters, the instrument's
    /// samples folder when it exists, else the user's own (made here), which
    /// is also the user root. Throws as the manager does.
    static std::unique_ptr<SlotSamplesManager> CreateForViews(std::uint32_t slot, IParamManager& params,
                                                              const IMidiServices& services);

    SlotSamplesManager(IParamManager& params, const IMidiServices& services);

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;
    JuceQuenmarLib::SamplesManager* GetManager() const { return mManager.get(); }

    std::string GetParamBytes(std::int32_t paramId) const override;
    void SetParamBytes(std::int32_t origin, std::int32_t paramId, const std::string& bytes) override;
    std::string GetParamName(std::int32_t paramId) const override;
    std::int32_t NewChangeSource() override;
    bool HasPresetManager() const override;
    bool HasPresetBrowserController() const override;

private:
    IParamManager& mParams;
    const IMidiServices& mServices;
    std::unique_ptr<JuceQuenmarLib::SamplesManager> mManager;
};

} // namespace Quenmar::WrapperLib
