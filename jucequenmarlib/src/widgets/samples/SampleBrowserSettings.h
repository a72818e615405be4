#pragma once

#include <filesystem>
#include <string>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// What both sample browsers (the pop-up and the panel) read from their node
/// and from the samples manager: the samples folder, the default bank and
/// sample, the default user bank and the bank sub-folder, and the Factory and
/// User category names they make. The browsers differ in what follows.
struct SampleBrowserSettings
{
    static constexpr const char* kFactory = "Factory";
    static constexpr const char* kUser = "User";

    std::string mRootFolder;
    std::string mDefaultBank;
    std::string mDefaultSample;
    std::string mDefaultUserBank;
    std::string mBankSubfolder;
    /// The pop-up only: one more parameter per slot says a user sample is loaded.
    bool mAdditionalParameters = false;
    bool mSoundDesignMode = false;

    /// The attributes every sample browser node has; the browser adds its own.
    static SampleBrowserSettings Read(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);
    /// Throws (naming `owner`) without a samples folder, or with a bank
    /// sub-folder that would lead outside it.
    void Check(const char* owner) const;

    std::filesystem::path RootPath() const;
    /// What follows "Factory" or "User" in a category name.
    std::string Suffix() const;
    std::string FactoryCategory() const;
    std::string UserCategory() const;
};

/// What a sample browser posts to itself after a removal on disk, so that
/// the lists are rebuilt once the confirmation that caused it has returned.
class SampleBrowserMessage : public juce::Message
{
public:
    enum Kind
    {
        kBankRemoved = 0,
        kSampleRemoved = 1,
    };
    explicit SampleBrowserMessage(Kind kind) : mKind(kind) {}
    Kind GetKind() const { return mKind; }

private:
    Kind mKind;
};

} // namespace Quenmar::JuceQuenmarLib
