#pragma once

#include <array>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// An Ed25519 public key, its 32 raw bytes.
using PackSigningKey = std::array<unsigned char, 32>;

/// The detached signature the installer service delivers beside a pack's
/// manifest: the 64 raw bytes of an Ed25519 signature over the manifest
/// file's exact bytes, made with the maker's pack-signing key.
struct PackSignature
{
    static constexpr const char* kFileName = "manifest.json.sig";
    static constexpr std::size_t kSize = 64;

    /// The maker's pack-signing public key, the only one the plug-in trusts.
    static const PackSigningKey& MakerKey();

    /// True only when `signature` is a valid signature of `message` under `key`.
    static bool Verify(const std::string& message, const std::string& signature, const PackSigningKey& key);
};

} // namespace Quenmar::JuceQuenmarLib
