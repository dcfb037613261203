/*
 * Hashes bytes with OpenSSL's one-shot digest call and spells the result in hexadecimal, throwing
 * if the digest fails.
 */
#include "platform/foundation/md5.h"

#include <stdexcept>

#include <openssl/evp.h>

namespace foundation {

std::string md5Hex(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    static const char* hex = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3f becomes "3", then "f".
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

}  // namespace foundation
