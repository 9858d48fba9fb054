// SPDX-License-Identifier: GPL-3.0-or-later
#include "buddywindow/PictureFile.h"

#include "platform/tests/TempFolder.h"

#include <QFile>
#include <QImageReader>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

// A GIF made for a test: a screen, one frame or more of a figure in four colours on it.
struct GifSpec {
    // The screen defaults to 7 by 5 with one frame over all of it. A case moves or resizes `frame`
    // to leave part of the screen uncovered or to reach past its edges.
    int screenWidth = 7, screenHeight = 5;
    QRect frame{0, 0, 7, 5};
    // At -1 no graphics control extension is written at all.
    int transparent = -1; // the see-through index, if any
    bool interlaced = false;
    bool localColours = false; // the frame's own colour table instead of the screen's
    // An index into the four colours below. The toolkit and the decoder show it outside a frame
    // smaller than the screen when no colour is see-through.
    int background = 0;
    int frames = 1;
    // A scrambled pattern compresses poorly, so a 100 by 80 picture takes many data sub-blocks and
    // a cut at half its bytes lands inside them.
    bool noisy = false; // pixels that hardly compress, so the data takes many blocks
};

void writeGif(const std::string& path, const GifSpec& spec) {
    int error = 0;
    // `false` asks giflib not to check for an existing file. An ASSERT in a void function only
    // returns from here, so the caller goes on and then fails on reading.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    EGifSetGifVersion(gif, true);
    // Index 1 is exactly the key green, 0, 255, 0. That makes `.transparent = 1` the case where
    // the see-through colour is also the key colour.
    GifColorType colours[4] = {{200, 30, 40}, {0, 255, 0}, {20, 40, 220}, {10, 20, 30}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // The single table goes either to the screen or to the frame, never to both. A frame with its
    // own colours therefore leaves the decoder no screen table to fall back on.
    EGifPutScreenDesc(gif, spec.screenWidth, spec.screenHeight, 8, spec.background,
                      spec.localColours ? nullptr : map);
    for (int f = 0; f < spec.frames; ++f) {
        if (spec.transparent >= 0) {
            GraphicsControlBlock control{};
            control.TransparentColor = spec.transparent;
            control.DelayTime = 10;
            // A graphics control extension is four bytes, which is what EGifGCBToExtension fills.
            GifByteType extension[4];
            const int size = EGifGCBToExtension(&control, extension);
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, size, extension);
        }
        const QRect& r = spec.frame;
        EGifPutImageDesc(gif, r.x(), r.y(), r.width(), r.height(), spec.interlaced,
                         spec.localColours ? map : nullptr);
        // EGifPutLine takes rows in the order they are stored. An interlaced frame is written pass
        // by pass, starting at rows 0, 4, 2, 1 with steps 8, 8, 4, 2, the same order the decoder's
        // rowOrder reads them back in.
        std::vector<int> rows;
        if (spec.interlaced) {
            for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < r.height(); y += step)
                    rows.push_back(y);
        } else {
            for (int y = 0; y < r.height(); ++y)
                rows.push_back(y);
        }
        // The seed is reset for each frame, so the noisy data is the same on every run.
        unsigned noise = 12345;
        for (int y : rows) {
            std::vector<GifPixelType> line(std::size_t(r.width()));
            for (int x = 0; x < r.width(); ++x) {
                noise = noise * 1103515245u + 12345u;
                line[std::size_t(x)] =
                    GifPixelType(spec.noisy ? (noise >> 16) % 4 : unsigned(x + 3 * y + f) % 4);
            }
            EGifPutLine(gif, line.data(), r.width());
        }
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
}

// Comparing in full colour matches pixels by colour, whatever colour table or format each picture
// was decoded into.
QImage fullColour(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The toolkit's own GIF reader: what the pictures looked like when it decoded them.
QImage toolkitReading(const std::string& path) {
    // The format is named so the toolkit reads the bytes as a GIF whatever the file's name.
    return QImageReader(QString::fromStdString(path), "gif").read();
}

QString name(const std::string& path) {
    return QString::fromStdString(path);
}

bool toolkitGifPluginLoaded() {
    // Looks through the libraries mapped into this process (a Linux file) for the toolkit's GIF
    // plug-in.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libqgif") != std::string::npos)
            return true;
    return false;
}

} // namespace

// First in this program, before anything asks the toolkit to read a picture.
TEST(PictureFile, DecodesGifsWithoutTheToolkitsImagePlugins) {
    TempFolder folder;
    writeGif(folder.file("a.gif"), {});
    EXPECT_FALSE(buddywindow::readPicture(name(folder.file("a.gif"))).isNull());
    EXPECT_EQ(buddywindow::pictureSize(name(folder.file("a.gif"))), QSize(7, 5));
    // Once the plug-in is loaded it stays, so this holds only while no earlier test has read a
    // picture with the toolkit.
    EXPECT_FALSE(toolkitGifPluginLoaded());
}

TEST(PictureFile, ShowsWhatTheToolkitsGifReaderShows) {
    const struct {
        const char* name;
        GifSpec spec;
    } cases[] = {
        {"a frame over the whole screen", {}},
        {"a see-through colour", {.transparent = 1}},
        {"the last colour see-through", {.transparent = 3}},
        {"interlaced rows",
         {.screenWidth = 7, .screenHeight = 11, .frame = {0, 0, 7, 11}, .interlaced = true}},
        {"the frame's own colour table", {.localColours = true}},
        {"a frame smaller than the screen",
         {.screenWidth = 9, .screenHeight = 8, .frame = {2, 1, 4, 3}, .background = 2}},
        {"a smaller frame with a see-through colour",
         {.screenWidth = 9, .screenHeight = 8, .frame = {2, 1, 4, 3}, .transparent = 3, .background = 2}},
        {"a frame reaching beyond the screen", {.screenWidth = 5, .screenHeight = 5, .frame = {2, 2, 6, 6}}},
        {"an animation, of which the first frame", {.frames = 3}},
        {"picture data over many blocks",
         {.screenWidth = 100, .screenHeight = 80, .frame = {0, 0, 100, 80}, .noisy = true}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("picture.gif");
        writeGif(path, c.spec);
        const QImage expected = toolkitReading(path);
        ASSERT_FALSE(expected.isNull());
        const QImage image = buddywindow::readPicture(name(path));
        // Every case here needs at most four colours plus a fill colour, so the table never
        // overflows and the picture stays indexed.
        EXPECT_EQ(image.format(), QImage::Format_Indexed8) << "kept at one byte a pixel";
        EXPECT_EQ(fullColour(image), fullColour(expected));
        EXPECT_EQ(buddywindow::pictureSize(name(path)), expected.size());
    }
}

TEST(PictureFile, KeepsTheRowsOfAPictureCutShortAndRefusesOneWithoutData) {
    TempFolder folder;
    const std::string whole = folder.file("whole.gif");
    writeGif(whole, {.screenWidth = 100, .screenHeight = 80, .frame = {0, 0, 100, 80}, .noisy = true});
    const std::string bytes = folder.read("whole.gif");
    const QImage full = buddywindow::readPicture(name(whole));
    ASSERT_FALSE(full.isNull());

    // Cut inside the picture data: the rows that decoded are there, the rest is black.
    folder.write("cut.gif", bytes.substr(0, bytes.size() / 2));
    const QImage cut = fullColour(buddywindow::readPicture(name(folder.file("cut.gif"))));
    ASSERT_EQ(cut.size(), full.size());
    // Counts the leading rows that match the whole picture. At least one row must have decoded and
    // not all of them, so the cut lands inside the data.
    int decoded = 0;
    while (decoded < cut.height() &&
           cut.copy(0, decoded, 100, 1) == fullColour(full).copy(0, decoded, 100, 1))
        ++decoded;
    EXPECT_GT(decoded, 0);
    EXPECT_LT(decoded, 80);
    for (int y = decoded; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(cut.pixel(x, y), 0xFF000000) << x << "," << y;

    // Cut before any picture data: no picture, though the header tells its size.
    const std::size_t header = 13 + 3 * 4; // screen, colour table
    for (std::size_t length : {std::size_t(0), std::size_t(6), header, header + 10}) {
        SCOPED_TRACE(length);
        folder.write("short.gif", bytes.substr(0, length));
        EXPECT_TRUE(buddywindow::readPicture(name(folder.file("short.gif"))).isNull());
    }
    // The last file written was header + 10 bytes long: its screen descriptor is whole, so the
    // size reads though no picture decodes.
    EXPECT_EQ(buddywindow::pictureSize(name(folder.file("short.gif"))), QSize(100, 80));
    EXPECT_TRUE(buddywindow::readPicture(name(folder.file("missing.gif"))).isNull());
    EXPECT_FALSE(buddywindow::pictureSize(name(folder.file("missing.gif"))).isValid());
}

TEST(PictureFile, ReadsOtherFormatsWithTheToolkit) {
    TempFolder folder;
    QImage source(6, 4, QImage::Format_RGB32);
    source.fill(0xFF336699);
    source.setPixel(2, 1, 0xFF00FF00);
    // A PNG under a GIF's name, as a picture renamed by hand would be.
    ASSERT_TRUE(source.save(name(folder.file("renamed.gif")), "png"));
    EXPECT_EQ(fullColour(buddywindow::readPicture(name(folder.file("renamed.gif")))), fullColour(source));
    EXPECT_EQ(buddywindow::pictureSize(name(folder.file("renamed.gif"))), QSize(6, 4));
    folder.write("text.gif", "no picture at all");
    EXPECT_TRUE(buddywindow::readPicture(name(folder.file("text.gif"))).isNull());
    EXPECT_FALSE(buddywindow::pictureSize(name(folder.file("text.gif"))).isValid());
}

TEST(PictureFile, AFrameJustDecodedIsNotReadAgainForItsFirstShowing) {
    TempFolder folder;
    writeGif(folder.file("frame.gif"), {});
    const QString path = name(folder.file("frame.gif"));
    const QImage decoded = buddywindow::readPicture(path);
    ASSERT_FALSE(decoded.isNull());

    // The file changes after it was decoded: the first showing takes the picture decoded, every
    // later one reads the file.
    QImage other(3, 2, QImage::Format_RGB32);
    other.fill(0xFF102030);
    ASSERT_TRUE(other.save(path, "png"));
    const std::function<QImage()> pixels = buddywindow::picturePixels(path, decoded);
    // The copy shares the one held picture. Calling the copy first takes it, and the original,
    // called next, finds it gone and reads the changed file.
    const std::function<QImage()> copy = pixels;
    EXPECT_EQ(fullColour(copy()), fullColour(decoded));
    EXPECT_EQ(fullColour(pixels()), fullColour(other)) << "the decoded picture is handed over once, not kept";
    EXPECT_EQ(fullColour(pixels()), fullColour(other));

    const std::function<QImage()> fromFile = buddywindow::picturePixels(path);
    EXPECT_EQ(fullColour(fromFile()), fullColour(other));
}
