// The JSON of the command bridge: the arguments pages send, the answers of the commands and
// the payloads of events. Objects keep their keys in the order they were written, so a page
// reads an answer's keys in the order its command wrote them, as it would read its own JSON.
#pragma once

#include <nlohmann/json.hpp>

namespace orvia::bridge {

using Json = nlohmann::ordered_json;

}  // namespace orvia::bridge
