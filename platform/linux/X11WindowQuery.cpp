/*
 * Answers whether any window on the X display carries a given WM_CLASS class or instance name.
 * WindowClassExists opens a fresh connection, swaps in an error handler that ignores every error
 * under a mutex, and AnyWindowHasClass then searches the window manager's _NET_CLIENT_LIST, the
 * root's children and their children, stopping at the first match. Each helper frees the Xlib
 * memory it receives, and a failed query counts as no windows.
 */
#include "platform/linux/X11WindowQuery.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <mutex>
#include <vector>

namespace platform::linux_desktop {
namespace {

// A window may close between listing it and asking for its class; such errors
// only mean "not this window".
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

bool HasClass(Display* display, Window window, const std::string& window_class)
{
    XClassHint hint {};
    if (XGetClassHint(display, window, &hint) == 0)
        return false;
    // Either field may match, and both strings are freed whether or not it did.
    const bool match = (hint.res_class != nullptr && window_class == hint.res_class)
        || (hint.res_name != nullptr && window_class == hint.res_name);
    if (hint.res_class != nullptr)
        XFree(hint.res_class);
    if (hint.res_name != nullptr)
        XFree(hint.res_name);
    return match;
}

std::vector<Window> Children(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    // A failed XQueryTree, such as on a window that has just closed, yields an empty list.
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

std::vector<Window> ClientList(Display* display, Window root)
{
    std::vector<Window> result;
    // With only_if_exists set to True, an atom no client has made returns None, meaning no window
    // manager published a list.
    const Atom client_list = XInternAtom(display, "_NET_CLIENT_LIST", True);
    if (client_list == None)
        return result;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so up to 2^20 windows are read in one call.
    if (XGetWindowProperty(
            display, root, client_list, 0, 1L << 20, False, XA_WINDOW, &type, &format, &count, &remaining, &data)
            == Success
        && data != nullptr) {
        if (type == XA_WINDOW && format == 32) {
            // Xlib hands format-32 data to the client as an array of long, not of 32-bit values,
            // hence unsigned long.
            const auto* windows = reinterpret_cast<const unsigned long*>(data);
            result.assign(windows, windows + count);
        }
        XFree(data);
    }
    return result;
}

bool AnyWindowHasClass(Display* display, const std::string& window_class)
{
    const Window root = DefaultRootWindow(display);
    for (Window client : ClientList(display, root)) {
        if (HasClass(display, client, window_class))
            return true;
    }
    for (Window top : Children(display, root)) {
        if (HasClass(display, top, window_class))
            return true;
        for (Window inner : Children(display, top)) {
            if (HasClass(display, inner, window_class))
                return true;
        }
    }
    return false;
}

} // namespace

bool X11WindowQuery::WindowClassExists(const std::string& window_class)
{
    // The error handler is process-wide; one query at a time keeps it ours.
    static std::mutex query_mutex;
    const std::lock_guard lock(query_mutex);

    // The deleter closes the connection on every return path.
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return false;
    const auto previous_handler = XSetErrorHandler(IgnoreXError);
    const bool found = AnyWindowHasClass(display.get(), window_class);
    // XSync makes errors from the requests above arrive while the ignoring handler is still
    // installed.
    XSync(display.get(), False);
    XSetErrorHandler(previous_handler);
    return found;
}

} // namespace platform::linux_desktop
