/*
 * Translates system error numbers into the platform's file error codes. Both fileError() forms end
 * in codeFor(), where the kind of access decides between codes: ENOENT becomes 260 for a read and
 * 4 for a write.
 */
#include "platform/foundation/file_error.h"

#include <cerrno>

namespace foundation {

namespace {

std::int64_t codeFor(int errnoValue, FileAccess access)
{
    bool reading = access == FileAccess::Read;
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR: return reading ? kFileReadNoSuchFileError : kFileNoSuchFileError;
    case EACCES:
    case EPERM:
    case EROFS: return reading ? kFileReadNoPermissionError : kFileWriteNoPermissionError;
    case EEXIST:
    // An existing target has a single code, whatever the access.
    case ENOTEMPTY: return kFileWriteFileExistsError;
    case ENOSPC:
    case EDQUOT: return kFileWriteOutOfSpaceError;
    default: return reading ? kFileReadUnknownError : kFileWriteUnknownError;
    }
}

}  // namespace

Error fileError(int errnoValue, FileAccess access, const std::string& path)
{
    std::string message = std::generic_category().message(errnoValue) + ": " + path;
    return Error(kFileErrorDomain, codeFor(errnoValue, access),
                 Dictionary{{kLocalizedDescriptionKey, Value(message)}, {kFilePathErrorKey, Value(path)}});
}

Error fileError(std::error_code cause, FileAccess access, const std::string& path)
{
    // Only values of these two categories are read as errno numbers. Others become EIO, which
    // codeFor() maps to the unknown read or write error.
    int errnoValue = cause.category() == std::generic_category() || cause.category() == std::system_category()
                         ? cause.value()
                         : EIO;
    return fileError(errnoValue, access, path);
}

}  // namespace foundation
