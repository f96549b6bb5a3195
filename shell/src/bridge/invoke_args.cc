/*
 * Finds one named argument of a call, checks its JSON type and hands back a copy, or an error text
 * made by argument_error. The readers that require a key share find_arg for the lookup and pass
 * its error on unchanged, while a value of the wrong kind goes to wrong_type. Only optional_arg
 * cannot fail.
 */
#include "bridge/invoke_args.h"

namespace orvia::bridge {
namespace {

// The kind of a JSON value as an error names it; the value itself stays out of the text.
std::string kind_of(const Json& value) {
  // Signed and unsigned integers share one name, since the parser picks between them by the
  // number's sign and the page knows only integers.
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer";
    case Json::value_t::number_float:
      return "floating point";
    case Json::value_t::string:
      return "string";
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

// The pointer leads into `args` and holds only while that object lives unchanged, so the readers
// copy the value out before they return.
Result<const Json*> find_arg(const Json& args, std::string_view command, std::string_view key) {
  if (args.is_object()) {
    const auto found = args.find(key);
    if (found != args.end()) return &*found;
  }
  // For key "event" of command "c" the whole text reads "invalid args `event` for command `c`:
  // command c missing required key event".
  return Error{argument_error(
      command, key,
      "command " + std::string(command) + " missing required key " + std::string(key))};
}

Error wrong_type(std::string_view command, std::string_view key, const Json& value,
                 std::string_view expected) {
  return Error{argument_error(
      command, key, "invalid type: " + kind_of(value) + ", expected " + std::string(expected))};
}

}  // namespace

std::string argument_error(std::string_view command, std::string_view key,
                           std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
         "`: " + std::string(reason);
}

Result<std::string> text_arg(const Json& args, std::string_view command, std::string_view key) {
  auto found = find_arg(args, command, key);
  if (!found) return Error{found.error()};
  const Json& value = *found.value();
  if (!value.is_string()) return wrong_type(command, key, value, "a string");
  // Every text a page hands in may end up as a C string (a credential attribute, a log line),
  // which would end at the NUL and name something else.
  const auto& text = value.get_ref<const std::string&>();
  if (text.find('\0') != std::string::npos)
    return Error{argument_error(command, key, "a string holds a NUL character")};
  return text;
}

Result<bool> bool_arg(const Json& args, std::string_view command, std::string_view key) {
  auto found = find_arg(args, command, key);
  if (!found) return Error{found.error()};
  const Json& value = *found.value();
  if (!value.is_boolean()) return wrong_type(command, key, value, "a boolean");
  return value.get<bool>();
}

Result<std::int64_t> integer_arg(const Json& args, std::string_view command, std::string_view key) {
  auto found = find_arg(args, command, key);
  if (!found) return Error{found.error()};
  const Json& value = *found.value();
  // is_number_integer is true for unsigned values too, and one above INT64_MAX would turn negative
  // in the conversion. So 9223372036854775807 passes and 9223372036854775808 is refused, as is
  // 2.0, which is parsed as floating point.
  if (value.is_number_integer() &&
      !(value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX))
    return value.get<std::int64_t>();
  return wrong_type(command, key, value, "an integer");
}

Result<Json> value_arg(const Json& args, std::string_view command, std::string_view key) {
  auto found = find_arg(args, command, key);
  if (!found) return Error{found.error()};
  return *found.value();
}

// A missing key and a key written as null look the same to the caller; use value_arg where the
// difference matters.
Json optional_arg(const Json& args, std::string_view key) {
  if (args.is_object()) {
    const auto found = args.find(key);
    if (found != args.end()) return *found;
  }
  return {};  // null
}

}  // namespace orvia::bridge
