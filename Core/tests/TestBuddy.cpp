// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestBuddy.h"

#include <QHash>
#include <QPainter>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace testbuddy {

namespace {

// Builds the files of a test buddy from scratch: writeBuddy draws each image with frame, stores it
// through writeGif, adds short tones from writeWav and ends with Settings.ini. writeGif and
// writeWav build the whole file in memory as a std::string, using put16 for little-endian 16-bit
// fields, then hand it to writeFile, which creates any missing folders first. The GIF holds one
// uncompressed 8-bit LZW code per pixel, so no bit packing is needed.
void put16(std::string& out, int v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

void writeGif(const std::string& path, const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> index;
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000;
            auto found = index.find(c);
            if (found == index.end()) {
                // Palette indices follow first appearance in row-major order, so the top-left
                // colour gets index 0, which is also the background index in the screen
                // descriptor.
                found = index.insert(c, static_cast<int>(palette.size()));
                palette.push_back(c);
            }
            pixels.push_back(static_cast<std::uint8_t>(*found & 0x7f));
        }
    }
    // Pads the palette to exactly the 128 entries the descriptor flags announce, filling unused
    // slots with black.
    palette.resize(128, 0xFF000000);

    std::string out = "GIF89a";
    put16(out, image.width());
    put16(out, image.height());
    out += {char(0x80 | 0x70 | 0x06), 0, 0}; // global table of 2^(6+1) = 128 colours
    for (QRgb c : palette)
        out += {char(qRed(c)), char(qGreen(c)), char(qBlue(c))};
    out += ',';
    put16(out, 0);
    put16(out, 0);
    put16(out, image.width());
    put16(out, image.height());
    out.push_back(0);
    // LZW with a minimum code size of 7: every code is 8 bits wide as long as the table is
    // cleared before it grows past 256 entries, so each code is one byte and nothing is packed.
    out.push_back(7);
    std::string codes;
    // With a minimum code size of 7, the clear code is 2^7 = 128 and end-of-information is 129,
    // just above the 128 pixel indices.
    const char clear = char(0x80), end = char(0x81);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // After a clear the table holds 130 entries and 100 codes add at most 99 more, giving 229,
        // below the 256 at which codes would widen to 9 bits.
        if (i % 100 == 0)
            codes.push_back(clear);
        codes.push_back(static_cast<char>(pixels[i]));
    }
    codes.push_back(end);
    // Sub-blocks carry at most 255 bytes, each led by its length; 250 pixels make 3 clears + 250 +
    // 1 end = 254 bytes, which fit in one block.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
        out.push_back(static_cast<char>(n));
        out += codes.substr(at, n);
    }
    // A zero-length block ends the image data, and ';' is the GIF trailer.
    out.push_back(0);
    out.push_back(';');
    writeFile(path, out);
}

void writeWav(const std::string& path, int ms) {
    // At 8000 one-byte samples per second each millisecond is 8 samples, so 150 ms gives 1200 data
    // bytes.
    const int samples = 8 * ms;
    std::string out = "RIFF";
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // The RIFF size counts "WAVE", the 24-byte fmt chunk and the 8-byte data header (36 in all)
    // plus the samples.
    put32(36 + samples);
    out += "WAVEfmt ";
    put32(16);
    put16(out, 1);
    put16(out, 1);
    put32(8000);
    put32(8000);
    put16(out, 1);
    put16(out, 8);
    out += "data";
    put32(samples);
    // Unsigned 8-bit samples centred on 128 swap between 0x60 and 0xA0 every 10 samples: a square
    // wave with a 20-sample period, 400 Hz.
    for (int i = 0; i < samples; ++i)
        out.push_back(static_cast<char>((i / 10) % 2 ? 0xA0 : 0x60));
    writeFile(path, out);
}

QImage frame(int width, int height, int mark) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 0));
    QPainter painter(&image);
    // With antialiasing off the frame keeps a few flat colours, well under the GIF's 128.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    // The shade cycles with mark % 10 and the white mark's height with mark % 3, so consecutive
    // frames differ.
    painter.setBrush(QColor(40 + 20 * (mark % 10), 30, 120));
    painter.drawEllipse(QRect(width / 4, height / 6, width / 2, height * 2 / 3));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawRect(QRect(width / 2 - 6, height / 3, 4, 4 + mark % 3));
    painter.end();
    image.setPixel(1, 1, qRgb(0, 254, 0));
    return image;
}

void writeBuddy(const std::string& buddies, const Description& d) {
    // Twips become pixels at 15 per pixel: the defaults 1200 x 900 give 80 x 60.
    const int w = d.widthTwips / 15, h = d.heightTwips / 15;
    int mark = 0;
    // mark runs from 0 to 19 over four sets of five frames and from 20 to 22 for the three
    // pictures.
    for (const char* set : {"Normal/Blink", "Normal/Breathe", "Sit/Blink", "Sit/Breathe"}) {
        for (int n = 0; n < 5; ++n)
            writeGif(buddies + "/Images/" + set + "/" + std::to_string(n) + ".gif", frame(w, h, mark++));
    }
    for (const char* picture : {"Fly", "Time", "Sleep"})
        writeGif(buddies + "/Images/Rnd/" + picture + ".gif", frame(w, h, mark++));
    for (const char* sound :
         {"open", "close", "fly", "sleep", "chime", "ani", "ANNOY", "click1", "click2", "click3"})
        writeWav(buddies + "/Sounds/" + sound + ".wav", 150);

    // The twips values are written unless widthText or heightText supply other text.
    const std::string width = d.widthText.empty() ? std::to_string(d.widthTwips) : d.widthText;
    const std::string height = d.heightText.empty() ? std::to_string(d.heightTwips) : d.heightText;
    // Lines end in CRLF; Top is written only when withTimeTop is set, while every other key always
    // appears.
    std::string ini = "[Picture]\r\nWidth=" + width + "\r\nHeight=" + height + "\r\n[Time]\r\n";
    if (d.withTimeTop)
        ini += "Top=" + d.timeTop + "\r\n";
    ini += "Left=" + d.timeLeft + "\r\n[Dock]\r\nHeight=" + d.dockHeight +
           "\r\n[Misc]\r\nShutDownTime=" + d.shutDownTime + "\r\nWords=" + d.words +
           "\r\n[Info]\r\nFlyIn=" + d.flyIn + "\r\n";
    writeFile(buddies + "/Settings.ini", ini);
}

} // namespace testbuddy
