// A quick look at the pixels of an X window, for the end-to-end scripts'
// waits: ImageMagick gives the same answers but takes a tenth of a second or
// more to start on a busy machine; this takes a few milliseconds, so the
// scripts can look often.
//   usage: e2e_window_look WINDOW_ID
//            prints the window's size and a checksum of its pixels: a window
//            that has finished redrawing gives the same line twice
//          e2e_window_look WINDOW_ID WxH+X+Y '#RRGGBB'
//            prints how many pixels of that colour the area holds
// WINDOW_ID is decimal, as xdotool prints it. Exit status 1 when the window
// cannot be read (gone, or not on screen), 2 on wrong arguments.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool failed = false;

int on_error(Display*, XErrorEvent*)
{
    failed = true;
    return 0;
}

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s WINDOW_ID [WxH+X+Y '#RRGGBB']\n", program);
    return 2;
}

// The 8-bit value of the channel that `mask` selects in `pixel`.
unsigned channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / top);
}

std::uint64_t checksum(const XImage& image)
{
    // FNV-1a over the bytes of each row that hold pixels.
    std::uint64_t sum = 14695981039346656037ULL;
    const int row_bytes = (image.width * image.bits_per_pixel + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(image.data) + y * image.bytes_per_line;
        for (int i = 0; i < row_bytes; ++i) {
            sum ^= row[i];
            sum *= 1099511628211ULL;
        }
    }
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4)
        return usage(argv[0]);
    char* end = nullptr;
    const unsigned long window = std::strtoul(argv[1], &end, 0);
    if (*argv[1] == '\0' || *end != '\0')
        return usage(argv[0]);
    int w = 0, h = 0, x = 0, y = 0;
    unsigned colour = 0;
    if (argc == 4
        && (std::sscanf(argv[2], "%dx%d+%d+%d", &w, &h, &x, &y) != 4 || std::sscanf(argv[3], "#%6x", &colour) != 1))
        return usage(argv[0]);

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(on_error);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || failed || attributes.map_state != IsViewable)
        return 1;
    if (argc == 2) {
        w = attributes.width;
        h = attributes.height;
    } else {
        // The part of the area inside the window.
        w = std::min(x + w, attributes.width) - std::max(x, 0);
        h = std::min(y + h, attributes.height) - std::max(y, 0);
        x = std::max(x, 0);
        y = std::max(y, 0);
        if (w <= 0 || h <= 0) {
            std::printf("0\n");
            return 0;
        }
    }
    XImage* image
        = XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image || failed)
        return 1;
    if (argc == 2) {
        std::printf("%dx%d %016llx\n", w, h, static_cast<unsigned long long>(checksum(*image)));
    } else {
        const Visual& v = *attributes.visual;
        long count = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const unsigned long p = XGetPixel(image, i, j);
                const unsigned rgb
                    = channel(p, v.red_mask) << 16 | channel(p, v.green_mask) << 8 | channel(p, v.blue_mask);
                count += rgb == colour;
            }
        std::printf("%ld\n", count);
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
