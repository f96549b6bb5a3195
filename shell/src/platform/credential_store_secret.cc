/*
 * Reads, stores and removes single credentials through libsecret's blocking calls. open() gets a
 * connection to the service and moves it into a SecretEntry, which builds a fresh attribute table
 * for each operation. The entry turns libsecret's result and GError into a CredentialAnswer,
 * keeping a failure apart from an entry that does not exist.
 */
#include "platform/credential_store_secret.h"

#include <libsecret/secret.h>

#include <string>

#include "platform/owned.h"

namespace orvia::platform {
namespace {

using SecretValueRef = Owned<SecretValue, secret_value_unref>;

const SecretSchema* entry_schema() {
  static const SecretSchema schema = [] {
    // Zeroed first, because libsecret reads the attributes up to the first one with a null name.
    SecretSchema built{};
    built.name = "org.freedesktop.Secret.Generic";
    // Lookups go by the attributes alone, so an item stored under another schema name is found
    // too.
    built.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    built.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    built.attributes[1] = {"username", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return built;
  }();
  return &schema;
}

// The fallback text also serves write(), where the store can report failure without setting an
// error.
std::string message_of(const GErrorHolder& error) {
  return error && error.get()->message ? error.get()->message : "unknown credential store error";
}

// The two attributes that address one entry; the table borrows the entry's strings.
class Attributes {
 public:
  // The table has no destroy functions, so dropping it frees neither keys nor values. Both strings
  // must outlive it; a temporary would leave dangling pointers.
  Attributes(const std::string& service, const std::string& user)
      : table_(g_hash_table_new(g_str_hash, g_str_equal)) {
    g_hash_table_insert(table_.get(), const_cast<char*>("service"),
                        const_cast<char*>(service.c_str()));
    g_hash_table_insert(table_.get(), const_cast<char*>("username"),
                        const_cast<char*>(user.c_str()));
  }
  GHashTable* get() const { return table_.get(); }

 private:
  Owned<GHashTable, g_hash_table_unref> table_;
};

// Keeps its own copies of both names, since open() receives views and the attribute tables point
// into these strings.
class SecretEntry final : public CredentialEntry {
 public:
  SecretEntry(GObjectRef<SecretService> service, std::string_view service_name,
              std::string_view user)
      : service_(std::move(service)), service_name_(service_name), user_(user) {}

  CredentialAnswer read() override {
    Attributes attributes(service_name_, user_);
    GErrorHolder error;
    const SecretValueRef value(secret_service_lookup_sync(service_.get(), entry_schema(),
                                                          attributes.get(), nullptr, error.out()));
    // The error comes first: a null value means "no entry" only when no error was set.
    if (error) return CredentialAnswer::failed(message_of(error));
    if (!value) return CredentialAnswer::no_entry();
    gsize length = 0;
    // The bytes belong to `value`, so they are copied before it is released, and by length, so
    // that a zero byte does not cut them short.
    const gchar* bytes = secret_value_get(value.get(), &length);
    return CredentialAnswer::found(std::string(bytes ? bytes : "", bytes ? length : 0));
  }

  CredentialAnswer write(std::string_view text) override {
    Attributes attributes(service_name_, user_);
    // The length is passed because a string_view need not end in a zero byte.
    const SecretValueRef value(
        secret_value_new(text.data(), static_cast<gssize>(text.size()), "text/plain"));
    // A name for people to read in a keyring program, such as "alice (orvia)"; lookups do not use
    // it.
    const std::string label = user_ + " (" + service_name_ + ")";
    GErrorHolder error;
    // An item with the same attributes in the default collection is updated, so writing twice
    // leaves one entry.
    const gboolean stored = secret_service_store_sync(
        service_.get(), entry_schema(), attributes.get(), SECRET_COLLECTION_DEFAULT, label.c_str(),
        value.get(), nullptr, error.out());
    if (!stored || error) return CredentialAnswer::failed(message_of(error));
    return CredentialAnswer::done();
  }

  CredentialAnswer remove() override {
    Attributes attributes(service_name_, user_);
    GErrorHolder error;
    const gboolean cleared = secret_service_clear_sync(service_.get(), entry_schema(),
                                                       attributes.get(), nullptr, error.out());
    if (error) return CredentialAnswer::failed(message_of(error));
    // FALSE without an error means that nothing matched.
    return cleared ? CredentialAnswer::done() : CredentialAnswer::no_entry();
  }

 private:
  GObjectRef<SecretService> service_;
  std::string service_name_;
  std::string user_;
};

}  // namespace

std::unique_ptr<CredentialEntry> SecretServiceStore::open(std::string_view service,
                                                          std::string_view user) {
  GErrorHolder error;
  // Asking for the session here makes a failure to set it up show in open() and not in the first
  // read or write.
  GObjectRef<SecretService> connection(
      secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out()));
  if (!connection || error) return nullptr;
  return std::make_unique<SecretEntry>(std::move(connection), service, user);
}

}  // namespace orvia::platform
