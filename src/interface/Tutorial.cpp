#include "interface/Tutorial.h"

#include "engine/core/GameObject.h"
#include "flow/Data.h"

namespace cf {

void Tutorial::Start() {
    if (isComplete()) Hide();
}

int Tutorial::index() const {
    return Data::Get("Tutorial", 0);
}

bool Tutorial::isComplete() const {
    return index() >= static_cast<int>(positions.size());
}

void Tutorial::Hide() {
    gameObject().SetActive(false);
}

}  // namespace cf
