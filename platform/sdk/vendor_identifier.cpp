/*
 * Reads the vendor identifier from its file, or makes and stores one when the file is missing or
 * holds anything isUUIDText rejects. The text newUUIDText writes has to satisfy isUUIDText, or
 * each call would give a new identifier.
 */
#include "platform/sdk/vendor_identifier.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <random>

#include "platform/foundation/atomic_write.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/standard_directories.h"

namespace sdk {

namespace {

std::string newUUIDText()
{
    std::random_device source;
    std::array<unsigned char, 16> bytes{};
    for (auto& b : bytes) b = static_cast<unsigned char>(source() & 0xff);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // the RFC 4122 variant
    // 32 hex digits, 4 dashes and the terminating null.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

}  // namespace

bool isUUIDText(const std::string& text)
{
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The groups have 8, 4, 4, 4 and 12 digits, which puts dashes at these indexes.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        // Lower-case hex digits are refused, as is a trailing newline by the length test above.
        if (dash ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

std::string identifierForVendor()
{
    static std::mutex mutex;
    // Held from the read to the write, so two threads on a first call cannot make different
    // identifiers.
    std::lock_guard lock(mutex);
    const std::string directory = foundation::standardDirectoryPath(foundation::StandardDirectory::ApplicationSupport);
    const std::string file = directory + "/identifier-for-vendor";
    if (auto stored = foundation::readFile(file); stored && isUUIDText(*stored)) return *stored;
    const std::string identifier = newUUIDText();
    foundation::createDirectory(directory);
    foundation::writeFileAtomically(file, identifier, nullptr, 0600);
    return identifier;
}

}  // namespace sdk
