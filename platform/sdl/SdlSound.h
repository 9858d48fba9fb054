#pragma once

#include "../Sound.h"

#include <map>
#include <memory>
#include <string>

class QTimer;

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

class SdlLibrary;

// Media control strings on SDL2_mixer. WAV (and other short) files are loaded whole as chunks
// and mixed on their own channels; MP3 files stream through the one music stream. The sound
// library and the audio device are taken at the first "open"; when there is no device, every
// command is a quiet no-op. An open device keeps a mixing thread awake and the library and the
// decoded sounds hold megabytes, so once nothing has played for `idleCloseMs` all of them are let
// go: the open devices stay open and their files are decoded again by their next "play".
class SdlSound : public Sound {
public:
    explicit SdlSound(int idleCloseMs = 5000);
    ~SdlSound() override;
    int sendString(std::string_view command) override;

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
    void releaseAudio();
    bool decode(const std::string& path, Device& device);
    int open(const std::string& path);
    int play(const std::string& path, Device& device);
    void stop(Device& device);
    void close(const std::string& path);
    void closeAudioWhenIdle();

    int idleCloseMs_;
    std::unique_ptr<QTimer> idle_;
    std::unique_ptr<SdlLibrary> library_;

    // Idle: was open and was let go for quiet; the next "open" or "play" takes it again.
    enum class Audio { Untried, Open, Idle, Missing } audio_ = Audio::Untried;
    std::map<std::string, Device> devices_;
};

} // namespace platform
