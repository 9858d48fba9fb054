// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlSound.h"

#include "AlsaQuiet.h"
#include "SdlLibrary.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {
// Case does not matter: "song.MP3" counts; a path shorter than four characters never does.
bool isMp3(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mp3";
}
} // namespace

SdlSound::SdlSound(int idleCloseMs)
    : idleClose_(idleCloseMs), idleDeadline_(std::chrono::steady_clock::now() + idleClose_) {}

SdlSound::~SdlSound() {
    // Only an open device still holds anything; Idle has let it all go already.
    if (audio_ == Audio::Open)
        releaseAudio();
}

bool SdlSound::ensureAudio() {
    if (audio_ == Audio::Untried || audio_ == Audio::Idle) {
        // Same driver, same request: the device comes back in the format it had.
        audio_ = Audio::Missing;
        quietAlsaErrors();
        // A library kept through a quiet time is used again; otherwise a holder is made anew.
        if (!library_)
            library_ = std::make_unique<SdlLibrary>();
        const SdlApi* sdl = library_->api();
        std::string why = library_->error();
        if (sdl && sdl->InitSubSystem(SDL_INIT_AUDIO) == 0) {
            // Its result is not checked: without MP3 support only MP3 loads fail later.
            sdl->Init(MIX_INIT_MP3);
            if (sdl->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
                // Enough channels for every event sound of a buddy at once.
                sdl->AllocateChannels(32);
                audio_ = Audio::Open;
            } else {
                why = sdl->GetError();
                // A failed open undoes the mixer and the subsystem it started.
                sdl->Quit();
                sdl->QuitSubSystem(SDL_INIT_AUDIO);
            }
        } else if (sdl) {
            why = sdl->GetError();
        }
        if (audio_ != Audio::Open) {
            // Dropping the holder unloads the library when it was the last one; why is the loading
            // error when there are no calls at all.
            library_.reset();
            if (audioMissing_)
                audioMissing_(why);
        }
    }
    return audio_ == Audio::Open;
}

void SdlSound::prepare() {
    idleDeadline_ = std::chrono::steady_clock::now() + idleClose_;
    ensureAudio();
}

void SdlSound::releaseAudio(bool keepLibrary) {
    // Needs the device open and library_ held. The devices keep their entries with null pointers,
    // so their next play decodes again.
    const SdlApi* sdl = library_->api();
    for (auto& [path, device] : devices_) {
        if (device.chunk)
            sdl->FreeChunk(device.chunk);
        if (device.music)
            sdl->FreeMusic(device.music);
        device.chunk = nullptr;
        device.music = nullptr;
        device.channel = -1;
    }
    sdl->CloseAudio();
    sdl->Quit();
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
    if (!keepLibrary)
        library_.reset();
}

int SdlSound::sendString(std::string_view command) {
    // Every command, a bad one too, pushes the idle time on.
    idleDeadline_ = std::chrono::steady_clock::now() + idleClose_;
    const auto parsed = parseMediaCommand(command);
    if (!parsed)
        return mci::BadCommand;
    const std::string& verb = parsed->verb;
    if (verb != "open" && verb != "play" && verb != "stop" && verb != "close")
        return mci::BadCommand;
    // Stopping and closing need no device; opening (loading) and playing do.
    if ((verb == "open" || verb == "play" || audio_ == Audio::Untried) ? !ensureAudio()
                                                                       : audio_ == Audio::Missing)
        return mci::NoDevice;
    if (verb == "open")
        return open(parsed->device);
    const auto found = devices_.find(parsed->device);
    if (found == devices_.end())
        return mci::NotOpen;
    if (verb == "play")
        return play(found->first, found->second);
    if (verb == "stop")
        stop(found->second);
    else
        close(parsed->device);
    return mci::Ok;
}

bool SdlSound::decode(const std::string& path, Device& device) {
    const SdlApi* sdl = library_->api();
    if (device.isMusic) {
        // Streamed: decoding a whole song up front costs time and memory for nothing.
        device.music = sdl->LoadMUS(path.c_str());
        return device.music != nullptr;
    }
    device.chunk = sdl->LoadWAV(path.c_str());
    return device.chunk != nullptr;
}

int SdlSound::open(const std::string& path) {
    // An open path opens again as Ok without loading its file anew.
    if (devices_.count(path))
        return mci::Ok;
    Device device;
    device.isMusic = isMp3(path);
    if (!decode(path, device))
        return mci::CannotOpen;
    devices_.emplace(path, device);
    return mci::Ok;
}

int SdlSound::play(const std::string& path, Device& device) {
    // A device let go for quiet decodes its file again.
    if (!device.chunk && !device.music && !decode(path, device))
        return mci::CannotOpen;
    const SdlApi* sdl = library_->api();
    // The one music stream: this plays the song in place of any music that plays now.
    if (device.music)
        return sdl->PlayMusic(device.music, 0) == 0 ? mci::Ok : mci::CannotOpen;
    // Stopping first keeps a replay of the same chunk from playing twice; PlayChannel(-1) takes a
    // free channel and gives -1 when all 32 are busy.
    stop(device);
    device.channel = sdl->PlayChannel(-1, device.chunk, 0);
    return device.channel >= 0 ? mci::Ok : mci::NoDevice;
}

bool SdlSound::releaseWhenQuiet() {
    if (audio_ != Audio::Open)
        return true;
    const SdlApi* sdl = library_->api();
    // Playing(-1) counts the busy channels of every chunk.
    if (sdl->Playing(-1) > 0 || sdl->PlayingMusic()) {
        idleDeadline_ = std::chrono::steady_clock::now() + idleClose_;
        return false;
    }
    releaseAudio(keepLibrary_);
    audio_ = Audio::Idle;
    return true;
}

void SdlSound::stop(Device& device) {
    if (audio_ != Audio::Open)
        return;
    const SdlApi* sdl = library_->api();
    if (device.music) {
        // The stream is shared, so this halts whatever music plays, that of another device too.
        if (sdl->PlayingMusic())
            sdl->HaltMusic();
        return;
    }
    // Channels are reused once a sound has ended: only halt the channel while it still plays ours.
    if (device.chunk && device.channel >= 0 && sdl->Playing(device.channel) &&
        sdl->GetChunk(device.channel) == device.chunk)
        sdl->HaltChannel(device.channel);
    device.channel = -1;
}

void SdlSound::close(const std::string& path) {
    auto found = devices_.find(path);
    if (found == devices_.end())
        return;
    stop(found->second);
    // When not Open the sounds were freed by releaseAudio, and only the entry is left to go.
    if (audio_ == Audio::Open) {
        const SdlApi* sdl = library_->api();
        if (found->second.music)
            sdl->FreeMusic(found->second.music);
        if (found->second.chunk)
            sdl->FreeChunk(found->second.chunk);
    }
    devices_.erase(found);
}

bool SdlSound::libraryLoaded() {
    return SdlLibrary::loaded();
}

bool SdlSound::isPlaying(const std::string& path) const {
    const auto found = devices_.find(path);
    if (found == devices_.end() || audio_ != Audio::Open)
        return false;
    const Device& d = found->second;
    const SdlApi* sdl = library_->api();
    // Music reads as playing whenever the music stream plays, whichever song it is.
    if (d.music)
        return sdl->PlayingMusic() != 0;
    return d.chunk && d.channel >= 0 && sdl->Playing(d.channel) && sdl->GetChunk(d.channel) == d.chunk;
}

} // namespace platform
