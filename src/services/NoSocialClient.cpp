/*
 * Sets the ready flag before running the callback, which runs inside Initialize itself.
 */
#include "services/NoSocialClient.h"

namespace cf {

void NoSocialClient::Initialize(std::function<void()> onInitialized) {
    initialized = true;
    if (onInitialized) onInitialized();
}

}  // namespace cf
