#include "SoundStore/PackSignature.h"

#include <openssl/evp.h>

#include <memory>

namespace Quenmar::JuceQuenmarLib
{

const PackSigningKey& PackSignature::MakerKey()
{
    static const PackSigningKey key{0xd5, 0x30, 0xb2, 0xce, 0xb6, 0xac, 0x63, 0xc6, 0xde, 0x79, 0xc5,
                                    0x04, 0x4b, 0xfd, 0x96, 0x0b, 0x7c, 0xa4, 0x09, 0x69, 0x36, 0x11,
                                    0x13, 0x11, 0xf3, 0xa1, 0x92, 0x41, 0x44, 0x22, 0xd0, 0xbb};
    return key;
}

bool PackSignature::Verify(const std::string& message, const std::string& signature,
                           const PackSigningKey& key)
{
    if (signature.size() != kSize)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (publicKey == nullptr || context == nullptr ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

} // namespace Quenmar::JuceQuenmarLib
