#include "widgets/modulation/SourceEditorWithMatrix.h"

#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "widgets/modulation/ModulationIndex.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const std::vector<std::string> kRoles = {
    "first-amount",           "first-activated",           "first-sidechain",
    "first-sidechain-amount", "first-sidechain-activated", "current-mod-src",
    "current-mod-dest",       "__param_getter__"};
constexpr float kOn = 0.5f;

} // namespace

SourceEditorWithMatrix::SourceEditorWithMatrix(const rapidxml::xml_node<>& node, const std::string& name,
                                               DeclarativeUI::SShared& shared, const std::vector<int>& ids,
                                               const std::vector<std::string>& titles)
    : SourceEditorBase(node, name, shared),
      SmartViewOwner(static_cast<DeclarativeUI::SmartComponent&>(*this)),
      IViewControlledWithParamList({kRoles, titles, ids, shared.GetParamControllerGenerator()}, this),
      mRoutes(ModulationRoutes::Parse(node, shared.GetPredefinedStyleNode(&node), name, shared))
{
    if (RoleId(kFirstAmount) == -1)
        QUENMAR_THROW(name + ": Missing required parameter " + kRoles[kFirstAmount]);
    if (RoleId(kCurrentModDest) != -1 && GetEntry(kCurrentModDest).controller != nullptr)
    {
        const int values = GetParamControllerAtIdx(kCurrentModDest).GetNbValues();
        nbDest = values > 0 ? static_cast<unsigned int>(values - 1) : 0;
    }
    SetParamIdAtIdx(kParamGetter, RoleId(kFirstAmount));
    UpdateViewFromModel(RoleId(kFirstAmount));
}

int SourceEditorWithMatrix::PairId(Role role, int source, int destination) const
{
    if (source < 0 || destination < 0)
        return -1;
    return ModulationIndex::PairParamId(RoleId(role), static_cast<std::size_t>(source),
                                        static_cast<std::size_t>(destination), nbSrc, nbDest,
                                        "SourceEditorWithMatrix");
}

int SourceEditorWithMatrix::AmountId(int source, int destination)
{
    if (mRoutes.IsEmpty())
        return PairId(kFirstAmount, source, destination);
    if (source < 0 || destination < 0)
        return -1;
    const auto input =
        mRoutes.Carrying(static_cast<std::size_t>(source), static_cast<std::size_t>(destination),
                         [this](int id) { return Read(id); });
    return input ? input->amount : -1;
}

float SourceEditorWithMatrix::Read(int paramId)
{
    if (paramId == -1)
        return 0.0f;
    SetParamIdAtIdx(kParamGetter, paramId);
    if (GetEntry(kParamGetter).controller == nullptr)
        return 0.0f;
    return GetParamControllerAtIdx(kParamGetter).GetValue();
}

int SourceEditorWithMatrix::ReadStep(int paramId)
{
    const float value = Read(paramId);
    if (paramId == -1 || GetEntry(kParamGetter).controller == nullptr)
        return 0;
    return ModulationIndex::StepOf(GetParamControllerAtIdx(kParamGetter).GetNbValues(), value);
}

void SourceEditorWithMatrix::Write(int paramId, float value)
{
    if (paramId == -1)
        return;
    SetParamIdAtIdx(kParamGetter, paramId);
    if (GetEntry(kParamGetter).controller == nullptr)
        return;
    DeclarativeUI::IParameterController& controller = GetParamControllerAtIdx(kParamGetter);
    controller.BeginEdit();
    controller.SetValue(value, true);
    controller.EndEdit();
}

std::vector<ModulationAssignment> SourceEditorWithMatrix::GetAssignedSources(int destination)
{
    std::vector<ModulationAssignment> assigned;
    for (std::uint8_t source : srcDisplayed)
    {
        const int amount = AmountId(source, destination);
        if (amount == -1 || Read(amount) == NeutralAmount())
            continue;
        ModulationAssignment record;
        record.source = source;
        record.amountId = amount;
        record.activationId = PairId(kFirstActivated, source, destination);
        record.hasActivation = record.activationId != -1;
        const int step = ReadStep(PairId(kFirstSidechain, source, destination));
        const int sidechainAmount = PairId(kFirstSidechainAmount, source, destination);
        if (step != 0 && sidechainAmount != -1 && Read(sidechainAmount) != kNeutralAmount)
        {
            record.hasSidechain = true;
            record.sidechainSource = static_cast<std::uint8_t>(step - 1);
            record.sidechainAmountId = sidechainAmount;
            record.sidechainActivationId = PairId(kFirstSidechainActivated, source, destination);
            record.hasSidechainActivation = record.sidechainActivationId != -1;
        }
        assigned.push_back(record);
    }
    return assigned;
}

bool SourceEditorWithMatrix::IsActivated(int source, int destination)
{
    const int id = PairId(kFirstActivated, source, destination);
    return id == -1 || Read(id) >= kOn;
}

bool SourceEditorWithMatrix::IsSidechainActivated(int source, int destination)
{
    const int id = PairId(kFirstSidechainActivated, source, destination);
    return id == -1 || Read(id) >= kOn;
}

std::optional<int> SourceEditorWithMatrix::AssignSource(int source, int destination)
{
    if (!mRoutes.IsEmpty())
    {
        if (source < 0 || destination < 0)
            return std::nullopt;
        const auto input =
            mRoutes.ForNewPair(static_cast<std::size_t>(source), static_cast<std::size_t>(destination),
                               [this](int id) { return Read(id); });
        if (!input)
            return std::nullopt;
        Write(input->cable, mRoutes.GetCableValue(static_cast<std::size_t>(source)));
        // A pair already in use keeps its depth.
        if (Read(input->amount) == ModulationRoutes::kNeutralAmount)
            Write(input->amount, kRoutedTentativeAmount);
        return input->amount;
    }
    const int amount = PairId(kFirstAmount, source, destination);
    if (amount == -1)
        return std::nullopt;
    Write(amount, kTentativeAmount);
    return amount;
}

std::optional<int> SourceEditorWithMatrix::AssignSidechain(int source, int destination, int sidechainSource)
{
    const int sidechain = PairId(kFirstSidechain, source, destination);
    if (sidechain == -1)
        return std::nullopt;
    Write(PairId(kFirstSidechainAmount, source, destination), kSidechainAmount);
    Write(sidechain, nbSrc == 0 ? 0.0f : static_cast<float>(sidechainSource + 1) / static_cast<float>(nbSrc));
    Write(PairId(kFirstSidechainActivated, source, destination), 1.0f);
    return sidechain;
}

void SourceEditorWithMatrix::ResetAmount(int amountId)
{
    Write(amountId, NeutralAmount());
}

void SourceEditorWithMatrix::ClearParam(int paramId)
{
    Write(paramId, 0.0f);
}

void SourceEditorWithMatrix::CleanUpSidechain(int source, int destination)
{
    const int sidechain = PairId(kFirstSidechain, source, destination);
    if (sidechain == -1 || !mRoutes.IsEmpty())
        return;
    if (Read(sidechain) != 0.0f && Read(PairId(kFirstSidechainAmount, source, destination)) == kNeutralAmount)
        Write(sidechain, 0.0f);
    if (Read(PairId(kFirstAmount, source, destination)) == kNeutralAmount)
        Write(sidechain, 0.0f);
}

void SourceEditorWithMatrix::UpdateViewFromModel(int paramId)
{
    const int currentSrc = RoleId(kCurrentModSrc);
    const int currentDest = RoleId(kCurrentModDest);
    if (paramId == -1 || currentSrc == -1 || currentDest == -1 ||
        (paramId != currentSrc && paramId != currentDest))
        return;
    if (GetEntry(kCurrentModSrc).controller == nullptr || GetEntry(kCurrentModDest).controller == nullptr)
        return;
    suppressed = GetParamControllerAtIdx(kCurrentModSrc).GetValue() > 0.0f ||
                 GetParamControllerAtIdx(kCurrentModDest).GetValue() > 0.0f;
    if (suppressed)
        Hide();
}

} // namespace Quenmar::JuceQuenmarLib
