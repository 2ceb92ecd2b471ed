/*
 * Records each call's method, printed parameters and first string argument, then answers from the
 * log's script or fails as a desktop would.
 */
#include "RecordingBus.h"

#include <stdexcept>

#include "pool/Exceptions.h"

namespace vl::test {

VariantPtr RecordingBus::Call(const BusMethod& method, GVariant* parameters) {
  // Sinks possibly floating parameters so the VariantPtr owns and frees them.
  const VariantPtr arguments(g_variant_ref_sink(parameters));
  BusCall call;
  call.Method = std::string(method.Service) + " " + method.Path + " " + method.Interface + "." + method.Name;
  // TRUE prints type annotations where the type is not the default, matching how tests write
  // expected parameters.
  gchar* printed = g_variant_print(arguments.get(), TRUE);
  call.Parameters = printed;
  g_free(printed);
  if (g_variant_n_children(arguments.get()) > 0) {
    const VariantPtr first(g_variant_get_child_value(arguments.get(), 0));
    if (g_variant_is_of_type(first.get(), G_VARIANT_TYPE_STRING))
      call.Text = g_variant_get_string(first.get(), nullptr);
  }
  // Logged before the answer is chosen, so a refused call still appears in the log.
  log_.Calls.push_back(call);
  // With no script, every call answers an empty tuple.
  const std::string reply = log_.Answer ? log_.Answer(method.Name) : "()";
  if (reply == "!") throw Exception("The desktop did not take the call: refused");
  GError* error = nullptr;
  GVariant* value = g_variant_parse(nullptr, reply.c_str(), nullptr, nullptr, &error);
  if (value == nullptr) {
    const std::string reason = error->message;
    g_error_free(error);
    // A malformed script throws runtime_error rather than Exception, keeping it apart from
    // scripted refusals.
    throw std::runtime_error("bad scripted reply " + reply + ": " + reason);
  }
  return VariantPtr(g_variant_ref_sink(value));
}

}  // namespace vl::test
