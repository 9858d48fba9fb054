// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlotTree.h"
#include "clsEXE.h"

#include "Description.h"

#include <optional>
#include <string>
#include <vector>

namespace builder {

// The description Builder writes beside a module ("NAME.ini" beside "NAME.exe"), in the units
// the runtime reads: [Picture] Width and Height in twips, [Time] Top and Left in pixels of the
// clock picture, [Dock] Height in twips, [Misc] ShutDownTime in milliseconds.

// The clock label's size, in pixels, as the running buddy draws it.
inline constexpr int ClockLabelWidth = extractor::ClockLabelWidthPx;
inline constexpr int ClockLabelHeight = extractor::ClockLabelHeightPx;
// The widest wait after the close sound the runtime takes.
inline constexpr int LongestShutDownMs = int(extractor::MaxShutDownMs);

// Where the label stands on a clock picture of `width` x `height` pixels: the maker's place,
// kept on the picture, or the middle of it when none was chosen.
LabelPlace labelPlaceOn(const DescriptionChoices& choices, int width, int height);

// The description of the module compiled from `tree` (a tree whose filled slots have their
// files): what the Extractor would derive from its pictures and close sound, with the maker's
// choices put in. Raises std::runtime_error naming the file when the rest frame or the clock
// picture cannot be read or does not decode.
std::vector<extractor::DescriptionValue> describeModule(const SlotTree& tree);

// The file the description of `module` goes to, or nothing for a module named "Settings.exe":
// "Settings.ini" beside it is the unpacked buddy's own, which the Extractor never reads as one.
std::optional<std::string> descriptionFileOf(const std::string& module);

// Writes `values` as the description file `path`, replacing it whole once complete. 0, or the
// errno value of why it could not be written; the file there then stays as it was.
int writeDescription(const std::string& path, const std::vector<extractor::DescriptionValue>& values);

// Writes the description of `module`, just compiled from `tree`, beside it (nothing for a module
// named "Settings.exe"). `inputs` are the compile's own files, which it is never written over.
// What went wrong, naming the file, or nothing when it is written.
std::optional<std::string> describeBeside(const std::string& module, const SlotTree& tree,
                                          const std::vector<std::string>& inputs);

// The project file's section of the choices: [Description] with LabelLeft, LabelTop, DockHeight,
// ShutDownTime, Words and FlyIn. An empty or unreadable value is the default.
void saveChoices(clsEXE& exe, const DescriptionChoices& choices);
DescriptionChoices openChoices(clsEXE& exe);
// Whether the file `exe` is set to already holds the section, so that a save clears it.
bool hasChoices(clsEXE& exe);

} // namespace builder
