// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A run-time error as the programs report it: number, source, description and help context.
// Thrown by working code and caught where the reporting procedure's handler sits.
class VbError : public std::runtime_error {
public:
    // `systemError`: the errno value of the failed system call behind it, if one was.
    VbError(int number, std::string source, std::string description, int helpContext = 0,
            int systemError = 0);

    // An error with the standard description of `number` ("File not found" for 53, ...).
    static VbError standard(int number, std::string source = {});
    // The error that matches a failed system call's errno value.
    static VbError fromErrno(int errnoValue, std::string source = {});
    // The error for a file that could not be used, its description naming the file: the errno
    // value's error, or "Path/File access error" for a path that is no regular file (`notRegular`
    // says what it is).
    static VbError forFile(const std::string& path, int errnoValue, const std::string& notRegular = {},
                           std::string source = {});

    int number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }
    int helpContext() const { return helpContext_; }
    // Why it happened in the words a message ends with: the system's own for a failed system
    // call ("No space left on device"), the description otherwise.
    std::string reason() const;

private:
    static VbError ofErrno(int errnoValue, std::string source);

    int number_;
    std::string source_;
    std::string description_;
    int helpContext_;
    // The errno value of the failed system call behind the error, or 0 when there was none: a
    // refused name, a value of the wrong kind.
    int systemError_ = 0;
};

// The system's own words for the errno value of a failed call ("Permission denied", "No space
// left on device"), for a message about a file to end with; a plain phrase when the call left
// no value to go by.
std::string systemReason(int errnoValue);

// The standard description of a run-time error number; "Application-defined or object-defined error"
// for numbers without one.
std::string standardErrorDescription(int number);

namespace vberr {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int InvalidPicture = 481;
} // namespace vberr

} // namespace platform
