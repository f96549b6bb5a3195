// The JSON of the command bridge: the arguments pages send, the answers of the commands and
// the payloads of events. Objects keep their keys in the order they were written, so a page
// reads an answer's keys in the order its command wrote them, as it would read its own JSON.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace orvia::bridge {

using Json = nlohmann::ordered_json;

// Reads the JSON text `text` in time linear in its size (the ordered object's own parse looks
// every key up one by one). A key written twice keeps its first place and its last value, as
// a page's JSON.parse has it. Arrays and objects nested deeper than `max_depth` are refused as
// soon as the parse reaches them. The error is the reason: "nested deeper than {max_depth}
// levels", "a string holds a lone surrogate" or "not well-formed JSON text".
Result<Json> read_json(std::string_view text, std::size_t max_depth);

}  // namespace orvia::bridge
