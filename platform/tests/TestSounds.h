// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

// A mono 8-bit WAV of `ms` milliseconds of a square wave at 8 kHz.
inline std::string wav(int ms) {
    const std::uint32_t samples = 8u * static_cast<std::uint32_t>(ms);
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i)
        data.push_back(static_cast<char>((i / 8) % 2 ? 0xC0 : 0x40));
    return "RIFF" + u32(36 + samples) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) +
           u16(1) + u16(8) + "data" + u32(samples) + data;
}

// The output that SDL's disk audio driver has written to `file` from byte `from` on.
inline std::string recordedFrom(const std::string& file, std::size_t from = 0) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whether anything but silence (zero samples) is in `output`.
inline bool sounds(const std::string& output) {
    return output.find_first_not_of('\0') != std::string::npos;
}
