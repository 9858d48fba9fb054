// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundCheck.h"

#include "SdlLibrary.h"

namespace platform {

// An audio subsystem someone else in the process has started is used as it is, its driver
// untouched.
SoundCheck::SoundCheck() : library_(std::make_unique<SdlLibrary>()) {
    const SdlApi* sdl = library_->api();
    if (!sdl) {
        setupError_ = library_->error();
        return;
    }
    // A program that plays nothing itself decodes on the silent driver, so a machine without a
    // sound device checks as well as any other.
    if (!sdl->WasInit(SDL_INIT_AUDIO)) {
        sdl->SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
            setupError_ = sdl->GetError();
            return;
        }
        ownSubsystem_ = true;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // QuerySpec gives 0 while no mixer device is open; only then is one opened here, and owned.
    if (sdl->QuerySpec(&frequency, &format, &channels) == 0) {
        sdl->Init(MIX_INIT_MP3);
        if (sdl->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            setupError_ = sdl->GetError();
            return;
        }
        ownDevice_ = true;
    }
}

SoundCheck::~SoundCheck() {
    const SdlApi* sdl = library_->api();
    // Takes down only what the constructor started itself.
    if (ownDevice_) {
        sdl->CloseAudio();
        sdl->Quit();
    }
    if (ownSubsystem_)
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundCheck::decodes(const std::string& path, std::string* why) {
    if (!setupError_.empty()) {
        if (why)
            *why = "the sound library cannot start: " + setupError_;
        return false;
    }
    const SdlApi* sdl = library_->api();
    // Each file, MP3 too, is decoded whole as a chunk and freed at once; success only says that it
    // decodes.
    Mix_Chunk* chunk = sdl->LoadWAV(path.c_str());
    if (!chunk) {
        if (why)
            *why = sdl->GetError();
        return false;
    }
    sdl->FreeChunk(chunk);
    return true;
}

} // namespace platform
