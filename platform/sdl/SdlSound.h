// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Sound.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

class SdlLibrary;

// Media control strings on SDL2_mixer. WAV (and other short) files are loaded whole as chunks
// and mixed on their own channels; MP3 files stream through the one music stream. The sound
// library and the audio device are taken at the first "open"; when there is no device, every
// command is a quiet no-op. An open device keeps a mixing thread awake and the library and the
// decoded sounds hold megabytes, so once nothing has played for `idleCloseMs` all of them can be
// let go: the open devices stay open and their files are decoded again by their next "play".
// No toolkit: the owner's own event loop keeps the idle time (idleDeadline, releaseWhenQuiet).
class SdlSound : public Sound {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit SdlSound(int idleCloseMs = 5000);
    ~SdlSound() override;
    int sendString(std::string_view command) override;

    // The idle time after the last command: from then on the owner calls releaseWhenQuiet().
    TimePoint idleDeadline() const { return idleDeadline_; }
    // Lets go of the library, the audio device and the decoded sounds when nothing plays, and
    // returns true (also when none of them is held). While a sound still plays, it moves the
    // deadline on by the idle time and returns false.
    bool releaseWhenQuiet();
    // An owner that stays after a quiet time keeps the library loaded through it (it weighs
    // megabytes, but loading it again costs the next sound tens of milliseconds); the device and
    // the decoded sounds still go.
    void keepLibraryWhenQuiet(bool keep) { keepLibrary_ = keep; }
    // Takes the library and the audio device now, before any command, so that the first sound
    // finds them ready; the idle time starts from here.
    void prepare();

    // Called when a try to take the audio device finds none (none at all, or the library is
    // missing), with the sound system's reason. Every command is a quiet no-op after that, so
    // this is the one place that can say that sounds are off.
    void onAudioMissing(std::function<void(const std::string& why)> handler) {
        audioMissing_ = std::move(handler);
    }

    // Whether the device is still playing; for tests and the debug snapshot.
    bool isPlaying(const std::string& path) const;
    bool audioOpen() const { return audio_ == Audio::Open; }
    // Whether the sound library is loaded in this process; for tests.
    static bool libraryLoaded();

private:
    struct Device {
        bool isMusic = false;
        Mix_Chunk* chunk = nullptr; // null while let go for quiet
        Mix_Music* music = nullptr;
        int channel = -1;
    };
    bool ensureAudio();
    void releaseAudio(bool keepLibrary = false);
    bool decode(const std::string& path, Device& device);
    int open(const std::string& path);
    int play(const std::string& path, Device& device);
    void stop(Device& device);
    void close(const std::string& path);

    std::chrono::milliseconds idleClose_;
    TimePoint idleDeadline_;
    std::unique_ptr<SdlLibrary> library_;
    bool keepLibrary_ = false;
    std::function<void(const std::string&)> audioMissing_;

    // Idle: was open and was let go for quiet; the next "open" or "play" takes it again.
    enum class Audio { Untried, Open, Idle, Missing } audio_ = Audio::Untried;
    std::map<std::string, Device> devices_;
};

} // namespace platform
