// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardX11.h"

#include <xcb/xcb.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <poll.h>

namespace {

// Holds the X11 CLIPBOARD selection through a single xcb connection and hands the value to clients
// that ask for it. The calls depend on their order: Take sets up the connection, atoms, window and
// ownership time that Serve and GiveUp read. Serve passes each request to Answer, which writes the
// data into a property of the asking window and then notifies it. A lost selection is remembered
// in m_lost, which ends Serve and turns GiveUp into a no-op.
constexpr char SecretHint[] = "secret";

// The enumerators index both AtomNames and m_atoms, so the names must stand in this order and
// AtomCount must stay last. A forgotten name would still compile and leave an empty entry at the
// end.
enum TAtom : std::size_t { Clipboard, Targets, Timestamp, Utf8String, Text, TextPlainUtf8, PasswordHint, AtomCount };

constexpr std::array<std::string_view, AtomCount> AtomNames = {"CLIPBOARD",
                                                               "TARGETS",
                                                               "TIMESTAMP",
                                                               "UTF8_STRING",
                                                               "TEXT",
                                                               "text/plain;charset=utf-8",
                                                               "x-kde-passwordManagerHint"};

// Borrows the value, which must outlive the object, and owns the connection. Copying is deleted
// because two destructors would disconnect the same connection.
class TSelectionOwner
{
public:
    TSelectionOwner(const unsigned char *value, std::size_t size) : m_value(value), m_size(size) {}
    ~TSelectionOwner()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    TSelectionOwner(const TSelectionOwner &) = delete;
    TSelectionOwner &operator=(const TSelectionOwner &) = delete;

    // Connects, makes the window that owns the selection and takes it.
    bool Take()
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        // xcb_connect reports failure through an error state, not a null pointer; the destructor
        // releases such a connection too.
        if (xcb_connection_has_error(m_connection))
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        // Walks to the screen that DISPLAY names: ":0.1" gives screenNumber 1, so one step. A
        // number past the last screen ends with rem at 0.
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem == 0)
            return false;

        // The requests go out together before the first reply is read, which costs about one round
        // trip instead of seven.
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
        for (std::size_t i = 0; i < AtomCount; ++i)
            cookies[i] =
                xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(AtomNames[i].size()), AtomNames[i].data());
        for (std::size_t i = 0; i < AtomCount; ++i) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookies[i], nullptr);
            if (!reply)
                return false;
            m_atoms[i] = reply->atom;
            std::free(reply);
        }

        m_window = xcb_generate_id(m_connection);
        // Property changes are needed for the time stamp below. Selection requests and clears
        // reach the owner without being selected in a mask.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        // The selection is taken at a real server time, got from an empty
        // change of a property of our own window.
        xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(m_connection);
        while (xcb_generic_event_t *event = xcb_wait_for_event(m_connection)) {
            // The top bit marks events sent by another client with SendEvent; masking it leaves
            // the event type.
            const bool stamped = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            if (stamped)
                m_time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
            std::free(event);
            if (stamped)
                break;
        }
        // Still unset when the connection broke before the property event arrived, since the wait
        // then ends with a null event.
        if (m_time == XCB_CURRENT_TIME)
            return false;

        xcb_set_selection_owner(m_connection, m_window, m_atoms[Clipboard], m_time);
        // The server may ignore a request for ownership without an error, so the owner is read
        // back. A missing reply counts as not taken.
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_atoms[Clipboard]), nullptr);
        const bool taken = owner && owner->owner == m_window;
        std::free(owner);
        return taken;
    }

    // Answers requests until the deadline or until the selection is lost.
    void Serve(std::chrono::steady_clock::time_point deadline)
    {
        const int fd = xcb_get_file_descriptor(m_connection);
        for (;;) {
            // The queue is drained before poll: xcb may already have read events from the socket
            // while waiting for replies, and poll would not report those.
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const uint8_t type = event->response_type & 0x7f;
                if (type == XCB_SELECTION_REQUEST)
                    Answer(*reinterpret_cast<xcb_selection_request_event_t *>(event));
                else if (type == XCB_SELECTION_CLEAR)
                    m_lost = true;
                std::free(event);
                if (m_lost)
                    return;
            }
            if (xcb_connection_has_error(m_connection))
                return;
            xcb_flush(m_connection);
            // Worked out anew in each round, so requests and interrupted waits do not extend the
            // time. Less than a millisecond left counts as 0 and ends the loop.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return;
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
                return;
        }
    }

    // Gives the selection up unless someone took it meanwhile: with the time
    // at which it was taken, the server ignores the request once a later
    // owner has it.
    void GiveUp()
    {
        if (m_lost || xcb_connection_has_error(m_connection))
            return;
        xcb_set_selection_owner(m_connection, XCB_NONE, m_atoms[Clipboard], m_time);
        // The focus itself does not matter: its reply shows that the server has handled the
        // request before it, which a disconnect straight away could otherwise cut off.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    // STRING means Latin-1, which agrees with UTF-8 just for bytes below 0x80: "é" is C3 A9 in
    // UTF-8 and would arrive as two characters.
    bool IsAscii() const
    {
        for (std::size_t i = 0; i < m_size; ++i) {
            if (m_value[i] >= 0x80)
                return false;
        }
        return true;
    }

    // The server's limit counts units of 4 bytes: 65535 units are 262140 bytes, which leaves room
    // for a value of 262116. A larger one is refused in Answer, not sent in pieces.
    bool Fits(std::size_t bytes) const
    {
        // A ChangeProperty request is 24 bytes before its data.
        return bytes + 24 <= std::size_t(xcb_get_maximum_request_length(m_connection)) * 4;
    }

    // count is in items of format bits, not in bytes: seven atoms at format 32 are count 7, or 28
    // bytes.
    void Put(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, uint8_t format, uint32_t count,
             const void *data)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, requestor, property, type, format, count, data);
    }

    // Sends one notification for every request, including refused ones, as the asking client waits
    // for it. The property is written first, so the data is there when the notification arrives.
    void Answer(const xcb_selection_request_event_t &request)
    {
        // An old client may name no property: the target stands for it.
        const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
        const xcb_atom_t target = request.target;
        bool answered = false;
        if (request.selection == m_atoms[Clipboard] && request.owner == m_window) {
            const bool ascii = IsAscii();
            if (target == m_atoms[Targets]) {
                // Six targets, plus STRING for ASCII, fit the eight slots. A target added here
                // also needs a branch below.
                std::array<xcb_atom_t, 8> targets{};
                uint32_t count = 0;
                for (const TAtom atom : {Targets, Timestamp, Utf8String, TextPlainUtf8, Text, PasswordHint})
                    targets[count++] = m_atoms[atom];
                if (ascii)
                    targets[count++] = XCB_ATOM_STRING;
                Put(request.requestor, property, XCB_ATOM_ATOM, 32, count, targets.data());
                answered = true;
            } else if (target == m_atoms[Timestamp]) {
                Put(request.requestor, property, XCB_ATOM_INTEGER, 32, 1, &m_time);
                answered = true;
            } else if (target == m_atoms[PasswordHint]) {
                // The size leaves out the terminating null, so 6 bytes are sent.
                Put(request.requestor, property, m_atoms[PasswordHint], 8, sizeof SecretHint - 1, SecretHint);
                answered = true;
            } else if ((target == m_atoms[Utf8String] || target == m_atoms[TextPlainUtf8] || target == m_atoms[Text] ||
                        (target == XCB_ATOM_STRING && ascii)) &&
                       Fits(m_size)) {
                // TEXT is answered in the encoding of our choice.
                const xcb_atom_t type = target == m_atoms[Text] ? m_atoms[Utf8String] : target;
                Put(request.requestor, property, type, 8, static_cast<uint32_t>(m_size), m_value);
                answered = true;
            }
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = target;
        // No property in the notification tells the client that its request was refused.
        notify.property = answered ? property : XCB_NONE;
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&notify));
        xcb_flush(m_connection);
    }

    const unsigned char *m_value;
    std::size_t m_size;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = XCB_NONE;
    // XCB_CURRENT_TIME doubles as "no server time yet", which Take checks.
    xcb_timestamp_t m_time = XCB_CURRENT_TIME;
    std::array<xcb_atom_t, AtomCount> m_atoms{};
    bool m_lost = false;
};

} // namespace

int ServeX11Clipboard(const unsigned char *value, std::size_t size, int seconds, bool (*inCare)())
{
    TSelectionOwner owner(value, size);
    // inCare runs only after a successful Take. If it fails, the destructor disconnects, and the
    // server drops the selection together with the window.
    if (!owner.Take() || !inCare())
        return 1;
    // The time starts here, so connecting and reporting to the starter do not shorten it.
    owner.Serve(std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
    owner.GiveUp();
    return 0;
}
