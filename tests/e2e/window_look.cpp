// A quick look at the pixels of an X window, for the end-to-end scripts'
// waits: ImageMagick gives the same answers but takes a tenth of a second or
// more to start on a busy machine; this reads the window through shared
// memory (MIT-SHM, when the display offers it) in a few milliseconds.
//   usage: e2e_window_look WINDOW_ID
//            prints the window's size and a checksum of its pixels: a window
//            that has finished redrawing gives the same line twice
//          e2e_window_look WINDOW_ID WxH+X+Y '#RRGGBB'
//            prints how many pixels of that colour the area holds
//          e2e_window_look --settle WINDOW_ID LIMIT
//            looks every 0.1 s until four looks in a row find the same
//            pixels, then prints the line of the first form; exit status 3
//            when the window still changes after LIMIT seconds
// WINDOW_ID is decimal, as xdotool prints it. Exit status 1 when the window
// cannot be read (gone, or not on screen), 2 on wrong arguments.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

bool failed = false;

int on_error(Display*, XErrorEvent*)
{
    failed = true;
    return 0;
}

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s WINDOW_ID [WxH+X+Y '#RRGGBB'] | --settle WINDOW_ID LIMIT\n", program);
    return 2;
}

bool parse_window(const char* text, unsigned long& window)
{
    char* end = nullptr;
    window = std::strtoul(text, &end, 0);
    return *text != '\0' && *end == '\0';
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

// A checksum of the bytes of each row that hold pixels, eight at a time:
// the same pixels give the same sum, a change almost surely another one.
std::uint64_t checksum(const XImage& image)
{
    std::uint64_t sum = 14695981039346656037ULL;
    const int row_bytes = (image.width * image.bits_per_pixel + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(image.data) + y * image.bytes_per_line;
        int i = 0;
        for (; i + 8 <= row_bytes; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + i, 8);
            sum = (sum ^ word) * 1099511628211ULL;
            sum ^= sum >> 29;
        }
        for (; i < row_bytes; ++i)
            sum = (sum ^ row[i]) * 1099511628211ULL;
    }
    return sum;
}

// Reads whole windows, through one shared-memory image reused while the
// window keeps its size, or through the X connection where the display has
// no MIT-SHM (or refuses it, as a remote display does).
class Looker
{
public:
    explicit Looker(Display* display) : display(display), use_shm(XShmQueryExtension(display)) { }
    ~Looker() { drop(); }
    Looker(const Looker&) = delete;
    Looker& operator=(const Looker&) = delete;

    // "WxH SUM" of the window, or "" when it cannot be read.
    std::string look(unsigned long window)
    {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes) || failed || attributes.map_state != IsViewable)
            return "";
        const int w = attributes.width, h = attributes.height;
        std::uint64_t sum = 0;
        if (use_shm && shm_image(attributes)) {
            if (!XShmGetImage(display, window, image, 0, 0, AllPlanes) || failed) {
                // The window may have changed size since its attributes.
                failed = false;
                drop();
                use_shm = false;
                return look(window);
            }
            sum = checksum(*image);
        } else {
            XImage* plain = XGetImage(display, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                      AllPlanes, ZPixmap);
            if (!plain || failed)
                return "";
            sum = checksum(*plain);
            XDestroyImage(plain);
        }
        char line[64];
        std::snprintf(line, sizeof line, "%dx%d %016llx", w, h, static_cast<unsigned long long>(sum));
        return line;
    }

private:
    // The shared image for a window of these attributes; false (and no
    // more shared memory) when it cannot be made.
    bool shm_image(const XWindowAttributes& attributes)
    {
        if (image && image->width == attributes.width && image->height == attributes.height)
            return true;
        drop();
        image
            = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
                              &info, static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height));
        if (!image) {
            use_shm = false;
            return false;
        }
        info.shmid
            = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
        if (info.shmid < 0) {
            XDestroyImage(image);
            image = nullptr;
            use_shm = false;
            return false;
        }
        info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
        info.readOnly = False;
        // Marked for removal at once: it goes when both sides have detached,
        // even if this program is killed.
        const bool attached = info.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &info);
        XSync(display, False);
        shmctl(info.shmid, IPC_RMID, nullptr);
        if (!attached || failed) {
            failed = false;
            if (info.shmaddr != reinterpret_cast<char*>(-1))
                shmdt(info.shmaddr);
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
            use_shm = false;
            return false;
        }
        return true;
    }

    void drop()
    {
        if (!image)
            return;
        XShmDetach(display, &info);
        XSync(display, False);
        shmdt(info.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
    }

    Display* display;
    bool use_shm;
    XImage* image = nullptr;
    XShmSegmentInfo info{};
};

int count_colour(Display* display, unsigned long window, int w, int h, int x, int y, unsigned colour)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || failed || attributes.map_state != IsViewable)
        return 1;
    // The part of the area inside the window.
    w = std::min(x + w, attributes.width) - std::max(x, 0);
    h = std::min(y + h, attributes.height) - std::max(y, 0);
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (w <= 0 || h <= 0) {
        std::printf("0\n");
        return 0;
    }
    XImage* image
        = XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image || failed)
        return 1;
    const Visual& v = *attributes.visual;
    long count = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const unsigned long p = XGetPixel(image, i, j);
            const unsigned rgb = channel(p, v.red_mask) << 16 | channel(p, v.green_mask) << 8 | channel(p, v.blue_mask);
            count += rgb == colour;
        }
    std::printf("%ld\n", count);
    XDestroyImage(image);
    return 0;
}

int settle(Looker& looker, unsigned long window, double limit)
{
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::duration<double>(limit);
    std::string previous;
    int still = 0;
    for (;;) {
        const std::string current = looker.look(window);
        if (current.empty())
            return 1;
        still = current == previous ? still + 1 : 0;
        if (still >= 3) {
            std::printf("%s\n", current.c_str());
            return 0;
        }
        previous = current;
        if (clock::now() >= end)
            return 3;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool settling = argc == 4 && std::strcmp(argv[1], "--settle") == 0;
    if (argc != 2 && argc != 4)
        return usage(argv[0]);
    unsigned long window = 0;
    if (!parse_window(argv[settling ? 2 : 1], window))
        return usage(argv[0]);
    double limit = 0;
    int w = 0, h = 0, x = 0, y = 0;
    unsigned colour = 0;
    if (settling) {
        char* end = nullptr;
        limit = std::strtod(argv[3], &end);
        if (*end != '\0' || !(limit > 0))
            return usage(argv[0]);
    } else if (argc == 4
               && (std::sscanf(argv[2], "%dx%d+%d+%d", &w, &h, &x, &y) != 4
                   || std::sscanf(argv[3], "#%6x", &colour) != 1)) {
        return usage(argv[0]);
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(on_error);
    int status = 0;
    if (argc == 4 && !settling) {
        status = count_colour(display, window, w, h, x, y, colour);
    } else {
        Looker looker(display);
        if (settling) {
            status = settle(looker, window, limit);
        } else {
            const std::string line = looker.look(window);
            if (line.empty())
                status = 1;
            else
                std::printf("%s\n", line.c_str());
        }
    }
    XCloseDisplay(display);
    return status;
}
