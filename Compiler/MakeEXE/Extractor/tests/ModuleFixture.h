#pragma once

#include "Class1.h"
#include "ModuleReader.h"
#include "SlotTable.h"

#include <cstdint>
#include <fstream>
#include <string>

// Small, real-looking files for every slot and modules made from them the way Builder makes them.
namespace fixture {

inline std::string le16(unsigned v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
inline std::string le32(std::uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// A GIF whose header announces width x height; `tag` makes files of equal size differ. It
// decodes, as Builder checks: one pixel drawn from a local two-colour table.
inline std::string gif(unsigned width, unsigned height, const std::string& tag = {}) {
    const std::string pixel = std::string(",\0\0\0\0\x01\0\x01\0\x80", 10) +
                              std::string("\x00\xFF\x00\x00\x00\x00", 6) + // green, black
                              std::string("\x02\x02\x44\x01\x00", 5);       // clear, 0, end
    return "GIF89a" + le16(width) + le16(height) + std::string("\x00\x00\x00", 3) + "!\xFE" +
           char(tag.size()) + tag + std::string(1, '\0') + pixel + ";";
}

// An 8 kHz mono 8-bit PCM WAVE file (8 bytes per ms) of `dataBytes` bytes of sound.
inline std::string wav(std::uint32_t dataBytes, char fill = '\x80') {
    const std::string fmt = le16(1) + le16(1) + le32(8000) + le32(8000) + le16(1) + le16(8);
    return "RIFF" + le32(4 + 8 + std::uint32_t(fmt.size()) + 8 + dataBytes) + "WAVE" + "fmt " +
           le32(std::uint32_t(fmt.size())) + fmt + "data" + le32(dataBytes) + std::string(dataBytes, fill);
}

// The content of slot `index` in the sample buddy: distinct pictures and sounds, a 300 ms close
// sound, a rest frame of 150 x 180 and a clock picture of 120 x 100 pixels; the Fly picture is
// large enough to need the long record framing.
inline std::string sampleFile(int index) {
    const extractor::Slot& slot = extractor::slotTable()[std::size_t(index - 1)];
    const std::string asset(slot.asset);
    if (asset == extractor::asset::CloseSound)
        return wav(2400);
    if (asset == extractor::asset::RestFrame)
        return gif(150, 180, "rest");
    if (asset == extractor::asset::ClockPicture)
        return gif(120, 100, "clock");
    if (asset == "Images/Rnd/Fly.gif")
        return gif(150, 180, "fly") + std::string(70000, '\x5A');
    if (asset.ends_with(".wav"))
        return wav(std::uint32_t(100 + index), char(index));
    if (asset.ends_with(".gif"))
        return gif(150, 180, std::to_string(index));
    return "category " + std::to_string(index); // not unpacked, any bytes will do
}

// Writes a module from the first `count` slot files exactly as the compiler does.
template <class FileOf>
void writeModule(const std::string& path, FileOf fileOf, std::size_t count = extractor::SlotCount) {
    std::ofstream(path, std::ios::binary) << extractor::ModuleHeader;
    tansy::Class1 writer;
    writer.WriteInfo(path, std::string(extractor::StartMarker));
    for (std::size_t i = 1; i <= count; ++i)
        writer.WriteInfo(path, "|" + fileOf(int(i)));
}

inline void writeSampleModule(const std::string& path, std::size_t count = extractor::SlotCount) {
    writeModule(path, sampleFile, count);
}

} // namespace fixture
