#pragma once

namespace cf {

// The side a cell or a shot fights for; shots and enemy bodies hurt only the other side.
enum class Team { Player = 0, Enemy = 1 };

}  // namespace cf
