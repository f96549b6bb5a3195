// The operating system's credential store as the application commands see it: entries
// addressed by a service and a user name, each holding one secret text.
//
// A missing entry is reported apart from every other failure, and an entry that cannot be
// opened at all (no store reachable) apart from both. Calls block; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orvia {

// The service name of every entry the shell keeps.
inline constexpr std::string_view kCredentialService = "orvia";

// What one read, write or delete came to. `text` is the value read (Found) or the store's
// error text (Failed).
struct CredentialAnswer {
  enum class Status { Found, Done, NoEntry, Failed };
  Status status = Status::Failed;
  std::string text;

  static CredentialAnswer found(std::string value) { return {Status::Found, std::move(value)}; }
  static CredentialAnswer done() { return {Status::Done, {}}; }
  static CredentialAnswer no_entry() { return {Status::NoEntry, {}}; }
  static CredentialAnswer failed(std::string error) { return {Status::Failed, std::move(error)}; }
};

class CredentialEntry {
 public:
  virtual ~CredentialEntry() = default;
  // Found with the value, NoEntry, or Failed.
  virtual CredentialAnswer read() = 0;
  // Done or Failed.
  virtual CredentialAnswer write(std::string_view value) = 0;
  // Done, NoEntry, or Failed.
  virtual CredentialAnswer remove() = 0;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // Null when the entry cannot be opened (the store is unreachable).
  virtual std::unique_ptr<CredentialEntry> open(std::string_view service,
                                                std::string_view user) = 0;
};

}  // namespace orvia
