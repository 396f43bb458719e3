#include "flow/Game.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "flow/Data.h"
#include "interface/Control.h"
#include "interface/Scheme.h"
#include "interface/Settings.h"
#include "interface/Upgrade.h"
#include "interface/View.h"
#include "services/Analytics.h"
#include "world/Fail.h"
#include "world/Info.h"
#include "world/Location.h"
#include "world/Win.h"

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

// The stick follows the pauses: hidden while the game stands, shown when the creature steers.
constexpr float stickTime = 0.5f;
constexpr float failMoveTime = 0.45f;

}  // namespace

int Game::frame = 0;

Game* Game::active() {
    Handle<Game>& game = cached();
    Scene* scene = Scene::current();
    if (!game || (scene && &game->scene() != scene))
        game = scene ? scene->FindObjectOfType<Game>(true) : nullptr;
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
    player = scene().Instantiate<Player>(playerPrefab);
    if (player) player->SetEnabled(false);
    if (!locationPrefabs.empty()) {
        location = scene().Instantiate<Location>(locationPrefabs[locationIndex]);
        if (location) location->SetEnabled(false);
    }
    if (info) info->UpdateBoss();
    if (View* view = View::active())
        view->SchemeMode(
            [this] {
                if (scheme) scheme->Show();
            },
            0.5f);
}

void Game::Play() {
    Analytics::Play(Data::size(), Data::money());
    if (player) player->SetEnabled(true);
    if (location) location->SetEnabled(true);
    if (View* view = View::active())
        view->PlayMode(
            [this] {
                if (player) player->Play();
            },
            1.0f);
}

void Game::Win() {
    // The touch that kills the boss may first have dealt the creature's last hit: the loss came
    // first and stands, or a dead creature would count as the winner of a level it must retry.
    if (holds.test(static_cast<size_t>(PauseHolder::Fail))) return;
    if (player) {
        player->immortal = true;
        player->isWinner = true;
        player->SetEnabled(false);
    }
    // A winner takes no more choices. A choice opening now lets go of the game, whose win
    // sequence runs on game time.
    if (upgrade) upgrade->Withdraw();
    HideStick();
    WinSequence();
}

void Game::WinSequence() {
    // On game time: the remaining enemies die, then their cores fly in, then the screen opens.
    TweenManager::Of(scene())
        .NewSequence()
        .AppendInterval(0.5f)
        .AppendCallback([this] {
            if (location) location->KillEnemies();
        })
        .AppendInterval(1.0f)
        .AppendCallback([this] {
            if (location) location->CollectCores();
        })
        .AppendInterval(1.0f)
        .AppendCallback([this] {
            if (win) win->Show();
        });
}

void Game::Fail() {
    Analytics::Fail(player ? player->level : 0);
    if (player) player->SetEnabled(false);
    if (location) location->SetEnabled(false);
    Pause(1, PauseHolder::Fail);
    // A dead body takes no choice; the loss holds the game now, so the choice's close keeps it
    // still.
    if (upgrade) upgrade->Withdraw();
    // The move runs on game time under the 1 s ramp, which lets about 0.5 s × the speed's scale
    // pass: at speed 1.0 that is 0.492 s when the loss comes in a frame after the ramp's own
    // update (a hit during an unpause), and a 0.5 s move would then never arrive, leaving the
    // game stopped with no screen. 0.45 s arrives at every speed.
    if (View* view = View::active())
        view->SchemeMode(
            [this] {
                if (fail) fail->Show();
            },
            failMoveTime);
}

void Game::Retry() {
    Clear();
    Resume(0.5f);
    SchemeOnceCleared();
}

void Game::Load(int delta) {
    Clear();
    Resume(0.5f);
    // Saturating: a damaged index near the integer limit must not wrap round to negative.
    const long long stepped = static_cast<long long>(Data::location()) + delta;
    Data::SetLocation(static_cast<int>(std::clamp<long long>(stepped, 0, INT_MAX)));
    SchemeOnceCleared();
}

void Game::SchemeOnceCleared() {
    // A lost level leaves its crowd, its cores and its shots behind to be destroyed, and the
    // next world's reserve makes them again: built beside the old world, the two would stand
    // in the heap together at every loss.
    if (schemePending) return;
    schemePending = true;
    scene().AfterDestroys([game = Handle<Game>(this)] {
        if (!game) return;
        game->schemePending = false;
        game->Scheme();
    });
}

void Game::ResetProgress() {
    Data::Clear();
    // The speed goes back to its default with the other settings, as the zoom does below;
    // otherwise the next Unpause would ramp to the old speed while the panel shows the new one.
    SetSpeed(Data::speed());
    if (info) {
        info->UpdateMoney();
        info->UpdateBoss();
    }
    Clear();
    if (View* view = View::active()) view->SetZoom(Data::zoom(), 0.5f);
    HideStick();
    time().timeScale = 1;
    if (scheme) scheme->ForceClear();
    SchemeOnceCleared();
}

void Game::Pause(float duration, PauseHolder holder) {
    const bool running = holds.none();
    holds.set(static_cast<size_t>(holder));
    HideStick();
    // The loss takes its own ramp whoever else holds: the camera's move to the build pose runs
    // on the game time that ramp lets pass, and the loss screen opens when it arrives.
    if (running || holder == PauseHolder::Fail) Ramp(timeScale, 0, duration);
}

void Game::Unpause(float duration, PauseHolder holder) {
    holds.reset(static_cast<size_t>(holder));
    if (holds.none()) Resume(duration);
}

void Game::Resume(float duration) {
    if (Control* control = Control::active(); control && player && player->enabled())
        control->ShowStick(stickTime);
    Ramp(0, timeScale, duration);
}

void Game::HideStick() {
    if (Control* control = Control::active()) control->HideStick(stickTime);
}

void Game::Clear() {
    if (upgrade) upgrade->ResetLevels();
    // The ramp, the win sequence, the cells' and screens' animations: nothing outlives a level.
    TweenManager::Of(scene()).KillAll();
    CloseLevelScreens();
    if (player) player->Destroy();
    player.reset();
    if (location) location->Destroy();
    location.reset();
}

void Game::CloseLevelScreens() {
    // Stopped tweens would leave a screen half grown and deaf, or its close never finished.
    if (upgrade) upgrade->ForceHide();
    if (settings) settings->ForceHide();
    if (win) win->ForceHide();
    if (fail) fail->ForceHide();
    // The developer panel outlives the level but not its hold: the next level starts running, as
    // after every teardown.
    holds.reset();
}

void Game::Ramp(float from, float to, float duration) {
    timeScaler.Kill();
    Time& clock = time();
    timeScaler = TweenManager::Of(scene()).Virtual(
        from, to, duration, [&clock](float value) { clock.timeScale = value; });
    timeScaler.SetEase(Ease::Linear).SetUnscaled();
}

}  // namespace cf
