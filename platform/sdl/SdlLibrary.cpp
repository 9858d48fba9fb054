// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlLibrary.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The run-time names of the libraries the development package links against.
constexpr const char* MixerLibrary = "libSDL2_mixer-2.0.so.0";

void* handle = nullptr;
int holders = 0;
SdlApi calls;

template <typename F> bool resolve(F& function, const char* name, std::string& error) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    if (!function && error.empty())
        error = std::string("the sound library has no ") + name;
    return function != nullptr;
}

// Loads SDL_mixer, which brings SDL itself, and takes every call from it; empty on success.
std::string load() {
    int flags = RTLD_NOW | RTLD_LOCAL;
#ifdef MK_KEEP_SOUND_LIBRARY
    // The leak checker reads the library's allocations at the end of the process; the library
    // must still be mapped then for its own to be told from ours.
    flags |= RTLD_NODELETE;
#endif
    handle = dlopen(MixerLibrary, flags);
    if (!handle) {
        const char* why = dlerror();
        return why ? why : "the sound library cannot be loaded";
    }
    std::string error;
    bool ok = true;
    ok &= resolve(calls.InitSubSystem, "SDL_InitSubSystem", error);
    ok &= resolve(calls.QuitSubSystem, "SDL_QuitSubSystem", error);
    ok &= resolve(calls.WasInit, "SDL_WasInit", error);
    ok &= resolve(calls.SetHint, "SDL_SetHint", error);
    ok &= resolve(calls.GetError, "SDL_GetError", error);
    ok &= resolve(calls.Init, "Mix_Init", error);
    ok &= resolve(calls.Quit, "Mix_Quit", error);
    ok &= resolve(calls.OpenAudio, "Mix_OpenAudio", error);
    ok &= resolve(calls.CloseAudio, "Mix_CloseAudio", error);
    ok &= resolve(calls.QuerySpec, "Mix_QuerySpec", error);
    ok &= resolve(calls.AllocateChannels, "Mix_AllocateChannels", error);
    ok &= resolve(calls.LoadWAV, "Mix_LoadWAV", error);
    ok &= resolve(calls.LoadMUS, "Mix_LoadMUS", error);
    ok &= resolve(calls.FreeChunk, "Mix_FreeChunk", error);
    ok &= resolve(calls.FreeMusic, "Mix_FreeMusic", error);
    ok &= resolve(calls.PlayChannel, "Mix_PlayChannel", error);
    ok &= resolve(calls.PlayMusic, "Mix_PlayMusic", error);
    ok &= resolve(calls.HaltChannel, "Mix_HaltChannel", error);
    ok &= resolve(calls.HaltMusic, "Mix_HaltMusic", error);
    ok &= resolve(calls.Playing, "Mix_Playing", error);
    ok &= resolve(calls.PlayingMusic, "Mix_PlayingMusic", error);
    ok &= resolve(calls.GetChunk, "Mix_GetChunk", error);
    if (!ok) {
        dlclose(handle);
        handle = nullptr;
    }
    return error;
}

} // namespace

SdlLibrary::SdlLibrary() {
    if (!handle)
        error_ = load();
    if (handle) {
        ++holders;
        api_ = &calls;
    }
}

SdlLibrary::~SdlLibrary() {
    if (!api_ || --holders > 0)
        return;
    dlclose(handle);
    handle = nullptr;
}

bool SdlLibrary::loaded() {
    return handle != nullptr;
}

} // namespace platform
