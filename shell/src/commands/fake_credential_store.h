// An in-memory credential store for unit tests, with switches for each failure the real
// store can report and a count of every touch.
#pragma once

#include <map>
#include <string>

#include "commands/credential_store.h"

namespace orvia::testing {

// Keeps secrets in one map and hands out entries that work on it through a reference to the store,
// so the store must outlive them. Entries opened for the same address see each other's writes.
// Every call first counts a touch, then checks its failure switch, and only then uses the map, so
// a forced failure is counted but changes nothing.
class FakeCredentialStore final : public CredentialStore {
 public:
  std::unique_ptr<CredentialEntry> open(std::string_view service, std::string_view user) override {
    ++touches;
    if (unreachable) return nullptr;
    // Opening adds nothing to the map; an absent address shows up only as NoEntry from a later
    // read or remove.
    return std::make_unique<Entry>(*this, std::string(service) + "/" + std::string(user));
  }

  // Entries by "service/user".
  std::map<std::string, std::string> entries;
  // Checked only in open(), so entries opened before it is set keep working.
  bool unreachable = false;
  std::string read_error, write_error, delete_error;  // non-empty: that operation fails
  // Opening an entry and reading it once adds two.
  int touches = 0;

 private:
  class Entry final : public CredentialEntry {
   public:
    Entry(FakeCredentialStore& store, std::string address)
        : store_(store), address_(std::move(address)) {}
    CredentialAnswer read() override {
      ++store_.touches;
      if (!store_.read_error.empty()) return CredentialAnswer::failed(store_.read_error);
      const auto found = store_.entries.find(address_);
      return found == store_.entries.end() ? CredentialAnswer::no_entry()
                                           : CredentialAnswer::found(found->second);
    }
    CredentialAnswer write(std::string_view value) override {
      ++store_.touches;
      if (!store_.write_error.empty()) return CredentialAnswer::failed(store_.write_error);
      // Creates or overwrites, so a write needs no earlier entry.
      store_.entries[address_] = std::string(value);
      return CredentialAnswer::done();
    }
    CredentialAnswer remove() override {
      ++store_.touches;
      if (!store_.delete_error.empty()) return CredentialAnswer::failed(store_.delete_error);
      // The erased count is 1 or 0, so removing twice gives Done, then NoEntry.
      return store_.entries.erase(address_) ? CredentialAnswer::done()
                                            : CredentialAnswer::no_entry();
    }

   private:
    FakeCredentialStore& store_;
    std::string address_;
  };
};

}  // namespace orvia::testing
