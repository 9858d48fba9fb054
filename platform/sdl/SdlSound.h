#pragma once

#include "../Sound.h"

#include <map>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

// Media control strings on SDL2_mixer. WAV (and other short) files are loaded whole as chunks
// and mixed on their own channels; MP3 files stream through the one music stream. The audio
// device is opened at the first "open"; when there is none, every command is a quiet no-op.
class SdlSound : public Sound {
public:
    SdlSound();
    ~SdlSound() override;
    int sendString(std::string_view command) override;

    // Whether the device is still playing; for tests and the debug snapshot.
    bool isPlaying(const std::string& path) const;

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

    enum class Audio { Untried, Open, Missing } audio_ = Audio::Untried;
    std::map<std::string, Device> devices_;
};

} // namespace platform
