// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureFile.h"

#include "platform/GifMemory.h"

#include <QFile>
#include <QImageReader>
#include <QList>
#include <QRegion>
#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace buddywindow {

namespace {

// Larger pictures are refused rather than allocated: 64 million pixels is far beyond any buddy
// and still a bounded amount of memory.
constexpr qint64 MaxPixels = qint64(64) * 1024 * 1024;
// Nor is a file of more bytes read whole.
constexpr qint64 MaxFileBytes = qint64(64) * 1024 * 1024;

// The whole file, a picture file or one of the program's resources; nothing when it cannot be
// read. Buddy pictures are a few kilobytes.
std::optional<QByteArray> contentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool isGif(const QByteArray& bytes) {
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

// The colour table of a picture being decoded, which takes the colours the decoded pixels do not
// name (the background, the black of rows cut short) as entries of their own while it has room.
class ColourTable {
public:
    explicit ColourTable(const ColorMapObject* map) {
        if (!map)
            return;
        for (int i = 0; i < map->ColorCount && i < 256; ++i) {
            const GifColorType& c = map->Colors[i];
            colours_.append(qRgb(c.Red, c.Green, c.Blue));
        }
    }
    // Index i shows nothing: its colour without coverage, as GIF transparency is read here.
    void makeTransparent(int i) {
        if (i >= 0 && i < colours_.size())
            colours_[i] &= 0x00FFFFFF;
    }
    // The entry of `colour`, added when missing; -1 when the table is full.
    int entryOf(QRgb colour) {
        if (const qsizetype i = colours_.indexOf(colour); i >= 0)
            return int(i);
        if (colours_.size() >= 256)
            return -1;
        colours_.append(colour);
        return int(colours_.size() - 1);
    }
    // The table for pixels up to index `highest`: one beyond the file's table shows black.
    QList<QRgb> upTo(int highest) const {
        QList<QRgb> table = colours_;
        while (table.size() <= highest)
            table.append(qRgb(0, 0, 0));
        return table;
    }
    QRgb colour(int i) const { return i < colours_.size() ? colours_[i] : qRgb(0, 0, 0); }
    int size() const { return int(colours_.size()); }

private:
    QList<QRgb> colours_;
};

// The colour of the pixels outside the first frame: the see-through colour when the frame has
// one, else the background colour of the screen.
QRgb screenFill(const GifFileType* gif, int transparent, const ColourTable& table) {
    if (transparent >= 0)
        return table.colour(transparent);
    if (gif->SColorMap && gif->SBackGroundColor >= 0 && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
        const GifColorType& c = gif->SColorMap->Colors[gif->SBackGroundColor];
        return qRgb(c.Red, c.Green, c.Blue);
    }
    return table.colour(0);
}

// The rows of a frame in the order its data holds them: straight down, or in the four passes of
// an interlaced frame.
QList<int> rowOrder(int height, bool interlaced) {
    QList<int> rows;
    rows.reserve(height);
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.append(y);
        return rows;
    }
    constexpr int Start[] = {0, 4, 2, 1}, Step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = Start[pass]; y < height; y += Step[pass])
            rows.append(y);
    return rows;
}

// Fills the pixels `rect` of a picture under construction with `colour`: by its entry while the
// table has one, otherwise after turning the picture into full colour.
void fill(QImage& image, ColourTable& table, const QRect& rect, QRgb colour) {
    if (rect.isEmpty())
        return;
    if (image.format() == QImage::Format_Indexed8) {
        const int entry = table.entryOf(colour);
        if (entry >= 0) {
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                std::memset(image.scanLine(y) + rect.left(), entry, std::size_t(rect.width()));
            return;
        }
        image.setColorTable(table.upTo(255));
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + rect.left(), row + rect.right() + 1, colour);
    }
}

// The first frame of an open GIF on its logical screen. A frame whose data ends early keeps the
// rows that decoded, and the rest shows black; a file that ends before any of its frame's data
// is no picture.
QImage decodeFirstFrame(GifFileType* gif) {
    const int width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0 || qint64(width) * height > MaxPixels)
        return {};
    int transparent = -1;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    for (;;) {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE)
            return {};
        if (type == IMAGE_DESC_RECORD_TYPE)
            break;
        if (type != EXTENSION_RECORD_TYPE)
            continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return {};
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparent = control.TransparentColor;
        }
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return {};
        }
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return {};

    const GifImageDesc& desc = gif->Image;
    ColourTable table(desc.ColorMap ? desc.ColorMap : gif->SColorMap);
    table.makeTransparent(transparent);
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    const QRect screen(0, 0, width, height);
    const QRect frame = QRect(desc.Left, desc.Top, desc.Width, desc.Height) & screen;
    if (frame != screen) {
        const QRgb outside = screenFill(gif, transparent, table);
        for (const QRect& r : QRegion(screen).subtracted(frame))
            fill(image, table, r, outside);
    }

    int highest = table.size() - 1; // the highest index a pixel holds, at least the table's
    std::vector<GifPixelType> line(std::size_t(std::max(desc.Width, 0)));
    const QList<int> rows = rowOrder(desc.Height, desc.Interlace);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) {
            if (i == 0)
                return {};
            for (qsizetype j = i; j < rows.size(); ++j)
                fill(image, table, QRect(desc.Left, desc.Top + rows[j], desc.Width, 1) & screen,
                     qRgb(0, 0, 0));
            break;
        }
        const int y = desc.Top + rows[i];
        if (y < 0 || y >= height || frame.isEmpty())
            continue;
        const GifPixelType* source = line.data() + (frame.left() - desc.Left);
        if (image.format() == QImage::Format_Indexed8) {
            std::memcpy(image.scanLine(y) + frame.left(), source, std::size_t(frame.width()));
            highest = std::max<int>(highest, *std::max_element(source, source + frame.width()));
        } else {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y)) + frame.left();
            for (int x = 0; x < frame.width(); ++x)
                row[x] = table.colour(source[x]);
        }
    }
    if (image.format() == QImage::Format_Indexed8)
        image.setColorTable(table.upTo(highest));
    return image;
}

} // namespace

QImage readPicture(const QString& path) {
    const std::optional<QByteArray> bytes = contentOf(path);
    if (!bytes)
        return {};
    if (!isGif(*bytes))
        return QImage::fromData(*bytes);
    const platform::GifMemory gif(std::string_view(bytes->constData(), std::size_t(bytes->size())));
    return gif ? decodeFirstFrame(gif.get()) : QImage();
}

QSize pictureSize(const QString& path) {
    const std::optional<QByteArray> bytes = contentOf(path);
    if (!bytes)
        return {};
    if (!isGif(*bytes))
        return QImageReader(path).size();
    const platform::GifMemory gif(std::string_view(bytes->constData(), std::size_t(bytes->size())));
    if (!gif || gif->SWidth <= 0 || gif->SHeight <= 0)
        return {};
    return {gif->SWidth, gif->SHeight};
}

std::function<QImage()> picturePixels(const QString& path, QImage decoded) {
    if (decoded.isNull())
        return [path] { return readPicture(path); };
    // Shared, as the function may be copied; taken by the first caller, so it is not kept.
    auto first = std::make_shared<QImage>(std::move(decoded));
    return [path, first] { return first->isNull() ? readPicture(path) : std::exchange(*first, QImage()); };
}

} // namespace buddywindow
