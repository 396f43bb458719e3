#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace cf {

// Every JSON the game writes goes through here: a string that is not UTF-8 (a label from a
// damaged translation table) is written with U+FFFD in place of its bad bytes, where the
// library's own default would throw in the middle of a run.
class JsonText {
public:
    // indent < 0: one line.
    static std::string Of(const nlohmann::ordered_json& value, int indent = -1) {
        return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
};

}  // namespace cf
