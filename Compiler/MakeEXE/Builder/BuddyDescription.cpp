// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuddyDescription.h"

#include "Extractor.h"
#include "GifPicture.h"
#include "ModuleCompiler.h"
#include "ModuleReader.h"
#include "SlotTable.h"
#include "TempModule.h"

#include "platform/FileDescriptor.h"
#include "platform/RegularFile.h"
#include "platform/VbError.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>

namespace builder {

namespace {

// The project file's section that saveChoices writes the maker's choices to and that openChoices
// and hasChoices read them back from.
const std::string Section = "Description";

// Reads a slot's whole file, or throws std::runtime_error naming the path; readToEnd gives a
// positive errno when the read fails and a negative value when the file is larger than
// LargestSlotFileBytes.
std::string readSlotFile(const std::string& path) {
    const platform::RegularFile file(path, O_RDONLY | O_CLOEXEC);
    if (!file.isOpen())
        throw std::runtime_error("cannot read " + path + ": " + file.failure());
    std::string bytes;
    const int error = platform::readToEnd(file.fd(), bytes, extractor::LargestSlotFileBytes);
    if (error > 0)
        throw std::runtime_error("cannot read " + platform::fileFailure(path, error));
    if (error < 0)
        throw std::runtime_error(path + " is larger than a slot's file may be");
    return bytes;
}

// A whole number of the project file within [low, high], or nothing.
std::optional<int> number(const std::string& text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars must use up the whole text and skips no blanks, so "12x", " 12" and "+5" all give
    // nothing; with [0, 100], "-3" gives nothing as well.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < low || value > high)
        return std::nullopt;
    return value;
}

// One key of the Description section, read through clsEXE and turned into text.
std::string text(clsEXE& exe, const char* key) {
    return tansy::toText(exe.GetValue(Section, key));
}

// A value stays on its line of the file.
std::string oneLine(std::string value) {
    // Changes CR and LF to spaces so a value cannot start a new line, key or section in the
    // key=value file; for example "a\r\nb" becomes "a  b".
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return value;
}

} // namespace

LabelPlace labelPlaceOn(const DescriptionChoices& choices, int width, int height) {
    // These are the largest left and top that keep the label on the picture; a picture smaller
    // than the label gives 0, which pins the label to that edge.
    const int right = std::max(0, width - ClockLabelWidth), bottom = std::max(0, height - ClockLabelHeight);
    if (!choices.label)
        return {right / 2, bottom / 2}; // as the Extractor centres it: (side - label) / 2, rounded down
    // A chosen place off the picture is pulled onto it; for example, a left of -5 becomes 0.
    return {std::clamp(choices.label->left, 0, right), std::clamp(choices.label->top, 0, bottom)};
}

std::vector<extractor::DescriptionValue> describeModule(const SlotTree& tree) {
    extractor::DescriptionSources sources;
    // Only the rest frame, the clock picture and the close sound are read; every other slot is
    // skipped.
    for (const extractor::Slot& slot : extractor::slotTable()) {
        const bool picture =
            slot.asset == extractor::asset::RestFrame || slot.asset == extractor::asset::ClockPicture;
        if (!picture && slot.asset != extractor::asset::CloseSound)
            continue;
        // The slot's node tag is the path of its file, so every slot used here must already have
        // its file.
        const std::string& path = tree.node(slot.index).tag;
        const std::string bytes = readSlotFile(path);
        std::optional<extractor::PictureSize> size;
        if (picture) {
            try {
                size = extractor::decodedGifSize(bytes);
            } catch (const std::runtime_error& e) {
                // Decoding errors are thrown again with the picture's path, so the message names
                // the file.
                throw std::runtime_error("the picture " + path + " " + e.what());
            }
        }
        sources.take(slot.asset, bytes, size);
    }
    std::vector<extractor::DescriptionValue> values = extractor::deriveDescription(sources);
    const DescriptionChoices& chosen = tree.description;
    // The label is placed by the clock picture's decoded size, which was recorded when the sources
    // were taken above.
    const LabelPlace label = labelPlaceOn(chosen, sources.clock->width, sources.clock->height);
    // Only the named keys are overridden; every other derived value stays. ShutDownTime keeps the
    // derived value unless the maker chose one.
    for (extractor::DescriptionValue& v : values) {
        const std::string name = v.section + "/" + v.key;
        if (name == "Time/Top")
            v.value = std::to_string(label.top);
        else if (name == "Time/Left")
            v.value = std::to_string(label.left);
        else if (name == "Dock/Height")
            v.value = std::to_string(chosen.dockHeightTwips);
        else if (name == "Misc/ShutDownTime" && chosen.shutDownMs)
            v.value = std::to_string(std::clamp(*chosen.shutDownMs, 0, LongestShutDownMs));
        else if (name == "Misc/Words")
            v.value = oneLine(chosen.words);
        else if (name == "Info/FlyIn")
            v.value = chosen.flyIn ? "True" : "False";
    }
    return values;
}

std::optional<std::string> descriptionFileOf(const std::string& module) {
    const std::string path = extractor::descriptionPathOf(module);
    // The unpacked buddy's own description file is never written, so that module gets no path.
    if (std::filesystem::path(path).filename() == extractor::asset::Description)
        return std::nullopt;
    return path;
}

int writeDescription(const std::string& path, const std::vector<extractor::DescriptionValue>& values) {
    // A section header is written each time the section changes from the one before, so values are
    // expected to come grouped by section; otherwise a section repeats.
    std::string file = "; The buddy's description, written by Builder with its module.\r\n";
    std::string section;
    for (const extractor::DescriptionValue& v : values) {
        if (v.section != section) {
            section = v.section;
            file += "[" + section + "]\r\n";
        }
        file += v.key + "=" + v.value + "\r\n";
    }
    // Written beside its target and renamed into place, as the module is.
    TempModule part(path);
    if (!part.created())
        return part.error() ? part.error() : EIO;
    platform::FileDescriptor out(::open(part.path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    // The checks short-circuit in order: open, write, close (where a late write error can show)
    // and commit, which renames the part over the target.
    if (out.get() < 0 || !platform::writeAll(out.get(), file) || !out.close() || !part.commit()) {
        // errno is taken before discard, which may change it.
        const int error = errno ? errno : EIO;
        part.discard();
        return part.error() ? part.error() : error;
    }
    return 0;
}

std::optional<std::string> describeBeside(const std::string& module, const SlotTree& tree,
                                          const std::vector<std::string>& inputs) {
    const std::optional<std::string> path = descriptionFileOf(module);
    if (!path)
        return std::nullopt;
    // The description is never written over one of the compile's own input files; that refusal is
    // returned as the message.
    if (const auto refusal = ModuleCompiler::refuseTarget(*path, inputs, &tree))
        return refusal;
    std::vector<extractor::DescriptionValue> values;
    try {
        values = describeModule(tree);
    } catch (const std::runtime_error& e) {
        return "The description cannot be made: " + std::string(e.what());
    }
    if (const int error = writeDescription(*path, values))
        return msg::cannotWrite(*path, platform::systemReason(error));
    return std::nullopt;
}

void saveChoices(clsEXE& exe, const DescriptionChoices& choices) {
    // The pointer-to-member picks left or top; with no label both keys are written empty, which
    // openChoices reads back as no chosen place.
    const auto place = [&](int LabelPlace::*side) {
        return choices.label ? std::to_string((*choices.label).*side) : std::string();
    };
    exe.WriteValue(Section, "LabelLeft", place(&LabelPlace::left));
    exe.WriteValue(Section, "LabelTop", place(&LabelPlace::top));
    exe.WriteValue(Section, "DockHeight", std::to_string(choices.dockHeightTwips));
    // An unchosen wait is written empty, so it reads back as nothing and the derived value is
    // used.
    exe.WriteValue(Section, "ShutDownTime", choices.shutDownMs ? std::to_string(*choices.shutDownMs) : "");
    exe.WriteValue(Section, "Words", oneLine(choices.words));
    exe.WriteValue(Section, "FlyIn", choices.flyIn ? "True" : "False");
}

DescriptionChoices openChoices(clsEXE& exe) {
    DescriptionChoices choices;
    // A place as far off as the largest picture is wide; the bounds of what the runtime takes.
    constexpr int Far = extractor::MaxPicturePx;
    const auto left = number(text(exe, "LabelLeft"), -Far, Far);
    const auto top = number(text(exe, "LabelTop"), -Far, Far);
    // A place counts only when both sides are readable numbers; one alone gives the centred
    // default.
    if (left && top)
        choices.label = LabelPlace{*left, *top};
    // The dock height is held in twips, so its bounds are the pixel bounds times TwipsPerPixel; an
    // unreadable value gives 0.
    choices.dockHeightTwips =
        number(text(exe, "DockHeight"), -Far * extractor::TwipsPerPixel, Far * extractor::TwipsPerPixel)
            .value_or(0);
    choices.shutDownMs = number(text(exe, "ShutDownTime"), 0, LongestShutDownMs);
    choices.words = text(exe, "Words");
    // Anything but exactly "False", an empty value included, means fly-in is on.
    choices.flyIn = text(exe, "FlyIn") != "False";
    return choices;
}

bool hasChoices(clsEXE& exe) {
    // Any key with a value, even one openChoices would reject, counts as the section being there.
    for (const char* key : {"LabelLeft", "LabelTop", "DockHeight", "ShutDownTime", "Words", "FlyIn"})
        if (!text(exe, key).empty())
            return true;
    return false;
}

} // namespace builder
