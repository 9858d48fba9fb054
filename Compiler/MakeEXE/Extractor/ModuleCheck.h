// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GifPicture.h"
#include "ModuleReader.h"

#include <optional>
#include <string>
#include <string_view>

namespace extractor {

// Whether a slot holds a picture: its file unpacks to a GIF.
bool isPictureSlot(const Slot& slot);

// Checks one slot's file as a buddy will use it: a picture must decode whole, every frame to the
// last byte, within a buddy's bounds (decodedGifSize()). Returns the picture's size, nothing for
// any other slot. Raises ModuleError naming the record, its slot and the file it unpacks to, at
// `offset`, the record's.
std::optional<PictureSize> checkSlotFile(const Slot& slot, std::string_view file, std::uint64_t offset);

// Reads the module at `path` one record at a time and checks every slot's file as above, as the
// Extractor does while it unpacks; writes nothing. Returns false, having read only its first 24
// bytes, for a file that is no buddy module (a program, which is run rather than unpacked).
// Raises std::runtime_error (ModuleError for a damaged module) that names the fault.
bool checkModuleFile(const std::string& path);

} // namespace extractor
