#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/runner/Options.h"

namespace cf {

class Scene;

// One run of the game: the save store, the scene with its content, and the state dump. Shared by
// the headless runner and the window app, which differ only in where frames and input come from.
class Session {
public:
    // Throws StoreError when the data folder cannot hold the save database.
    explicit Session(const Options& options);
    ~Session();

    Scene& scene() { return *world; }
    const Options& options() const { return launch; }
    // One frame of dt seconds of real time (headless: exactly 1/60 s).
    void Step(float dt = 1.0f / 60.0f);
    long frames() const { return stepped; }
    // Called after every frame; the window uses it to show frames a script runs by itself.
    void SetAfterStep(std::function<void()> hook) { afterStep = std::move(hook); }
    nlohmann::ordered_json State() const;

private:
    Options launch;
    std::unique_ptr<Scene> world;
    long stepped = 0;
    std::function<void()> afterStep;
};

}  // namespace cf
