#pragma once

#include <nlohmann/json.hpp>

namespace cf {

class Scene;

// The game's observable state as JSON, with stable names: what scripts test with `expect` and
// what `--state` writes. Same seed and same input give the same dump, byte for byte.
class State {
public:
    static nlohmann::ordered_json Of(const Scene& scene);
};

}  // namespace cf
