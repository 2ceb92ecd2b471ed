#pragma once
// A person at a virtual X server, through the test's own connection: the windows they see, their
// order on the screen, and their keys (XTEST). Include it last: Xlib's macros (None, Bool, KeyPress)
// would clash with names declared after it.

#include <QString>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vl::test {

class ScreenPerson {
 public:
  // A window may go between being found and being asked about (a show that ends, a window the window
  // manager is still mapping): Xlib's default handler would then end the test program, where the
  // callers look again. Errors of the test's own connection are therefore taken as answers.
  explicit ScreenPerson(const QString& display) : display_(XOpenDisplay(display.toLocal8Bit().constData())) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~ScreenPerson() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  ScreenPerson(const ScreenPerson&) = delete;
  ScreenPerson& operator=(const ScreenPerson&) = delete;
  bool Connected() const { return display_ != nullptr; }

  // The window on the screen with this title, or 0 (top-level windows of a screen no window manager
  // frames).
  ::Window WindowTitled(const std::string& wanted) const {
    ::Window found = 0, rootWindow = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &rootWindow, &parent, &children, &count) == 0)
      return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
        continue;
      if (Title(children[i]) == wanted) found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // The windows the window manager manages, from the bottom of the screen's stack to its top.
  std::vector<::Window> ManagedBottomToTop() const {
    std::vector<::Window> windows;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom stacking = XInternAtom(display_, "_NET_CLIENT_LIST_STACKING", False);
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), stacking, 0, 4096, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
      const auto* list = reinterpret_cast<const ::Window*>(data);
      windows.assign(list, list + count);
    }
    if (data != nullptr) XFree(data);
    return windows;
  }

  std::string Title(::Window window) const {
    char* title = nullptr;
    std::string text;
    if (XFetchName(display_, window, &title) != 0 && title != nullptr) text = title;
    if (title != nullptr) XFree(title);
    return text;
  }

  // The key `keysym` typed into `window`, with Ctrl held when `control`.
  void Type(::Window window, KeySym keysym, bool control = false) {
    // A window the window manager has not shown yet refuses the focus (BadMatch); the keys then go
    // wherever the focus is, and a caller that waits for their effect types them again.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    const KeyCode ctrl = XKeysymToKeycode(display_, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (control) XTestFakeKeyEvent(display_, ctrl, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (control) XTestFakeKeyEvent(display_, ctrl, False, CurrentTime);
    XSync(display_, False);
  }
  void PressEnter(::Window window) { Type(window, XK_Return); }

 private:
  Display* display_;
};

}  // namespace vl::test
