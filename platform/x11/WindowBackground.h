#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

// Shows pictures as a window's background in the X server. Each picture goes to the server once
// and stays there as a pixmap; showing it again is two small requests, with no painting by the
// program and no answer to wait for. The server paints a window's background by itself whenever
// any of it comes into view, so what the window shows stays right without the program.
//
// Kept pictures are let go, the least recently shown first, when they hold more than a few
// megabytes of the server's memory, and all of them when this goes.
class WindowBackground {
public:
    // Nothing when there is no X server (the offscreen platform).
    static std::unique_ptr<WindowBackground> forThisDisplay();
    ~WindowBackground();
    WindowBackground(const WindowBackground&) = delete;
    WindowBackground& operator=(const WindowBackground&) = delete;

    // Makes `picture` the background of X window `window` and shows it at once over the whole
    // window; `key` and `size` name the picture (the same key and size, the same pixels).
    // `picture` is asked for only when the server does not hold that picture yet. From then on
    // until clear(), the program hears of no exposure of the window: the server paints it. False when the
    // window's pixels are kept in a form this does not write (a depth or colour layout other than 24-bit true
    // colour): the caller paints instead.
    bool show(std::uint32_t window, qint64 key, QSize size, const std::function<QImage()>& picture);
    // The window goes back to no background: the server leaves what is on the screen to the
    // program's own painting, and tells it again which parts of the window need it.
    void clear(std::uint32_t window);

    // Server memory held by kept pictures, in bytes, and how many are kept.
    std::size_t keptBytes() const;
    std::size_t keptCount() const { return kept_.size(); }

private:
    explicit WindowBackground(xcb_connection_t* xcb);
    // Whether the window's pixels are in the form written here. A window not checked before is
    // asked about in one round trip, which also tells its current choice of events.
    bool writable(std::uint32_t window, std::optional<std::uint32_t>& eventMask);
    std::uint32_t upload(std::uint32_t window, const QImage& picture);
    void letGoBeyond(std::size_t budget);
    // Turns the exposure bit of the window's choice of events on or off; `eventMask` is that
    // choice when it has just been read, else it is asked for.
    void hearExposures(std::uint32_t window, bool on, std::optional<std::uint32_t> eventMask = {});

    struct Kept {
        qint64 key;
        QSize size;
        std::uint32_t pixmap;
        std::size_t bytes;
        std::uint64_t lastShown;
    };
    xcb_connection_t* xcb_;
    std::vector<Kept> kept_;
    std::uint64_t shows_ = 0;
    // The last window whose pixel form was checked, and the answer.
    std::uint32_t checkedWindow_ = 0;
    bool checkedWritable_ = false;
    std::uint32_t gc_ = 0;
    // The window shown by its background, whose exposures nobody hears of meanwhile.
    std::uint32_t quietWindow_ = 0;
};

} // namespace platform
