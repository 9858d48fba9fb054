// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Class1.h"
#include "Extractor.h"
#include "ModuleReader.h"
#include "SlotTable.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <gif_lib.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Small, real-looking files for every slot and modules made from them the way Builder makes them.
namespace fixture {

inline std::string le16(unsigned v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
inline std::string le32(std::uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

inline int appendGifBytes(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), std::size_t(count));
    return count;
}

// A real width x height GIF (giflib's encoder) of one frame, green where `black` says false and
// black where it says true; `tag`, a comment, makes files of equal size differ. `frameStart`,
// when given, receives where the frame begins.
template <class Black>
std::string encodedGif(unsigned width, unsigned height, const std::string& tag, Black black,
                       std::size_t* frameStart = nullptr) {
    std::string bytes;
    int error = 0;
    GifFileType* out = EGifOpen(&bytes, appendGifBytes, &error);
    GifColorType colours[2] = {{0, 255, 0}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifSetGifVersion(out, true);
    EGifPutScreenDesc(out, int(width), int(height), 1, 0, map);
    if (!tag.empty())
        EGifPutComment(out, tag.c_str());
    if (frameStart)
        *frameStart = bytes.size();
    EGifPutImageDesc(out, 0, 0, int(width), int(height), false, nullptr);
    std::vector<GifPixelType> row(width);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x)
            row[x] = GifPixelType(black(x, y) ? 1 : 0);
        EGifPutLine(out, row.data(), int(width));
    }
    EGifCloseFile(out, &error);
    GifFreeMapObject(map);
    return bytes;
}

// A two-colour checkerboard of green and black.
inline std::string gif(unsigned width, unsigned height, const std::string& tag = {}) {
    return encodedGif(width, height, tag, [](unsigned x, unsigned y) { return ((x + y) & 1) != 0; });
}

// A GIF of `frames` frames of width x height green pixels, encoded once and repeated, so that the
// file stays small however many pixels it holds.
inline std::string solidFrames(unsigned width, unsigned height, int frames) {
    std::size_t frameStart = 0;
    const std::string one = encodedGif(
        width, height, {}, [](unsigned, unsigned) { return false; }, &frameStart);
    const std::string frame = one.substr(frameStart, one.size() - 1 - frameStart); // without ';'
    std::string gif = one.substr(0, frameStart);
    for (int i = 0; i < frames; ++i)
        gif += frame;
    return gif + ";";
}

// Files that no buddy can show, for a ".gif" slot: what each is and its bytes. Each begins the
// way a picture file might and fails further in, or not at all.
struct BadPicture {
    const char* what;
    std::string bytes;
};
inline std::vector<BadPicture> undecodablePictures() {
    std::string huge = gif(1, 1, "huge"); // a real picture, then its screen made 65535 x 65535
    huge.replace(6, 4, le16(65535) + le16(65535));
    return {
        {"a GIF cut after 300 bytes", gif(150, 180, "cut").substr(0, 300)},
        {"a text file named .gif", "These are no pixels, only words.\n"},
        {"a 65535 x 65535 GIF", huge},
    };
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

// Waits until the clock the file system takes its times from has passed the last change of `path`,
// as it has for every file that was not changed this very moment: a run records what it unpacked
// only from files that have settled so. False when that does not happen within seconds.
inline bool settle(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return true; // nothing there to settle
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > st.st_ctim.tv_sec ||
            (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec))
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Unpacks `module` in a child process that ends after its step number `k` (0 for the first) as a
// kill would: nothing more runs there, nothing is cleaned up. True when the child ended there.
inline bool unpackKilledAfter(const std::string& module, std::size_t k) {
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        std::size_t n = 0;
        try {
            extractor::extractModule(module, [&](const std::string&) {
                if (n++ == k)
                    ::_exit(0);
            });
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace fixture
