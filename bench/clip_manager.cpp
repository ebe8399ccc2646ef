// SPDX-License-Identifier: GPL-3.0-or-later
// A clipboard manager reduced to what matters here: it owns CLIPBOARD_MANAGER,
// and when a program that ends asks it to keep its clipboard (SAVE_TARGETS,
// as Qt does for a clipboard it still owns at exit), it fetches the text and
// prints "saved: TEXT". bench/secrets_check.sh runs it beside the window to
// show that the window hands it nothing. Runs for the seconds given (30), then
// prints "saved nothing" if nothing came. "clip_manager --close WINDOW" asks a
// window to close as a window manager's close button does (WM_DELETE_WINDOW),
// for a display that has no window manager.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Waits for the next event of type, up to a second.
xcb_generic_event_t *WaitFor(xcb_connection_t *c, uint8_t type)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == type)
                return event;
            std::free(event);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return nullptr;
}

} // namespace

int CloseWindow(xcb_connection_t *c, xcb_window_t window)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(c, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    xcb_disconnect(c);
    return 0;
}

int main(int argc, char **argv)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "clip_manager: no display\n");
        return 1;
    }
    if (argc > 2 && std::strcmp(argv[1], "--close") == 0)
        return CloseWindow(c, xcb_window_t(std::strtoul(argv[2], nullptr, 0)));
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, 0, nullptr);
    const xcb_atom_t manager = Atom(c, "CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = Atom(c, "SAVE_TARGETS");
    const xcb_atom_t clipboard = Atom(c, "CLIPBOARD");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    const xcb_atom_t kept = Atom(c, "KESTROVA_KEPT");
    xcb_set_selection_owner(c, window, manager, XCB_CURRENT_TIME);
    xcb_flush(c);
    std::printf("ready\n");
    std::fflush(stdout);

    bool saved = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
            auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
            xcb_atom_t answer = XCB_ATOM_NONE;
            if (request->selection == manager && request->target == saveTargets) {
                // Keep the text of the clipboard its owner still offers.
                xcb_convert_selection(c, window, clipboard, utf8, kept, XCB_CURRENT_TIME);
                xcb_flush(c);
                if (xcb_generic_event_t *notify = WaitFor(c, XCB_SELECTION_NOTIFY)) {
                    xcb_get_property_reply_t *property = xcb_get_property_reply(
                        c, xcb_get_property(c, 1, window, kept, XCB_ATOM_ANY, 0, 1 << 20), nullptr);
                    if (property && xcb_get_property_value_length(property) > 0) {
                        const std::string text(static_cast<const char *>(xcb_get_property_value(property)),
                                               size_t(xcb_get_property_value_length(property)));
                        std::printf("saved: %s\n", text.c_str());
                        std::fflush(stdout);
                        saved = true;
                    }
                    std::free(property);
                    std::free(notify);
                }
                answer = request->property;
            }
            xcb_selection_notify_event_t reply = {};
            reply.response_type = XCB_SELECTION_NOTIFY;
            reply.time = request->time;
            reply.requestor = request->requestor;
            reply.selection = request->selection;
            reply.target = request->target;
            reply.property = answer;
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&reply));
            xcb_flush(c);
        }
        std::free(event);
    }
    if (!saved)
        std::printf("saved nothing\n");
    xcb_disconnect(c);
    return 0;
}
