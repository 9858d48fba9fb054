#pragma once

#include "../Sound.h"

#include <map>
#include <memory>
#include <string>

class QTimer;

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

// Media control strings on SDL2_mixer. WAV (and other short) files are loaded whole as chunks
// and mixed on their own channels; MP3 files stream through the one music stream. The audio
// device is opened at the first "open"; when there is none, every command is a quiet no-op.
// An open audio device keeps a mixing thread awake, so it is closed again once nothing has
// played for `idleCloseMs`, and reopened by the next "play".
class SdlSound : public Sound {
public:
    explicit SdlSound(int idleCloseMs = 5000);
    ~SdlSound() override;
    int sendString(std::string_view command) override;

    // Whether the device is still playing; for tests and the debug snapshot.
    bool isPlaying(const std::string& path) const;
    bool audioOpen() const { return audio_ == Audio::Open; }

private:
    struct Device {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        int channel = -1;
    };
    bool ensureAudio();
    int open(const std::string& path);
    int play(Device& device);
    void stop(Device& device);
    void close(const std::string& path);
    void closeAudioWhenIdle();

    int idleCloseMs_;
    std::unique_ptr<QTimer> idle_;

    // Idle: was open and was closed for quiet; the next play opens it again.
    enum class Audio { Untried, Open, Idle, Missing } audio_ = Audio::Untried;
    std::map<std::string, Device> devices_;
};

} // namespace platform
