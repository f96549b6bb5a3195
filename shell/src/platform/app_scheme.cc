#include "platform/app_scheme.h"

#include <string>

#include "assets/asset_resolver.h"
#include "platform/owned.h"

namespace orvia::platform {
namespace {

void finish_not_found(WebKitURISchemeRequest* request, const std::string& uri) {
  const GErrorHolder error(
      g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such page: %s", uri.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

void serve_request(WebKitURISchemeRequest* request, gpointer) {
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  const Owned<GUri, g_uri_unref> parsed(
      g_uri_parse(uri.c_str(), G_URI_FLAGS_ENCODED_PATH, nullptr));
  const bool our_host = parsed && g_uri_get_host(parsed.get()) &&
                        std::string(g_uri_get_host(parsed.get())) == kAppHost;
  // The resolver decodes the path itself, so it gets the path as it came.
  const std::string path = parsed ? g_uri_get_path(parsed.get()) : "";
  if (!our_host) {
    finish_not_found(request, uri);
    return;
  }
  auto asset = assets::serve_embedded(path);
  if (!asset) {
    finish_not_found(request, uri);
    return;
  }
  auto* body = new std::string(std::move(asset->body));
  const auto size = body->size();
  const Owned<GBytes, g_bytes_unref> bytes(g_bytes_new_with_free_func(
      body->data(), size, [](gpointer p) { delete static_cast<std::string*>(p); }, body));
  const GObjectRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  const GObjectRef<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_content_type(response.get(), asset->mime_type.c_str());
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_app_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, kAppScheme, serve_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace orvia::platform
