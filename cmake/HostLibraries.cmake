# The libraries a published show takes from the computer it plays on, as regular expressions over
# library names. Everything else the replayer loads travels with it (Elements/StartLibs/), so this
# list is the whole of what a show needs from another Linux desktop. Its own dependencies are not
# followed: the desktop brings them with the library.
#
# The build bundles by it (cmake/BundleReplayer.cmake), and the test that plays a published show in a
# bare root file system copies exactly these libraries from the host, so the two cannot drift apart.
set(VL_HOST_LIBRARIES
  # The C library family and the dynamic loader: a copy from another system cannot be mixed with the
  # loader that starts the program, and every program of the desktop needs them.
  "^ld-linux.*\\.so"
  "^linux-vdso\\.so"
  "^lib(c|m|pthread|dl|rt|resolv|util)\\.so"
  # The X11 client core: the desktop's X server (or XWayland) comes with the matching client.
  "^lib(X11|X11-xcb|xcb|Xau|Xdmcp)\\.so"
  # OpenGL and EGL: these dispatch into the graphics driver of the computer; a copy from the
  # computer that built the show would not match its drivers.
  "^lib(GL|EGL|GLX|GLdispatch|OpenGL|GLESv2)\\.so"
  # Fonts: fontconfig reads the desktop's own configuration and font folders in its own format.
  "^lib(fontconfig|freetype)\\.so"
  # GLib: the desktop's session services and settings are built on it.
  "^lib(glib|gobject|gio|gmodule|gthread)-2\\.0\\.so"
  # D-Bus: the client library must speak the desktop's bus.
  "^libdbus-1\\.so"
  # Sound: the ALSA and PulseAudio clients must match the desktop's sound server and its
  # configuration files.
  "^libasound\\.so"
  "^libpulse(-simple|-mainloop-glib)?\\.so"
  "^libpulsecommon-.*\\.so")
