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
inline const std::string NotDefined = "Failed image test: 1 or more images are not defined";
inline const std::string Missing = "Failed image test: 1 or more images are missing/moved/deleted";
inline const std::string Done = "Done";
inline const std::string ExeCreated = "EXE created!";

inline std::string progress(int done, int count) {
    return std::to_string(done) + " / " + std::to_string(count) + " files done";
}
inline std::string cannotRead(const std::string& path) {
    return "Failed to read file: " + path;
}
inline std::string cannotWrite(const std::string& path) {
    return "Failed to write file: " + path;
}
} // namespace msg

// Where a command reports to: the status bar's message line, or standard error in batch mode.
using StatusSink = std::function<void(const std::string& text, StatusIcon icon)>;

} // namespace builder
