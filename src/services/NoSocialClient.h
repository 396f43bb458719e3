#pragma once

#include "services/SocialClient.h"

namespace cf {

// No social network: ready at once, and an activation goes nowhere.
class NoSocialClient : public SocialClient {
public:
    bool isInitialized() const override { return initialized; }
    void Initialize(std::function<void()> onInitialized) override;
    void ActivateApp() override {}

private:
    bool initialized = false;
};

}  // namespace cf
