# The libraries a published show takes from the computer it plays on, as regular expressions over
# library names. Everything else the replayer loads travels with it (Elements/StartLibs/), so this
# list is the whole of what a show needs from another Linux desktop. Its own dependencies are not
# followed: the desktop brings them with the library.
#
# An entry belongs here only when every X11 desktop has it: the packages named beside each entry
# (Debian 12's names) are all in a stock desktop, the one the tests play published shows on
# (scripts/stock-root.sh: Debian's minimal base plus libx11-6 libx11-xcb1 libxcb1 libgl1 libegl1
# libfontconfig1 libfreetype6 fonts-dejavu-core libglib2.0-0 libdbus-1-3 libasound2 libpulse0). A
# library that only some desktops install travels, however common it is: libOpenGL.so.0 (libopengl0,
# which neither libgl1 nor libegl1 pulls in), libGLESv2.so.2 (libgles2) and
# libpulse-mainloop-glib.so.0 (libpulse-mainloop-glib0) are such.
set(VL_HOST_LIBRARIES
  # The C library family and the dynamic loader (libc6): a copy from another system cannot be mixed
  # with the loader that starts the program, and every program of the desktop needs them.
  "^ld-linux.*\\.so"
  "^linux-vdso\\.so"
  "^lib(c|m|pthread|dl|rt|resolv|util)\\.so"
  # The X11 client core (libx11-6, libx11-xcb1, libxcb1, and libxau6 and libxdmcp6 that libxcb1
  # pulls in): the desktop's X server (or XWayland) comes with the matching client.
  "^lib(X11|X11-xcb|xcb|Xau|Xdmcp)\\.so"
  # OpenGL through GLX and EGL (libgl1 with libglx0 and libgldispatch0, libegl1): these dispatch into
  # the graphics driver of the computer; a copy from the computer that built the show would not match
  # its drivers. The vendor-neutral front end libOpenGL.so.0 is only a thin table into libGLdispatch
  # and travels.
  "^lib(GL|EGL|GLX|GLdispatch)\\.so"
  # Fonts (libfontconfig1, libfreetype6): fontconfig reads the desktop's own configuration and font
  # folders in its own format.
  "^lib(fontconfig|freetype)\\.so"
  # GLib (libglib2.0-0, libglib2.0-0t64 on Debian 13): the desktop's session services and settings
  # are built on it.
  "^lib(glib|gobject|gio|gmodule|gthread)-2\\.0\\.so"
  # D-Bus (libdbus-1-3): the client library must speak the desktop's bus.
  "^libdbus-1\\.so"
  # Sound (libasound2, libpulse0; libasound2t64 on Debian 13): the ALSA and PulseAudio clients must
  # match the desktop's sound server and its configuration files.
  "^libasound\\.so"
  "^libpulse(-simple)?\\.so"
  "^libpulsecommon-.*\\.so")
