// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace platform {

// The calls of SDL and SDL_mixer that the sound services make. The libraries (with the decoders
// and audio back ends they bring) weigh several megabytes and tens of milliseconds of start-up,
// and a buddy is silent most of the time, so they are loaded when a sound is first needed and
// unloaded again once no user holds them.
struct SdlApi {
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_WasInit) WasInit;
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_GetError) GetError;
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadWAV) LoadWAV;
    decltype(&::Mix_LoadMUS) LoadMUS;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_FreeMusic) FreeMusic;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_PlayMusic) PlayMusic;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_HaltMusic) HaltMusic;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_PlayingMusic) PlayingMusic;
    decltype(&::Mix_GetChunk) GetChunk;
};

// Holds the libraries loaded while it lives; holders share one loading, and the last one to go
// unloads them. A holder whose loading failed (no such library on the system) says why, and
// every sound is then a quiet no-op for its user.
class SdlLibrary {
public:
    SdlLibrary();
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // The calls, or nullptr when the libraries could not be loaded.
    const SdlApi* api() const { return api_; }
    const std::string& error() const { return error_; }

    // Whether the libraries are loaded in this process now; for tests.
    static bool loaded();

private:
    const SdlApi* api_ = nullptr;
    std::string error_;
};

} // namespace platform
