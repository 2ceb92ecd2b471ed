/*
 * Gives the desktop backends one blocking D-Bus method call on the session bus, plus a check that
 * text can travel over it. SessionBus connects on its first Call and keeps that connection for
 * every later call, and the destructor unrefs it. Any failure, in connecting or in the call
 * itself, becomes an Exception carrying GLib's message.
 */
#include "platform/desktop/DesktopBus.h"

#include <gio/gio.h>

#include "pool/Exceptions.h"

namespace vl {

namespace {

// A desktop that does not answer within this time is taken as not answering at all.
constexpr int kCallTimeoutMs = 10000;

// Frees the error it reads, so each GError may be handed here only once; a null error gives a
// generic reason.
std::string TakeError(GError* error) {
  std::string reason = error != nullptr ? error->message : "unknown failure";
  if (error != nullptr) g_error_free(error);
  return reason;
}

class SessionBus : public IDesktopBus {
 public:
  ~SessionBus() override {
    if (connection_ != nullptr) g_object_unref(connection_);
  }

  VariantPtr Call(const BusMethod& method, GVariant* parameters) override {
    // Taken over at once, so that a failed connection does not leak it.
    VariantPtr arguments(parameters != nullptr ? g_variant_ref_sink(parameters) : nullptr);
    GError* error = nullptr;
    // A failed connect leaves connection_ null, so the next call tries to connect again.
    if (connection_ == nullptr) {
      connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
      if (connection_ == nullptr)
        throw Exception("The desktop's session bus cannot be reached: " + TakeError(error));
    }
    GVariant* reply = g_dbus_connection_call_sync(connection_, method.Service, method.Path, method.Interface,
                                                  method.Name, arguments.get(), nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (reply == nullptr)
      throw Exception(std::string("The desktop did not take the call ") + method.Interface + "." +
                      method.Name + ": " + TakeError(error));
    // The reply's reference now belongs to the VariantPtr, which unrefs it; the sunk arguments are
    // released when the method returns.
    return VariantPtr(reply);
  }

 private:
  GDBusConnection* connection_ = nullptr;
};

}  // namespace

std::unique_ptr<IDesktopBus> SessionDesktopBus() {
  return std::make_unique<SessionBus>();
}

void RequireUtf8(const std::string& text, const std::string& what) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    throw Exception("The desktop cannot be given " + what + " \"" + text + "\": its name is not UTF-8 text.");
}

}  // namespace vl
