/*
 * Builds one JSON snapshot of a running scene by calling a helper per topic and storing what it
 * returns under a fixed key. Most helpers look up one component and return null when the scene has
 * none, so the key stays in the dump and a script can tell "absent" from a zero. Not all of it
 * comes from the scene: the saved values, the stick direction and the analytics events are read
 * from shared static state, so they depend on what was last set there.
 */
#include "app/runner/State.h"

#include "app/runner/UiState.h"
#include "creatures/Health.h"
#include "creatures/Organ.h"
#include "creatures/Player.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Control.h"
#include "interface/KeyControls.h"
#include "interface/Mark.h"
#include "interface/Rate.h"
#include "interface/Tutorial.h"
#include "interface/Upgrade.h"
#include "interface/View.h"
#include "services/Analytics.h"
#include "services/AnalyticsRecorder.h"
#include "services/Cheats.h"
#include "world/Location.h"

namespace cf {

namespace {

// This object becomes the root of the dump, so its four values sit at the top level and come
// first, ahead of the named sections.
nlohmann::ordered_json Clock(const Scene& scene) {
    nlohmann::ordered_json clock;
    clock["frame"] = scene.time.frameCount;
    clock["time"] = scene.time.time;
    clock["unscaledTime"] = scene.time.unscaledTime;
    clock["timeScale"] = scene.time.timeScale;
    return clock;
}

// Every saved key by name, as stored (booleans as 1 and 0), with the defaults of a first start.
nlohmann::ordered_json Saved() {
    struct Key {
        const char* name;
        int defaultValue;
    };
    // This table alone decides which integers are dumped and in what order; a saved key that is
    // not listed here does not show up. On an empty store Size reads 3 and Zoom reads 1, because
    // the default is passed along with the name.
    static constexpr Key keys[] = {
        {"Size", 3},       {"Location", 0}, {"Money", 0},    {"Speed", 0}, {"Zoom", 1},
        {"Sound", 1},      {"Vibro", 1},    {"Creative", 0}, {"Ads", 1},   {"Time", 0},
        {"RateShowed", 0}, {"Tutorial", 0}, {"Music", 1},    {"Hints", 0}, {"Fullscreen", 0}};
    nlohmann::ordered_json saved;
    for (const Key& key : keys)
        saved[key.name] = Data::Get(key.name, key.defaultValue);
    // Created as an array up front so that a save without points dumps as [] and not as null. Each
    // point becomes its own list of three numbers.
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (glm::vec3 p : Data::GetVectors("Points"))
        points.push_back({p.x, p.y, p.z});
    saved["Points"] = points;
    saved["Indices"] = Data::GetInts("Indices");
    return saved;
}

// Three plain numbers in braces become the array [x, y, z]; the JSON library makes an object only
// when every element is a pair that starts with a string.
nlohmann::ordered_json Vector(glm::vec3 v) {
    return {v.x, v.y, v.z};
}

// Kinds are written by name, so the dump does not depend on the numbers behind the enum. The order
// of the input is kept, and an empty input gives [].
nlohmann::ordered_json Names(const std::vector<UpgradeType>& types) {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (UpgradeType type : types)
        names.push_back(std::string(NameOf(type)));
    return names;
}

// False covers two cases: no Control in the scene, and a Control without a stick at the moment.
// Unlike most sections this one is never null.
bool StickShown(const Scene& scene) {
    const Control* control = scene.FindObjectOfType<Control>(true);
    return control && control->stick();
}

// The button the keys or the gamepad would press; null while no panel is shown.
nlohmann::ordered_json FocusedControl(const Scene& scene) {
    // Null can come from either step: the scene has no KeyControls, or it has one that focuses
    // nothing.
    const KeyControls* keys = scene.FindObjectOfType<KeyControls>(true);
    const Selectable* control = keys ? keys->focused() : nullptr;
    if (!control) return nullptr;
    return control->controlName;
}

// The current creature, or null between a teardown and the next build phase.
nlohmann::ordered_json PlayerState(const Scene& scene) {
    // Goes through Game's own pointer and does not search for a Player, so what is reported is the
    // creature that Game holds as current.
    const Game* game = scene.FindObjectOfType<Game>(true);
    const Player* player = game ? game->player.get() : nullptr;
    if (!player) return nullptr;
    nlohmann::ordered_json state;
    state["level"] = player->level;
    state["experience"] = player->experience;
    state["maxExperience"] = player->maxExperience();
    // A creature without a Health component reports 0 for both values, which keeps the keys
    // present and numeric.
    state["health"] = player->health ? player->health->value : 0;
    state["maxHealth"] = player->health ? player->health->max : 0;
    state["position"] = Vector(player->transform().position());
    state["cells"] = player->cells.size();
    // One entry per organ in the player's order, so a kind carried twice is listed twice. The
    // cells above are only counted.
    std::vector<UpgradeType> organs;
    for (const Organ* organ : player->organs)
        organs.push_back(organ->type);
    state["organs"] = Names(organs);
    state["moveSpeed"] = player->moveSpeed;
    state["turnSpeed"] = player->turnSpeed;
    state["immortal"] = player->immortal;
    state["isWinner"] = player->isWinner;
    state["enabled"] = player->enabled();
    return state;
}

// The current level world, or null between a teardown and the next build phase.
nlohmann::ordered_json LocationState(const Scene& scene) {
    const Game* game = scene.FindObjectOfType<Game>(true);
    const Location* location = game ? game->location.get() : nullptr;
    if (!location) return nullptr;
    nlohmann::ordered_json state;
    // The index belongs to Game and not to the location, which is why both objects are needed
    // here.
    state["templateIndex"] = game->locationIndex;
    state["experience"] = location->experience;
    state["maxExperience"] = location->maxExperience();
    state["maxEnemies"] = location->maxEnemies();
    state["enemies"] = location->enemies.size();
    state["cores"] = location->cores.size();
    state["enabled"] = location->enabled();
    state["boss"] = location->boss() != nullptr;
    return state;
}

nlohmann::ordered_json UpgradeState(const Scene& scene) {
    const Upgrade* upgrade = scene.FindObjectOfType<Upgrade>(true);
    if (!upgrade) return nullptr;
    nlohmann::ordered_json state;
    nlohmann::ordered_json levels;
    // The enum's number indexes both the names and the levels, so the two arrays must keep the
    // same order and hold at least upgradeTypeCount entries. Kinds at level 0 are written too.
    for (int t = 0; t < upgradeTypeCount; ++t)
        levels[std::string(upgradeTypeNames[t])] = upgrade->levels[t];
    state["levels"] = levels;
    state["available"] = Names(upgrade->available());
    state["offered"] = Names(upgrade->offered());
    return state;
}

// The camera in its rig: the pose and zoom the build and play phases animate.
nlohmann::ordered_json CameraState(const Scene& scene) {
    // The camera is reached through View and not searched for by type, so another camera in the
    // scene cannot be reported in its place. A View without a camera gives null as well.
    const View* view = scene.FindObjectOfType<View>(true);
    const Camera* camera = view ? view->cam : nullptr;
    if (!camera) return nullptr;
    nlohmann::ordered_json state;
    state["orthographic"] = camera->orthographic;
    state["fieldOfView"] = camera->fieldOfView;
    state["orthographicSize"] = camera->orthographicSize;
    state["localPosition"] = Vector(camera->transform().localPosition());
    state["localEulerAngles"] = Vector(camera->transform().localEulerAngles());
    return state;
}

// The newest events sent (AnalyticsRecorder::kept), in order; empty when the events go to a log
// instead of the recorder.
nlohmann::ordered_json SentEvents() {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    // The cast gives null when the current sink is not a recorder; the loop is then skipped and
    // the array stays empty rather than null.
    if (auto* recorder = dynamic_cast<const AnalyticsRecorder*>(&Analytics::sink()))
        for (const auto& sent : recorder->events)
            events.push_back({{"id", sent.id}, {"value", sent.value}});
    return events;
}

// Every advertisement event sent, in order; empty when the events go to a log.
nlohmann::ordered_json SentAds() {
    // Same cast and same empty result as for the events above, but action and type are turned into
    // names so that scripts need not know the enum values.
    nlohmann::ordered_json ads = nlohmann::ordered_json::array();
    if (auto* recorder = dynamic_cast<const AnalyticsRecorder*>(&Analytics::sink()))
        for (const auto& sent : recorder->ads)
            ads.push_back({{"action", AnalyticsSink::NameOf(sent.action)},
                           {"type", AnalyticsSink::NameOf(sent.type)},
                           {"network", sent.network},
                           {"placement", sent.placement}});
    return ads;
}

// Whether the rating request may be asked for now; null without the rule in the scene.
nlohmann::ordered_json RateState(const Scene& scene) {
    const Rate* rate = scene.FindObjectOfType<Rate>(true);
    if (!rate) return nullptr;
    // The inner braces are a name and value pair, and the outer ones make an object of it. With a
    // single pair of braces the result would be a two-element array.
    return {{"canShow", rate->canShow()}};
}

// The first-run guide: the next step, whether a place is shown and armed, and where.
nlohmann::ordered_json TutorialState(const Scene& scene) {
    const Tutorial* tutorial = scene.FindObjectOfType<Tutorial>(true);
    if (!tutorial) return nullptr;
    nlohmann::ordered_json state;
    state["index"] = tutorial->index();
    state["steps"] = tutorial->positions.size();
    state["complete"] = tutorial->isComplete();
    state["active"] = tutorial->gameObject().activeInHierarchy();
    // Stricter than "active": the guide's object can be active while its collider is missing or
    // switched off, and then this is false.
    state["armed"] = tutorial->coll && tutorial->coll->isActiveAndEnabled();
    state["position"] = Vector(tutorial->transform().position());
    return state;
}

// The target marker: pointing at something (enabled), drawn at the edge (visible), and where on
// its canvas, with the arrow's turn.
nlohmann::ordered_json MarkState(const Scene& scene) {
    const Mark* mark = scene.FindObjectOfType<Mark>(true);
    if (!mark) return nullptr;
    nlohmann::ordered_json state;
    state["enabled"] = mark->enabled();
    // Independent of "enabled": the mark can be enabled while its canvas is not shown. A missing
    // canvas counts as not visible.
    state["visible"] = mark->canvas && mark->canvas->isShown();
    state["localPosition"] = Vector(mark->transform().localPosition());
    // Only the turn about z is reported, and a mark without an arrow gives 0.
    state["angle"] = mark->arrow ? mark->arrow->localEulerAngles().z : 0.0f;
    return state;
}

nlohmann::ordered_json CheatsState(const Scene& scene) {
    const Cheats* cheats = scene.FindObjectOfType<Cheats>(true);
    if (!cheats) return nullptr;
    nlohmann::ordered_json state;
    state["counter"] = cheats->counter;
    state["maxCounter"] = cheats->maxCounter;
    state["zoomSize"] = cheats->zoomSize;
    // False both when there is no fps component and when there is one that is disabled.
    state["fps"] = cheats->fps && cheats->fps->enabled();
    return state;
}

}  // namespace

// The object keeps keys in the order they are first assigned, so moving a line here changes the
// text of the dump even if no value changes. The scene is taken as const: a dump reads the game
// between frames and must not alter it.
nlohmann::ordered_json State::Of(const Scene& scene) {
    nlohmann::ordered_json state = Clock(scene);
    state["saved"] = Saved();
    state["stick"] = StickShown(scene);
    // Read from a static member, so there is a direction here even when the scene has no Control.
    // The two numbers become the array [x, y].
    state["steer"] = {Control::direction.x, Control::direction.y};
    state["focus"] = FocusedControl(scene);
    state["player"] = PlayerState(scene);
    state["location"] = LocationState(scene);
    state["upgrade"] = UpgradeState(scene);
    state["camera"] = CameraState(scene);
    state["tutorial"] = TutorialState(scene);
    state["mark"] = MarkState(scene);
    state["cheats"] = CheatsState(scene);
    state["analytics"] = SentEvents();
    // How many older events the list above no longer holds.
    const auto* recorder = dynamic_cast<const AnalyticsRecorder*>(&Analytics::sink());
    // Without a recorder this is 0, the same as when a recorder has dropped nothing.
    state["analyticsDropped"] = recorder ? recorder->droppedEvents : 0;
    state["ads"] = SentAds();
    state["rate"] = RateState(scene);
    state["screens"] = UiState::Screens(scene);
    state["labels"] = UiState::Labels(scene);
    state["effects"] = UiState::Effects(scene);
    return state;
}

}  // namespace cf
