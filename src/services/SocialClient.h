#pragma once

#include <functional>

namespace cf {

// The social network's client: initialised once per process, then told at every start that the
// app was activated (its install and retention counts). The game calls nothing else.
class SocialClient {
public:
    virtual ~SocialClient() = default;

    virtual bool isInitialized() const = 0;
    // onInitialized runs once the client is ready, possibly later.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace cf
