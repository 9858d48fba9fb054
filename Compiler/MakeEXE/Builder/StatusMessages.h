// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace builder {

// The pictures the status bar shows beside its message line (Image1 to Image6).
enum class StatusIcon {
    None = 0,
    Failed = 1,
    Checking = 2,
    NewBuddy = 3,
    Saved = 4,
    Loaded = 5,
    Progress = 6
};

namespace msg {
inline const std::string NewBuddyMade = "New buddy made";
inline const std::string FileSaved = "File save successfully";
inline const std::string FileLoaded = "File loaded successfully";
inline const std::string CheckingImages = "Checking images";
inline const std::string FailedTest = "Failed image test: ";
inline const std::string FailedSoundTest = "Failed sound test: ";
inline const std::string FailedBothTests = "Failed image and sound test: ";
inline const std::string Done = "Done";
inline const std::string ExeCreated = "EXE created!";
inline const std::string NoSilence = "The silent sound for the empty slots could not be made";
inline const std::string NoHeader = "The module header is missing from this program";

inline std::string progress(int done, int count) {
    return std::to_string(done) + " / " + std::to_string(count) + " files done";
}
inline std::string cannotRead(const std::string& path) {
    return "Failed to read file: " + path;
}
// `reason` says why, in the system's words where the system said it (platform::systemReason).
inline std::string cannotWrite(const std::string& path, const std::string& reason) {
    return "Failed to write file: " + path + ": " + reason;
}
inline std::string notRegular(const std::string& path) {
    return "Refused target: " + path + " is not a regular file";
}
inline std::string ownFile(const std::string& path, const std::string& whose) {
    return "Refused target: " + path + " is one of the project's own files (" + whose + ")";
}
inline std::string filledSlots(int count) {
    return "Filled " + std::to_string(count) + (count == 1 ? " empty slot" : " empty slots") +
           " from the other pictures and with silence";
}
// The heading of a failed check: what failed it, the pictures, the sounds or both.
inline const std::string& failedTestHeading(bool pictures, bool sounds) {
    return pictures && sounds ? FailedBothTests : sounds ? FailedSoundTest : FailedTest;
}
// The first problem of a failed check, headed by its kind (a sound slot's or a picture's), and
// how many more there are.
inline std::string failedTest(const std::string& first, bool sound, int more) {
    std::string text = failedTestHeading(!sound, sound) + first;
    if (more > 0)
        text += " (and " + std::to_string(more) + (more == 1 ? " more problem)" : " more problems)");
    return text;
}
} // namespace msg

// Where a command reports to: the status bar's message line, or standard error in batch mode.
using StatusSink = std::function<void(const std::string& text, StatusIcon icon)>;

} // namespace builder
