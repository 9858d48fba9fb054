#include "SdlSound.h"

#include <QTimer>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {
bool isMp3(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mp3";
}
} // namespace

SdlSound::SdlSound(int idleCloseMs) : idleCloseMs_(idleCloseMs) {}

SdlSound::~SdlSound() {
    if (audio_ != Audio::Open && audio_ != Audio::Idle)
        return;
    while (!devices_.empty())
        close(devices_.begin()->first);
    if (audio_ == Audio::Open)
        Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::ensureAudio() {
    if (audio_ == Audio::Idle) {
        // Same driver, same request: the device comes back in the format the loaded sounds have.
        audio_ = Audio::Missing;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            Mix_AllocateChannels(32);
            audio_ = Audio::Open;
        }
    }
    if (audio_ == Audio::Untried) {
        audio_ = Audio::Missing;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            Mix_Init(MIX_INIT_MP3);
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
                // Enough channels for every event sound of a buddy at once.
                Mix_AllocateChannels(32);
                audio_ = Audio::Open;
            } else {
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    return audio_ == Audio::Open;
}

int SdlSound::sendString(std::string_view command) {
    const auto parsed = parseMediaCommand(command);
    if (!parsed)
        return mci::BadCommand;
    const std::string& verb = parsed->verb;
    if (verb != "open" && verb != "play" && verb != "stop" && verb != "close")
        return mci::BadCommand;
    // Stopping and closing need no device; opening (loading) and playing do.
    if ((verb == "open" || verb == "play" || audio_ == Audio::Untried) ? !ensureAudio() : audio_ == Audio::Missing)
        return mci::NoDevice;
    if (verb == "open")
        return open(parsed->device);
    const auto found = devices_.find(parsed->device);
    if (found == devices_.end())
        return mci::NotOpen;
    if (verb == "play")
        return play(found->second);
    if (verb == "stop")
        stop(found->second);
    else
        close(parsed->device);
    return mci::Ok;
}

int SdlSound::open(const std::string& path) {
    if (devices_.count(path))
        return mci::Ok;
    Device device;
    if (isMp3(path)) {
        // Streamed: decoding a whole song up front costs time and memory for nothing.
        device.music = Mix_LoadMUS(path.c_str());
        if (!device.music)
            return mci::CannotOpen;
    } else {
        device.chunk = Mix_LoadWAV(path.c_str());
        if (!device.chunk)
            return mci::CannotOpen;
    }
    devices_.emplace(path, device);
    return mci::Ok;
}

int SdlSound::play(Device& device) {
    closeAudioWhenIdle();
    if (device.music)
        return Mix_PlayMusic(device.music, 0) == 0 ? mci::Ok : mci::CannotOpen;
    stop(device);
    device.channel = Mix_PlayChannel(-1, device.chunk, 0);
    return device.channel >= 0 ? mci::Ok : mci::NoDevice;
}

void SdlSound::closeAudioWhenIdle() {
    if (!idle_) {
        idle_ = std::make_unique<QTimer>();
        QObject::connect(idle_.get(), &QTimer::timeout, [this] {
            if (audio_ != Audio::Open)
                return;
            if (Mix_Playing(-1) > 0 || Mix_PlayingMusic()) {
                idle_->start(idleCloseMs_);
                return;
            }
            // The loaded sounds stay; only the device and its mixing thread go.
            for (auto& [path, device] : devices_)
                device.channel = -1;
            Mix_CloseAudio();
            audio_ = Audio::Idle;
        });
        idle_->setSingleShot(true);
    }
    idle_->start(idleCloseMs_);
}

void SdlSound::stop(Device& device) {
    if (device.music) {
        if (Mix_PlayingMusic())
            Mix_HaltMusic();
        return;
    }
    // Channels are reused once a sound has ended: only halt the channel while it still plays ours.
    if (device.channel >= 0 && Mix_Playing(device.channel) && Mix_GetChunk(device.channel) == device.chunk)
        Mix_HaltChannel(device.channel);
    device.channel = -1;
}

void SdlSound::close(const std::string& path) {
    auto found = devices_.find(path);
    if (found == devices_.end())
        return;
    stop(found->second);
    if (found->second.music)
        Mix_FreeMusic(found->second.music);
    if (found->second.chunk)
        Mix_FreeChunk(found->second.chunk);
    devices_.erase(found);
}

bool SdlSound::isPlaying(const std::string& path) const {
    const auto found = devices_.find(path);
    if (found == devices_.end())
        return false;
    const Device& d = found->second;
    if (d.music)
        return Mix_PlayingMusic() != 0;
    return d.channel >= 0 && Mix_Playing(d.channel) && Mix_GetChunk(d.channel) == d.chunk;
}

} // namespace platform
