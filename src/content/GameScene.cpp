/*
 * Puts the whole game scene together and can restart it on fresh content tables. Build creates the
 * long-lived objects in a fixed order and stores the screens and templates in Game, which is made
 * first so that there is something to fill. Effects are tuned once the camera kick, the status bar
 * and the boss marker are linked, since the tuning writes through those links. Reload keeps the
 * long-lived objects, replacing just the templates, the pool's stock and the feedback's looks.
 */
#include "content/GameScene.h"

#include <string>

#include "content/CheatsScreen.h"
#include "content/ContentTables.h"
#include "content/CoreTemplate.h"
#include "content/CreatureTemplates.h"
#include "content/EffectTemplates.h"
#include "content/EnemyTemplates.h"
#include "content/GuideScreens.h"
#include "content/InterfaceScreens.h"
#include "content/LocalizationTemplate.h"
#include "content/LocationTemplates.h"
#include "content/OrganTemplates.h"
#include "content/ProjectileTemplates.h"
#include "content/SaveNoticeScreen.h"
#include "content/SettingsScreen.h"
#include "content/StatusScreens.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "flow/Game.h"
#include "flow/Pool.h"
#include "interface/CameraKick.h"
#include "interface/KeyControls.h"
#include "interface/Mark.h"
#include "interface/View.h"
#include "organs/Effect.h"
#include "services/Ad.h"
#include "services/Analytics.h"
#include "world/Info.h"

namespace cf {

namespace {

// For objects that are nothing but one component on a root. The name is captured by value because
// the builder is kept inside the template, and T is on the root it returns, so the result can be
// dereferenced.
template <class T>
T& Single(Scene& scene, const std::string& name) {
    Template single{name, 0, [name](Scene& s, Transform*) -> GameObject& {
                        GameObject& root = s.CreateObject(name);
                        root.AddComponent<T>();
                        return root;
                    }};
    return *scene.Instantiate<T>(single);
}

// Everything the pool hands out, built from the running content tables.
std::vector<Template> PoolPrefabs() {
    std::vector<Template> prefabs{CreatureTemplates::PlayerCell()};
    for (Template& organ : OrganTemplates::All())
        prefabs.push_back(std::move(organ));
    // The loop keeps the temporary vector alive until it ends, so its templates can be moved out
    // instead of copied.
    for (Template& enemy : EnemyTemplates::All())
        prefabs.push_back(std::move(enemy));
    prefabs.push_back(CoreTemplate::Build());
    for (Template& shot : ProjectileTemplates::All())
        prefabs.push_back(std::move(shot));
    return prefabs;
}

Pool& BuildPool(Scene& scene) {
    Template pool{"Pool", 0, [](Scene& s, Transform*) -> GameObject& {
                      GameObject& root = s.CreateObject("Pool");
                      // Inactive, so whatever lies in the pool is switched off with it.
                      root.SetActive(false);
                      root.AddComponent<Pool>().prefabs = PoolPrefabs();
                      return root;
                  }};
    return *scene.Instantiate<Pool>(pool);
}

// The looks of the feedback come from the effects table, at the start and after each reload.
void TuneEffects(Game& game, Effect& effect) {
    const EffectValues& values = ContentTables::Current().effects;
    EffectTemplates::Tune(effect, values);
    // Without a status bar the tuning ends here, and the marker, which is reached through it, is
    // left untouched too.
    if (!game.info) return;
    EffectTemplates::Tune(*game.info, values);
    if (game.info->bossMark) EffectTemplates::Tune(*game.info->bossMark, values);
}

}  // namespace

Game& GameScene::Build(Scene& scene, const std::string& testLanguage) {
    // Read before anything is built, so a broken table stops the start with its own message.
    ContentTables::Current();
    Game& game = Single<Game>(scene, "Game");
    InterfaceScreens::Stick(scene);
    View& view = InterfaceScreens::CameraRig(scene);
    BuildPool(scene);
    Effect& effect = EffectTemplates::Build(scene);
    // A camera without a kick, or a view without a camera, leaves this null, and the tuning then
    // skips it.
    effect.cameraKick = view.cam ? view.cam->GetComponent<CameraKick>() : nullptr;
    game.info = &StatusScreens::StatusBar(scene);
    SaveNoticeScreen::Build(scene);
    game.info->bossMark = &GuideScreens::Marker(scene);
    // Tells the marker how much of the screen's top the status bar covers.
    game.info->bossMark->coveredTop = StatusScreens::barDepth;
    // Must follow the assignments of cameraKick, info and bossMark: a link still null at this
    // point is silently passed over.
    TuneEffects(game, effect);
    game.scheme = &InterfaceScreens::BuildScreen(scene);
    game.upgrade = &InterfaceScreens::UpgradeScreen(scene);
    game.settings = &SettingsScreen::Build(scene);
    game.win = &StatusScreens::WinScreen(scene);
    game.fail = &StatusScreens::FailScreen(scene);
    LocalizationTemplate::Build(scene, testLanguage);
    Single<Analytics>(scene, "Analytics");
    Single<Ad>(scene, "Ad");
    GuideScreens::Guide(scene);
    GuideScreens::FirstRunHints(scene);
    CheatsScreen::Build(scene);
    Single<KeyControls>(scene, "KeyControls");

    // These have to be in place before the scene's first frame, when the first build phase begins.
    game.locationPrefabs = LocationTemplates::All();
    game.playerPrefab = CreatureTemplates::Player();
    return game;
}

void GameScene::Reload() {
    // Stays first: if the tables are broken it throws here, before the level or the pool has been
    // touched. Without a running game or pool, the new tables are all that changes.
    ContentTables::Reload();
    Game* game = Game::active();
    Pool* pool = Pool::active();
    if (!game || !pool) return;
    if (Effect* effect = Effect::active()) TuneEffects(*game, *effect);
    // The level goes first: its cells and organs return to the pool before it is restocked.
    game->Clear();
    game->locationPrefabs = LocationTemplates::All();
    game->playerPrefab = CreatureTemplates::Player();
    pool->Restock(PoolPrefabs());
    // Retry comes last, so the level starts from the new templates and a restocked pool.
    game->Retry();
}

}  // namespace cf
