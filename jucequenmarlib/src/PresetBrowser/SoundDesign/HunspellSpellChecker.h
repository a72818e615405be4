#pragma once

#include "Preset/Validation/ValidationReport.h"

#include <memory>
#include <string>
#include <vector>

class Hunspell;

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// The spell checker of the sound-designer mode: Hunspell with an affix file,
/// its dictionary and any extra word lists.
///
/// Threads: one user at a time (Hunspell keeps state between calls).
class HunspellSpellChecker : public ISpellChecker
{
public:
    HunspellSpellChecker(const std::string& affixPath, const std::string& dictionaryPath);
    ~HunspellSpellChecker() override;
    HunspellSpellChecker(const HunspellSpellChecker&) = delete;
    HunspellSpellChecker& operator=(const HunspellSpellChecker&) = delete;

    /// Adds a word list in the dictionary format; false when Hunspell refused it.
    bool AddDictionary(const std::string& path);
    bool Spell(const std::string& word) override;
    std::vector<std::string> Suggest(const std::string& word) override;

private:
    std::unique_ptr<Hunspell> mHunspell;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
