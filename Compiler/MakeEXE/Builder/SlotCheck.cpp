// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotCheck.h"

#include "FileExists.h"

#include "GifPicture.h"
#include "ModuleReader.h"

#include "platform/RegularFile.h"
#include "platform/SoundCheck.h"

#include <QSize>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace builder {

namespace {

const std::string Separator = " \u203a "; // " › "

std::string sizeText(const QSize& s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// The sets of frames the buddy window shows in turn: blink and breathe, standing and sitting,
// the walk both ways, and the fly-in, clock and sleep pictures. The garden's flowers stand
// apart and may have any size.
bool showsInBuddyWindow(const SlotTree& tree, int index) {
    // A root node has parent 0 and belongs to no set.
    const int parent = tree.node(index).parent;
    if (!parent)
        return false;
    // The set is decided by the parent's key: Misc holds the fly-in, clock and sleep pictures.
    static const char* const Sets[] = {"STBlink", "STBreathe", "SIBlink", "SIBreathe",
                                       "Left",    "Right",     "Misc"};
    return std::any_of(std::begin(Sets), std::end(Sets),
                       [&](const char* key) { return tree.node(parent).key == key; });
}

// The size of a picture that decodes whole, every frame to the last byte, by the very check the
// Extractor and Change Buddy make (decodedGifSize); or nothing, with what is wrong in `why`.
std::optional<QSize> decodedSize(const std::string& path, std::string& why) {
    const platform::RegularFile file(path, O_RDONLY | O_CLOEXEC);
    if (!file.isOpen()) {
        why = "cannot be read: " + file.failure();
        return std::nullopt;
    }
    std::string bytes;
    // A positive result is a system error number; a negative one means the file went past the
    // limit while being read, though fileFault checked its size just before.
    if (const int error = platform::readToEnd(file.fd(), bytes, extractor::LargestSlotFileBytes); error > 0) {
        why = "cannot be read: " + platform::fileFailure(path, error);
        return std::nullopt;
    } else if (error < 0) {
        why = "has grown past " + std::to_string(extractor::LargestSlotFileBytes) + " bytes";
        return std::nullopt;
    }
    // decodedGifSize reports a broken picture by throwing; its message becomes the problem's text.
    try {
        const extractor::PictureSize size = extractor::decodedGifSize(bytes);
        return QSize(size.width, size.height);
    } catch (const std::runtime_error& e) {
        why = e.what();
        return std::nullopt;
    }
}

} // namespace

// Without a file the line is "place: what", as in "… › 3: has no file"; otherwise the file comes
// between them.
std::string SlotProblem::line() const {
    return place + ": " + (file.empty() ? what : file + " " + what);
}

// Climbs parent by parent, putting each text in front: frame "3" under Blink under Standing under
// Images gives "Images › Standing › Blink › 3".
std::string placeOf(const SlotTree& tree, int index) {
    std::string place = tree.node(index).text;
    for (int p = tree.node(index).parent; p; p = tree.node(p).parent)
        place = tree.node(p).text + Separator + place;
    return place;
}

std::string fileFault(const SlotTree& tree, int index) {
    const std::string& tag = tree.node(index).tag;
    // An empty tag is a fault only for a leaf; a category needs no file.
    if (tag.empty())
        return tree.hasChildren(index) ? std::string() : "has no file";
    struct stat st {};
    // When stat fails, `st` stays zeroed, so the size test passes and FileExists then decides.
    if (::stat(tag.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return "is not a regular file";
    // Every slot's file is a record of the module, which no buddy reads beyond this size.
    if (std::uint64_t(st.st_size) > extractor::LargestSlotFileBytes)
        return "is " + std::to_string(st.st_size) + " bytes, more than the " +
               std::to_string(extractor::LargestSlotFileBytes) + " bytes a file of a buddy can have";
    if (!FileExists(tag))
        return "is missing, moved or deleted";
    return {};
}

std::vector<SlotProblem> checkSlots(const SlotTree& tree) {
    std::vector<SlotProblem> problems;
    auto report = [&](int i, std::string what, bool warning = false) {
        // A problem is a sound one when the slot's root is the node keyed "Sounds".
        const bool sound = tree.node(tree.rootOf(i)).key == "Sounds";
        problems.push_back({i, placeOf(tree, i), tree.node(i).tag, std::move(what), warning, sound});
    };

    // The first child of STBlink is its frame "0"; with no STBlink node this is 0 and no size
    // warning is made.
    const int restFrame = tree.find("STBlink") ? tree.node(tree.find("STBlink")).children.front() : 0;
    std::optional<QSize> restSize;
    std::vector<std::pair<int, QSize>> frames;
    // Built only when the first sound file is reached, so a project without sounds never makes
    // one.
    std::optional<platform::SoundCheck> sounds;

    // Each slot gets at most one error here: every report in the loop is followed by continue or
    // ends the slot's turn.
    for (int i = 1; i <= tree.count(); ++i) {
        const std::string& tag = tree.node(i).tag;
        if (std::string fault = fileFault(tree, i); !fault.empty()) {
            report(i, std::move(fault));
            continue;
        }
        // A leaf without a file was already reported by fileFault, so only categories reach this
        // test with an empty tag.
        if (tag.empty() || tree.hasChildren(i))
            continue; // a category's file is carried along as it is, never unpacked
        const std::string rootKey = tree.node(tree.rootOf(i)).key;
        std::string why;
        if (rootKey == "Images") {
            const auto size = decodedSize(tag, why);
            if (!size) {
                report(i, std::move(why));
                continue;
            }
            // Only frames that decode are kept for the size check; the rest frame is the measure,
            // not compared to itself.
            if (i == restFrame)
                restSize = size;
            else if (showsInBuddyWindow(tree, i))
                frames.emplace_back(i, *size);
        } else if (rootKey == "Sounds") {
            if (!sounds)
                sounds.emplace();
            if (!sounds->decodes(tag, &why))
                report(i, "is not a sound that plays (WAV or MP3 expected: " + why + ")");
        }
    }

    // Sizes are compared after the loop because the Breathe frames come before the rest frame in
    // index order. A missing or broken rest frame leaves restSize unset, and then no frame is
    // warned about.
    if (restSize)
        for (const auto& [i, size] : frames)
            if (size != *restSize)
                report(i,
                       "is " + sizeText(size) + ", the standing rest frame is " + sizeText(*restSize) +
                           ": the buddy will jump on screen",
                       true);
    // The warnings were appended last; a stable sort moves them into index order while keeping the
    // order of problems for one slot.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const SlotProblem& a, const SlotProblem& b) { return a.slot < b.slot; });
    return problems;
}

// Warnings do not count; every other problem stops a compile.
int errorCount(const std::vector<SlotProblem>& problems) {
    return int(
        std::count_if(problems.begin(), problems.end(), [](const SlotProblem& p) { return !p.warning; }));
}

} // namespace builder
