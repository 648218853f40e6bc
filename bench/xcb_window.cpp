// The floor for scale: what mapping a window of form1's size (582 x 365) with one line
// of text costs with no toolkit at all, straight on xcb with the server's core font. It
// reports like the paint probe: "painted NS" once its first expose has been drawn and the
// server has carried it out, then "peak-rss-kib N", and exits (QUIZ_BENCH_MODE
// first-window) or waits for input as usual (idle).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>
#include <xcb/xcb.h>

namespace {

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

long peakResidentKib() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kib;
}

struct Freer {
    void operator()(void* p) const { std::free(p); }
};

} // namespace

int main() {
    const char* mode = std::getenv("QUIZ_BENCH_MODE");
    const bool idle = mode && std::string_view(mode) == "idle";
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t windowValues[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 582, 365, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, windowValues);
    constexpr std::string_view title = "Form1";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, title.size(), title.data());

    const xcb_font_t font = xcb_generate_id(connection);
    constexpr std::string_view fontName = "fixed";
    xcb_open_font(connection, font, fontName.size(), fontName.data());
    const xcb_gcontext_t context = xcb_generate_id(connection);
    const uint32_t contextValues[] = {screen->black_pixel, screen->white_pixel, font};
    xcb_create_gc(connection, context, window, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT,
                  contextValues);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    constexpr std::string_view text = "Physics 11 Light quanta";
    bool painted = false;
    while (std::unique_ptr<xcb_generic_event_t, Freer> event{xcb_wait_for_event(connection)}) {
        if ((event->response_type & 0x7f) != XCB_EXPOSE || painted)
            continue;
        xcb_image_text_8(connection, text.size(), window, context, 10, 20, text.data());
        // Painted means on the screen, as for the probe: the server has answered a request
        // sent after the drawing.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        painted = true;
        std::printf("painted %lld\n", nowNs());
        if (!idle) {
            std::printf("peak-rss-kib %ld\n", peakResidentKib());
            std::fflush(stdout);
            std::_Exit(0);
        }
        std::fflush(stdout);
    }
    return 0;
}
