// A test's eyes and hands on an X server, with nothing but Xlib: reads a window's titles
// and pixels, and asks a window to close the way a window manager's close button does.
//   x_probe titles WINDOW         prints WM_NAME and _NET_WM_NAME, one per line
//   x_probe ink WINDOW X Y W H    prints how many dark pixels the rectangle holds
//   x_probe close WINDOW          sends WM_DELETE_WINDOW
//   x_probe frame WINDOW          prints the left, top, width and height of what the window
//                                 takes on the screen: the window manager's frame around it,
//                                 title bar and borders included, or the window itself
//   x_probe close-once-grown WINDOW X Y W H
//                                 waits until the rectangle has shown two different counts
//                                 of dark pixels above zero, then sends WM_DELETE_WINDOW
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "x_probe: %s\n", what);
  return 2;
}

std::string Property(Display* display, Window window, const char* name, const char* type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long rest = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, name, False);
  const Atom wanted = XInternAtom(display, type, False);
  if (XGetWindowProperty(display, window, property, 0, 1024, False, wanted, &actualType, &format,
                         &count, &rest, &data) != Success ||
      !data) {
    return "(none)";
  }
  std::string text(reinterpret_cast<char*>(data), count);
  XFree(data);
  return text;
}

// Dark: the sum of red, green and blue below that of a middle grey.
long CountInk(Display* display, Window window, int x, int y, unsigned w, unsigned h) {
  XImage* image = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
  if (!image) return -1;
  long ink = 0;
  for (unsigned row = 0; row < h; ++row) {
    for (unsigned column = 0; column < w; ++column) {
      const unsigned long pixel = XGetPixel(image, static_cast<int>(column), static_cast<int>(row));
      const unsigned long sum = ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff);
      if (sum < 3 * 128) ++ink;
    }
  }
  XDestroyImage(image);
  return ink;
}

// The window's outermost ancestor below the root, where a window manager has framed it, else
// the window itself: its place on the root window and its size, border included.
int PrintFrame(Display* display, Window window) {
  Window outer = window;
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, outer, &root, &parent, &children, &count)) {
      return Fail("cannot find the window's parent");
    }
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    outer = parent;
  }
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (!XGetGeometry(display, outer, &root, &x, &y, &width, &height, &border, &depth)) {
    return Fail("cannot read the frame's geometry");
  }
  std::printf("%d %d %u %u\n", x, y, width + 2 * border, height + 2 * border);
  return 0;
}

void SendClose(Display* display, Window window) {
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// Watches the ink of the rectangle grow, then closes the window: the drawing reached the
// screen while it was under way, and the close comes while it still is. Gives up after
// 10 s, so that a drawing that never grows fails the test instead of hanging it.
int CloseOnceGrown(Display* display, Window window, int x, int y, unsigned w, unsigned h) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  long first = 0;
  while (std::chrono::steady_clock::now() < giveUp) {
    const long ink = CountInk(display, window, x, y, w, h);
    if (ink < 0) return Fail("cannot read the window's pixels");
    if (first == 0) {
      first = ink;
    } else if (ink > 0 && ink != first) {
      SendClose(display, window);
      std::printf("%ld %ld\n", first, ink);
      return 0;
    }
    // Leaves the server time for the program's own requests.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return Fail("the ink did not grow");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) return Fail("usage: x_probe titles|ink|close|close-once-grown|frame WINDOW [X Y W H]");
  Display* display = XOpenDisplay(nullptr);
  if (!display) return Fail("cannot open the display");
  const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
  const std::string command = argv[1];
  int status = 0;
  if (command == "titles") {
    std::printf("%s\n%s\n", Property(display, window, "WM_NAME", "STRING").c_str(),
                Property(display, window, "_NET_WM_NAME", "UTF8_STRING").c_str());
  } else if (command == "ink" && argc == 7) {
    const long ink = CountInk(display, window, std::atoi(argv[3]), std::atoi(argv[4]),
                              static_cast<unsigned>(std::atoi(argv[5])),
                              static_cast<unsigned>(std::atoi(argv[6])));
    if (ink < 0) status = Fail("cannot read the window's pixels");
    else std::printf("%ld\n", ink);
  } else if (command == "close-once-grown" && argc == 7) {
    status = CloseOnceGrown(display, window, std::atoi(argv[3]), std::atoi(argv[4]),
                            static_cast<unsigned>(std::atoi(argv[5])),
                            static_cast<unsigned>(std::atoi(argv[6])));
  } else if (command == "frame") {
    status = PrintFrame(display, window);
  } else if (command == "close") {
    SendClose(display, window);
  } else {
    status = Fail("unknown command");
  }
  XCloseDisplay(display);
  return status;
}
