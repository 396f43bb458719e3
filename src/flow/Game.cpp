#include "flow/Game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "flow/Data.h"
#include "world/Location.h"

namespace cf {

namespace {

Handle<Game>& cached() {
    static Handle<Game> game;
    return game;
}

// The saved index counts levels won and grows without end; the templates repeat. A negative
// value (a damaged save) must still land inside the list.
int TemplateIndex(int savedIndex, int count) {
    if (count <= 0) return 0;
    return ((savedIndex % count) + count) % count;
}

}  // namespace

int Game::frame = 0;

Game* Game::active() {
    Handle<Game>& game = cached();
    Scene* scene = Scene::current();
    if (!game || (scene && &game->scene() != scene)) {
        game = scene ? scene->FindObjectOfType<Game>(true) : nullptr;
    }
    return game.get();
}

void Game::Awake() {
    time().targetFrameRate = frameRate;
    SetSpeed(Data::speed());
}

void Game::Start() {
    Scheme();
}

void Game::Update() {
    frame = static_cast<int>(std::lround(static_cast<double>(time().time) * frameRate));
}

void Game::SetSpeed(int speed) {
    // The slider and the saved value should hold 0..2; a damaged save must not index past them.
    const int last = static_cast<int>(timeScales.size()) - 1;
    timeScale = timeScales[std::clamp(speed, 0, last)];
}

void Game::Scheme() {
    locationIndex = TemplateIndex(Data::location(), static_cast<int>(locationPrefabs.size()));
    if (!locationPrefabs.empty()) {
        location = scene().Instantiate<Location>(locationPrefabs[locationIndex]);
        if (location) location->SetEnabled(false);
    }
}

void Game::Play() {}

void Game::Win() {}

void Game::Fail() {}

void Game::Retry() {
    Clear();
    Unpause(0.5f);
    Scheme();
}

void Game::Load(int delta) {
    Clear();
    Unpause(0.5f);
    Data::SetLocation(std::max(Data::location() + delta, 0));
    Scheme();
}

void Game::ResetProgress() {
    Data::Clear();
    Clear();
    time().timeScale = 1;
    Scheme();
}

void Game::Pause(float duration) {
    Ramp(timeScale, 0, duration);
}

void Game::Unpause(float duration) {
    Ramp(0, timeScale, duration);
}

void Game::Clear() {
    if (location) location->Destroy();
    location.reset();
}

void Game::Ramp(float, float to, float) {
    time().timeScale = to;
}

}  // namespace cf
