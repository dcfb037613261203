#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include "platform/foundation/error.h"

namespace foundation {

// File failures carry the platform's file error domain and codes, so that a
// caller can tell "no such file" or "already exists" from other failures; the
// path is in the user info under kFilePathErrorKey.
inline constexpr const char* kFileErrorDomain = "NSCocoaErrorDomain";
inline constexpr const char* kFilePathErrorKey = "NSFilePath";

enum FileErrorCode : std::int64_t {
    kFileNoSuchFileError = 4,
    kFileReadUnknownError = 256,
    kFileReadNoPermissionError = 257,
    kFileReadCorruptFileError = 259,
    kFileReadNoSuchFileError = 260,
    kFileWriteUnknownError = 512,
    kFileWriteNoPermissionError = 513,
    kFileWriteFileExistsError = 516,
    kFileWriteOutOfSpaceError = 640,
};

enum class FileAccess { Read, Write };

// The error of a failed file operation on path, from the system's error code.
Error fileError(std::error_code cause, FileAccess access, const std::string& path);
Error fileError(int errnoValue, FileAccess access, const std::string& path);

// Stores the error when the caller asked for it; returns false for chaining.
inline bool fail(Error* out, Error error)
{
    if (out) *out = std::move(error);
    return false;
}

}  // namespace foundation
