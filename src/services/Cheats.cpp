/*
 * Runs the tester's panel: button handlers and debug-build keys end in the same methods, which
 * change saved data or call the active game, its player or its location. Those objects are looked
 * up afresh on each use and may be null, so every action checks for them and otherwise does
 * nothing. Awake brings the labels and zoom in line with the saved data and hides the panel. Show
 * and Hide pair a pause with an unpause under the same holder.
 */
#include "services/Cheats.h"

#include <algorithm>
#include <climits>

#include "creatures/Player.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/View.h"
#include "world/Info.h"
#include "world/Location.h"

namespace cf {

namespace {

constexpr float pauseTime = 0.25f;
constexpr float unpauseTime = 0.5f;
constexpr int shortcutMoney = 1000;
constexpr int spawnCount = 10;
constexpr int minZoom = 1;
constexpr int maxZoom = 50;

void Label(Text* label, bool on, const char* onText, const char* offText) {
    if (label) label->SetText(on ? onText : offText);
}

void SetCreativeLabel(Text* label, bool on) {
    Label(label, on, "Creative on", "Creative off");
}

void SetAdsLabel(Text* label, bool on) {
    Label(label, on, "Ads on", "Ads off");
}

}  // namespace

void Cheats::Awake() {
    counter = 0;
    SetCreativeLabel(creative, Data::creative());
    SetAdsLabel(ads, Data::ads());
    if (menu) menu->SetActive(false);
    if (fps) fps->SetEnabled(false);
    // The saved zoom is an index into the View's presets, clamped so that a stored 7 reads
    // zooms[2] rather than past the end. With no active View, zoomSize keeps its value.
    if (const View* view = View::active())
        zoomSize = view->zooms[static_cast<size_t>(std::clamp(Data::zoom(), 0, 2))];
}

void Cheats::Update() {
    if (debugBuild) Shortcuts();
    // Real frame time: the game's own clock stands still while paused and runs fast at speed.
    if (fps && fps->enabled() && time().unscaledDeltaTime > 0)
        fps->SetText(std::to_string(Maths::RoundToInt(1.0f / time().unscaledDeltaTime)));
}

// Only a developer's build has them: on a player's keyboard C would wipe the progress and N skip
// levels at a slip of the finger.
void Cheats::Shortcuts() {
    const Input& input = scene().system<Input>();
    if (input.GetKeyDown("r")) Retry();
    if (input.GetKeyDown("m")) Money(shortcutMoney);
    if (input.GetKeyDown("c")) ResetProgress();
    if (input.GetKeyDown("l")) ToggleMenu();
    if (input.GetKeyDown("u")) Upgrade();
    if (input.GetKeyDown("n")) Next();
    if (input.GetKeyDown("b")) Back();
}

Game* Cheats::game() const {
    return Game::active();
}

Info* Cheats::info() const {
    Game* current = game();
    return current ? current->info : nullptr;
}

Location* Cheats::location() const {
    Game* current = game();
    return current ? current->location.get() : nullptr;
}

Player* Cheats::player() const {
    Game* current = game();
    return current ? current->player.get() : nullptr;
}

void Cheats::Show() {
    ++counter;
    // With maxCounter at 10 the first nine taps only count and the tenth opens the panel. The
    // counter then restarts and maxCounter drops to 1, so each later tap opens it at once. A debug
    // build skips the count.
    if (!debugBuild && counter != maxCounter) return;
    if (menu) menu->SetActive(true);
    counter = 0;
    maxCounter = 1;
    // Only an opening pauses: a tap that opens nothing must not freeze a game that shows no
    // reason for it.
    if (Game* current = game()) current->Pause(pauseTime, PauseHolder::Cheats);
}

void Cheats::Hide() {
    if (menu) menu->SetActive(false);
    if (Game* current = game()) current->Unpause(unpauseTime, PauseHolder::Cheats);
}

void Cheats::Tell(const std::string& text) {
    if (notice) notice->SetText(text);
}

void Cheats::ToggleMenu() {
    // Flips the panel alone: unlike Show and Hide, this neither pauses nor unpauses the game.
    if (menu) menu->SetActive(!menu->activeSelf());
}

bool Cheats::isShown() const {
    return menu && menu->activeInHierarchy();
}

void Cheats::Retry() {
    if (Game* current = game()) current->Retry();
}

void Cheats::ResetProgress() {
    if (Game* current = game()) current->ResetProgress();
}

void Cheats::Money(int amount) {
    // Saturating: a tester pressing on and on must not wrap the money round to negative.
    const long long sum = static_cast<long long>(Data::money()) + amount;
    Data::SetMoney(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
    if (Info* bar = info()) bar->UpdateMoney();
}

void Cheats::Upgrade() {
    if (Player* current = player()) current->LevelUp();
}

void Cheats::Next() {
    if (Game* current = game()) current->Load(1);
}

void Cheats::Back() {
    if (Game* current = game()) current->Load(-1);
}

void Cheats::Fps() {
    if (fps) fps->SetEnabled(!fps->enabled());
}

// While creative mode is on, the settings object and the parent of the money label are hidden. The
// flag and its label are updated first, so they change even when there is no Info to hide anything
// in.
void Cheats::Creative() {
    const bool on = !Data::creative();
    Data::SetCreative(on);
    SetCreativeLabel(creative, on);
    Info* bar = info();
    if (!bar) return;
    if (bar->settings) bar->settings->gameObject().SetActive(!on);
    if (bar->moneyLabel)
        if (Transform* holder = bar->moneyLabel->transform().parent())
            holder->gameObject().SetActive(!on);
}

void Cheats::SetImmortal() {
    Player* current = player();
    if (!current) return;
    // Kept on the player object, not in the saved data where the creative and ads flags live.
    current->immortal = !current->immortal;
    Label(immortal, current->immortal, "immortal on", "immortal off");
}

void Cheats::Ads() {
    const bool on = !Data::ads();
    // Saved before Retry, so whatever the retry sets up already reads the new value.
    Data::SetAds(on);
    SetAdsLabel(ads, on);
    Retry();
}

void Cheats::SizeMinus() {
    if (zoomSize > minZoom) --zoomSize;
    ApplyZoom();
}

void Cheats::SizePlus() {
    if (zoomSize < maxZoom) ++zoomSize;
    ApplyZoom();
}

// Sets the camera only and saves nothing, so the next Awake starts from the saved preset again.
void Cheats::ApplyZoom() const {
    const View* view = View::active();
    Camera* camera = view ? view->cam : nullptr;
    if (!camera) return;
    if (camera->orthographic)
        camera->orthographicSize = static_cast<float>(zoomSize);
    else
        camera->fieldOfView = static_cast<float>(zoomSize);
}

void Cheats::SpawnEnemy(int enemyIndex) {
    Location* world = location();
    const Player* current = player();
    // A missing location or an index outside the list ends quietly; only the missing creature
    // below is explained in the notice.
    if (!world || enemyIndex < 0 || enemyIndex >= static_cast<int>(enemyPrefabs.size())) return;
    if (!current || current->cells.empty()) {
        Tell("No creature to spawn enemies around: press Play first");
        return;
    }
    Tell("");
    const Template& prefab = enemyPrefabs[static_cast<size_t>(enemyIndex)];
    for (int i = 0; i < spawnCount; ++i) {
        glm::vec3 direction = random().OnUnitSphere();
        direction.y = 0;
        // Flattening shortens the vector, so it is brought back to length 1 to put every enemy at
        // the full range. For example (0.6, 0.8, 0) flattens to (0.6, 0, 0) and becomes (1, 0, 0);
        // at range 20 that is 20 units away instead of 12.
        direction = Maths::Normalized(direction);
        world->TrySpawn(prefab, current->transform().position() + world->range * direction, true);
    }
}

}  // namespace cf
