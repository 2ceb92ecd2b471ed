#pragma once
// The session's message bus, as the desktop backends that are driven over D-Bus see it: one method
// call at a time, parameters and reply as GLib variants. Tests put a recording bus in its place.

#include <glib.h>

#include <memory>
#include <string>

namespace vl {

struct VariantRelease {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantRelease>;

// A method of an object on the bus.
struct BusMethod {
  const char* Service;
  const char* Path;
  const char* Interface;
  const char* Name;
};

class IDesktopBus {
 public:
  virtual ~IDesktopBus() = default;
  // Calls the method with the parameters (a tuple; a floating reference is taken over) and returns
  // its reply tuple. Raises Exception with the bus's reason when the call fails.
  virtual VariantPtr Call(const BusMethod& method, GVariant* parameters) = 0;
};

// The session bus, connected on the first call.
std::unique_ptr<IDesktopBus> SessionDesktopBus();

// Raises Exception when the text is not UTF-8, which the bus (and any script) cannot carry.
void RequireUtf8(const std::string& text, const std::string& what);

}  // namespace vl
