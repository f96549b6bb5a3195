#include "bridge/json.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvia::bridge {
namespace {

// Builds the value from the parser's events. Each open array or object keeps an index of its
// keys, so that placing a member costs the same however many came before it.
class LinearBuilder final : public nlohmann::json_sax<Json> {
 public:
  explicit LinearBuilder(std::size_t max_depth) : max_depth_(max_depth) {}

  bool null() override { return place(Json()); }
  bool boolean(bool value) override { return place(Json(value)); }
  bool number_integer(number_integer_t value) override { return place(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return place(Json(value)); }
  bool number_float(number_float_t value, const string_t&) override { return place(Json(value)); }
  bool string(string_t& value) override { return place(Json(std::move(value))); }
  bool binary(binary_t& value) override { return place(Json::binary(std::move(value))); }

  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool key(string_t& key) override {
    open_.back().key = std::move(key);
    return true;
  }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    fault_ = std::string_view(error.what()).find("surrogate") != std::string_view::npos
                 ? "a string holds a lone surrogate"
                 : "not well-formed JSON text";
    return false;
  }

  Result<Json> result() {
    if (!fault_.empty()) return Error{fault_};
    return std::move(root_);
  }

 private:
  struct Open {
    Json* value;
    std::unordered_map<std::string, std::size_t> keys;  // key → its place in the object
    std::string key;                                    // the key of the member to come
  };

  // Puts `value` where the parse stands; the place of a container that is opened.
  Json* put(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Open& parent = open_.back();
    if (parent.value->is_array()) {
      parent.value->push_back(std::move(value));
      return &parent.value->back();
    }
    auto& members = parent.value->get_ref<Json::object_t&>();
    using Members = Json::object_t::Container;  // the plain vector: no search on insert
    const auto [known, fresh] = parent.keys.try_emplace(parent.key, members.size());
    if (!fresh) {
      Json& member = members.Members::operator[](known->second).second;
      member = std::move(value);
      return &member;
    }
    members.Members::emplace_back(std::move(parent.key), std::move(value));
    return &members.Members::back().second;
  }

  bool place(Json value) {
    put(std::move(value));
    return true;
  }

  // A container stays where it was put while it is open: its parent takes nothing else then.
  bool open(Json empty) {
    if (open_.size() >= max_depth_) {
      fault_ = "nested deeper than " + std::to_string(max_depth_) + " levels";
      return false;
    }
    open_.push_back({put(std::move(empty)), {}, {}});
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  std::size_t max_depth_;
  Json root_;
  std::vector<Open> open_;
  std::string fault_;
};

}  // namespace

Result<Json> read_json(std::string_view text, std::size_t max_depth) {
  LinearBuilder builder(max_depth);
  Json::sax_parse(text.begin(), text.end(), &builder);
  return builder.result();
}

}  // namespace orvia::bridge
