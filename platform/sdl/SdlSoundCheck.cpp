#include "platform/SoundCheck.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {

SoundCheck::SoundCheck() {
    // A program that plays nothing itself decodes on the silent driver, so a machine without a
    // sound device checks as well as any other.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            setupError_ = SDL_GetError();
            return;
        }
        ownSubsystem_ = true;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            setupError_ = Mix_GetError();
            return;
        }
        ownDevice_ = true;
    }
}

SoundCheck::~SoundCheck() {
    if (ownDevice_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (ownSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundCheck::decodes(const std::string& path, std::string* why) {
    if (!setupError_.empty()) {
        if (why)
            *why = "the sound library cannot start: " + setupError_;
        return false;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        if (why)
            *why = Mix_GetError();
        return false;
    }
    Mix_FreeChunk(chunk);
    return true;
}

} // namespace platform
