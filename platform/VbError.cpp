// SPDX-License-Identifier: GPL-3.0-or-later
#include "VbError.h"

#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

// The base is built before the members, so runtime_error gets its copy of `description` before
// description_ takes it by move.
VbError::VbError(int number, std::string source, std::string description, int helpContext, int systemError)
    : std::runtime_error(description), number_(number), source_(std::move(source)),
      description_(std::move(description)), helpContext_(helpContext), systemError_(systemError) {}

VbError VbError::standard(int number, std::string source) {
    return VbError(number, std::move(source), standardErrorDescription(number));
}

VbError VbError::fromErrno(int errnoValue, std::string source) {
    // ofErrno chooses the number and description; setting systemError_ afterwards makes reason()
    // give the system's words.
    VbError error = ofErrno(errnoValue, std::move(source));
    error.systemError_ = errnoValue;
    return error;
}

VbError VbError::ofErrno(int errnoValue, std::string source) {
    switch (errnoValue) {
    case ENOENT: return standard(vberr::FileNotFound, std::move(source));
    case EACCES:
    case EPERM:
    case EROFS: return standard(vberr::PermissionDenied, std::move(source));
    case ENOSPC:
    case EDQUOT: return standard(vberr::DiskFull, std::move(source));
    case ENOTDIR: return standard(vberr::PathNotFound, std::move(source));
    case EISDIR:
    // A folder and a link loop both become "Path/File access error".
    case ELOOP: return standard(vberr::PathFileAccess, std::move(source));
    case ENAMETOOLONG: return standard(vberr::BadFileName, std::move(source));
    // Any errno value not listed becomes "Device I/O error", with the system's words as its
    // description.
    default: return VbError(57, std::move(source), std::strerror(errnoValue));
    }
}

VbError VbError::forFile(const std::string& path, int errnoValue, const std::string& notRegular,
                         std::string source) {
    // For a path that is no regular file, systemError_ stays 0, so reason() returns the whole
    // description, for example "Path/File access error: '/x' is a FIFO, not a regular file".
    if (!notRegular.empty())
        return VbError(vberr::PathFileAccess, std::move(source),
                       standardErrorDescription(vberr::PathFileAccess) + ": " +
                           fileFailure(path, errnoValue, notRegular));
    const VbError plain = fromErrno(errnoValue, std::move(source));
    // For example, ENOENT on "/a" gives 53 with "File not found: '/a'", and errno stays ENOENT, so
    // reason() gives the system's words.
    return VbError(plain.number(), plain.source(), plain.description() + ": '" + path + "'", 0, errnoValue);
}

std::string VbError::reason() const {
    return systemError_ ? systemReason(systemError_) : description_;
}

std::string systemReason(int errnoValue) {
    // Zero means no failed call, so a fixed phrase takes the place of strerror's text.
    return errnoValue ? std::strerror(errnoValue) : "the system gave no reason";
}

std::string standardErrorDescription(int number) {
    switch (number) {
    case 3: return "Return without GoSub";
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 28: return "Out of stack space";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 70: return "Permission denied";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 91: return "Object variable or With block variable not set";
    case 94: return "Invalid use of Null";
    case 380: return "Invalid property value";
    case 481: return "Invalid picture";
    // Numbers outside this table get the generic description.
    default: return "Application-defined or object-defined error";
    }
}

} // namespace platform
