// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Sound.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::fake {

// Records every command string and keeps each device's state as the real service would: a
// device opens only when its file exists.
class FakeSound : public Sound {
public:
    enum class State { Open, Playing, Stopped };

    int sendString(std::string_view command) override {
        commands.emplace_back(command);
        if (onCommand)
            onCommand(commands.back());
        const auto parsed = parseMediaCommand(command);
        if (!parsed)
            return mci::BadCommand;
        const std::string& path = parsed->device;
        if (parsed->verb == "open") {
            if (!std::filesystem::is_regular_file(path))
                return mci::CannotOpen;
            devices.try_emplace(path, State::Open);
            return mci::Ok;
        }
        const auto found = devices.find(path);
        if (found == devices.end())
            return mci::NotOpen;
        if (parsed->verb == "play") {
            found->second = State::Playing;
            ++starts[path];
        } else if (parsed->verb == "stop") {
            found->second = State::Stopped;
        } else if (parsed->verb == "close") {
            devices.erase(found);
        } else {
            return mci::BadCommand;
        }
        return mci::Ok;
    }

    bool playing(const std::string& path) const {
        const auto found = devices.find(path);
        return found != devices.end() && found->second == State::Playing;
    }

    std::vector<std::string> commands;
    // Called with each command as it arrives, to look at the program at that moment.
    std::function<void(const std::string&)> onCommand;
    std::map<std::string, State> devices;
    std::map<std::string, int> starts; // how often each device was started playing
};

} // namespace platform::fake
