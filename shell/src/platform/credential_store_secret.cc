#include "platform/credential_store_secret.h"

#include <libsecret/secret.h>

#include <string>

namespace orvia::platform {
namespace {

const SecretSchema* entry_schema() {
  static const SecretSchema schema = [] {
    SecretSchema built{};
    built.name = "org.freedesktop.Secret.Generic";
    built.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    built.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    built.attributes[1] = {"username", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return built;
  }();
  return &schema;
}

std::string take_message(GError* error) {
  std::string message = error && error->message ? error->message : "unknown credential store error";
  if (error) g_error_free(error);
  return message;
}

// The two attributes that address one entry; the table borrows the entry's strings.
class Attributes {
 public:
  Attributes(const std::string& service, const std::string& user)
      : table_(g_hash_table_new(g_str_hash, g_str_equal)) {
    g_hash_table_insert(table_, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    g_hash_table_insert(table_, const_cast<char*>("username"), const_cast<char*>(user.c_str()));
  }
  ~Attributes() { g_hash_table_unref(table_); }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;
  GHashTable* get() const { return table_; }

 private:
  GHashTable* table_;
};

class SecretEntry final : public CredentialEntry {
 public:
  SecretEntry(SecretService* service, std::string_view service_name, std::string_view user)
      : service_(service), service_name_(service_name), user_(user) {}
  ~SecretEntry() override { g_object_unref(service_); }
  SecretEntry(const SecretEntry&) = delete;
  SecretEntry& operator=(const SecretEntry&) = delete;

  CredentialAnswer read() override {
    Attributes attributes(service_name_, user_);
    GError* error = nullptr;
    SecretValue* value =
        secret_service_lookup_sync(service_, entry_schema(), attributes.get(), nullptr, &error);
    if (error) return CredentialAnswer::failed(take_message(error));
    if (!value) return CredentialAnswer::no_entry();
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string text(bytes ? bytes : "", bytes ? length : 0);
    secret_value_unref(value);
    return CredentialAnswer::found(std::move(text));
  }

  CredentialAnswer write(std::string_view text) override {
    Attributes attributes(service_name_, user_);
    SecretValue* value =
        secret_value_new(text.data(), static_cast<gssize>(text.size()), "text/plain");
    const std::string label = user_ + " (" + service_name_ + ")";
    GError* error = nullptr;
    const gboolean stored =
        secret_service_store_sync(service_, entry_schema(), attributes.get(),
                                  SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr, &error);
    secret_value_unref(value);
    if (!stored || error) return CredentialAnswer::failed(take_message(error));
    return CredentialAnswer::done();
  }

  CredentialAnswer remove() override {
    Attributes attributes(service_name_, user_);
    GError* error = nullptr;
    const gboolean cleared =
        secret_service_clear_sync(service_, entry_schema(), attributes.get(), nullptr, &error);
    if (error) return CredentialAnswer::failed(take_message(error));
    return cleared ? CredentialAnswer::done() : CredentialAnswer::no_entry();
  }

 private:
  SecretService* service_;
  std::string service_name_;
  std::string user_;
};

}  // namespace

std::unique_ptr<CredentialEntry> SecretServiceStore::open(std::string_view service,
                                                          std::string_view user) {
  GError* error = nullptr;
  SecretService* connection = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (!connection || error) {
    if (error) g_error_free(error);
    if (connection) g_object_unref(connection);
    return nullptr;
  }
  return std::make_unique<SecretEntry>(connection, service, user);
}

}  // namespace orvia::platform
