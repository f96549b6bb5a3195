// Reading the named arguments of one invocation. Every error names the command and the
// key, so that the page learns which argument was wrong; values never appear in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/json.h"
#include "core/result.h"

namespace orvia::bridge {

// What a command answers: a JSON value (null for nothing) or an error text.
using Answer = Result<Json>;

// "invalid args `{key}` for command `{command}`: {reason}"
std::string argument_error(std::string_view command, std::string_view key, std::string_view reason);

// The argument `key` of `args` (a JSON object; anything else counts as holding no keys).
// A missing key fails with "command {command} missing required key {key}", a value of
// another type with "invalid type: {found}, expected {expected}"; a text holding a NUL
// character with "a string holds a NUL character".
Result<std::string> text_arg(const Json& args, std::string_view command, std::string_view key);
Result<bool> bool_arg(const Json& args, std::string_view command, std::string_view key);
Result<std::int64_t> integer_arg(const Json& args, std::string_view command, std::string_view key);
// Any JSON value, null included.
Result<Json> value_arg(const Json& args, std::string_view command, std::string_view key);

// Arguments nested deeper than this are refused as soon as the parse reaches the level.
inline constexpr std::size_t kMaxArgumentDepth = 512;

// The value of `key`, or null when `args` does not hold it.
Json optional_arg(const Json& args, std::string_view key);

}  // namespace orvia::bridge
