// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// The smallest pictures and sounds that really decode, made in memory so a test says what it
// needs (a GIF of this size, a short WAV) instead of carrying files.
namespace fixtures {

// A GIF of w x h pixels in two colours, pure green where (x + y) is even. The image data is
// plain LZW with a clear code every two pixels, so the code width never grows.
inline std::string gif(int w, int h) {
    auto le16 = [](std::string& s, int v) {
        s.push_back(char(v & 0xFF));
        s.push_back(char((v >> 8) & 0xFF));
    };
    std::string s = "GIF89a";
    le16(s, w);
    le16(s, h);
    s += std::string("\x80\x00\x00", 3);             // global table of 2 colours
    s += std::string("\x00\xFF\x00\x80\x40\x00", 6); // green, brown
    s += ',';
    le16(s, 0);
    le16(s, 0);
    le16(s, w);
    le16(s, h);
    s.push_back('\0');
    s.push_back('\x02'); // minimum code size: codes start 3 bits wide
    std::string data;
    std::uint32_t bits = 0;
    int count = 0;
    auto put = [&](unsigned code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            data.push_back(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < w * h; ++i) {
        if (i % 2 == 0)
            put(4); // clear
        put(((i % w) + (i / w)) % 2 == 0 ? 0 : 1);
    }
    put(5); // end of information
    if (count)
        data.push_back(char(bits & 0xFF));
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        s.push_back(char(n));
        s += data.substr(at, n);
    }
    s.push_back('\0');
    s.push_back(';');
    return s;
}

// A WAV of `samples` 8-bit mono samples at 8000 Hz: a quiet square wave.
inline std::string wav(int samples = 80) {
    auto le = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s.push_back(char((v >> (8 * i)) & 0xFF));
    };
    std::string s = "RIFF";
    le(s, 36 + std::uint32_t(samples), 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    le(s, 1, 2);    // PCM
    le(s, 1, 2);    // mono
    le(s, 8000, 4); // rate
    le(s, 8000, 4); // bytes per second
    le(s, 1, 2);    // block
    le(s, 8, 2);    // bits
    s += "data";
    le(s, std::uint32_t(samples), 4);
    for (int i = 0; i < samples; ++i)
        s.push_back(char((i / 4) % 2 ? 0x90 : 0x70));
    return s;
}

} // namespace fixtures
