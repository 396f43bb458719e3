#include "content/GameScene.h"

#include <string>

#include <glm/vec4.hpp>

#include "content/CheatsScreen.h"
#include "content/ContentTables.h"
#include "content/CoreTemplate.h"
#include "content/CreatureTemplates.h"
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
#include "engine/feedback/AudioSource.h"
#include "engine/feedback/ParticleSystem.h"
#include "flow/Game.h"
#include "flow/Pool.h"
#include "interface/CameraKick.h"
#include "interface/KeyControls.h"
#include "interface/View.h"
#include "organs/Effect.h"
#include "services/Ad.h"
#include "services/Analytics.h"
#include "world/Info.h"

namespace cf {

namespace {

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

ParticleSystem& Particles(Scene& scene, Transform& parent, const std::string& name, glm::vec4 color,
                          float size) {
    GameObject& object = scene.CreateObject(name, &parent);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.name = name;
    system.startColor = color;
    system.startSize = size;
    return system;
}

// The music sits well under the cues, which peak at full volume.
constexpr float musicVolume = 0.3f;

AudioSource& Sound(Scene& scene, Transform& parent, const std::string& name,
                   const std::string& clip) {
    GameObject& object = scene.CreateObject(name, &parent);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.name = name;
    source.clip = clip;
    return source;
}

Effect& BuildEffect(Scene& scene) {
    Template effects{
        "Effect", 0, [](Scene& s, Transform*) -> GameObject& {
            GameObject& root = s.CreateObject("Effect");
            Effect& effect = root.AddComponent<Effect>();
            Transform& at = root.transform();
            // ART: hit bursts take the cell's kill colour (given per burst); electro hits cyan
            // sparks, arrow hits small white shards, explosions an orange flash ring.
            effect.kill = &Particles(s, at, "kill", {1, 1, 1, 1}, 0.3f);
            ParticleSystem& sparks = Particles(s, at, "electroHit", {0.4f, 1, 1, 1}, 0.15f);
            sparks.startSpeed = {4, 8};
            sparks.gravity = 0;
            effect.electroHit = &sparks;
            // The blast: a white-hot flash swelling at the centre, a ring of orange flame racing
            // out flat, and grey smoke that swells and rises after.
            ParticleSystem& flash =
                Particles(s, at, "explosionFlash", {1.0f, 0.95f, 0.75f, 1}, 1.6f);
            flash.burstCount = 1;
            flash.startSpeed = {0, 0};
            flash.startLifetime = {0.18f, 0.18f};
            flash.gravity = 0;
            flash.seed = 0xF1A5;
            flash.shrink = false;
            flash.growth = 2.6f;
            effect.explosionFlash = &flash;
            ParticleSystem& blast = Particles(s, at, "explosion", {1, 0.55f, 0.12f, 1}, 0.9f);
            blast.shape = ParticleShape::Ring;
            blast.burstCount = 36;
            blast.startSpeed = {10, 14};
            blast.startLifetime = {0.3f, 0.45f};
            blast.drag = 3;
            blast.gravity = 0;
            effect.explosion = &blast;
            ParticleSystem& smoke =
                Particles(s, at, "explosionSmoke", {0.58f, 0.56f, 0.54f, 0.85f}, 1.2f);
            smoke.shape = ParticleShape::Hemisphere;
            smoke.burstCount = 10;
            smoke.startSpeed = {1, 2.5f};
            smoke.startLifetime = {0.8f, 1.3f};
            smoke.drag = 1.5f;
            smoke.gravity = -1.5f;
            smoke.seed = 0x5307E;
            smoke.shrink = false;
            smoke.growth = 2.5f;
            effect.explosionSmoke = &smoke;
            ParticleSystem& shards = Particles(s, at, "arrowHit", {1, 1, 1, 1}, 0.12f);
            shards.startLifetime = {0.2f, 0.4f};
            effect.arrowHit = &shards;

            effect.clickSound = &Sound(s, at, "clickSound", "click");
            effect.moneySound = &Sound(s, at, "moneySound", "money");
            effect.noMoneySound = &Sound(s, at, "noMoneySound", "noMoney");
            effect.failSound = &Sound(s, at, "failSound", "fail");
            effect.confettiSound = &Sound(s, at, "confettiSound", "confetti");
            effect.stackSound = &Sound(s, at, "stackSound", "stack");
            effect.popSound = &Sound(s, at, "popSound", "pop");
            effect.hitSound = &Sound(s, at, "hitSound", "hit");
            effect.levelUpSound = &Sound(s, at, "levelUpSound", "levelUp");
            effect.bossSound = &Sound(s, at, "bossSound", "boss");
            AudioSource& music = Sound(s, at, "music", "music");
            music.loop = true;
            music.volume = musicVolume;
            effect.music = &music;
            return root;
        }};
    return *scene.Instantiate<Effect>(effects);
}

}  // namespace

Game& GameScene::Build(Scene& scene, const std::string& testLanguage) {
    // Read before anything is built, so a broken table stops the start with its own message.
    ContentTables::Current();
    Game& game = Single<Game>(scene, "Game");
    InterfaceScreens::Stick(scene);
    View& view = InterfaceScreens::CameraRig(scene);
    BuildPool(scene);
    Effect& effect = BuildEffect(scene);
    effect.cameraKick = view.cam ? view.cam->GetComponent<CameraKick>() : nullptr;
    game.info = &StatusScreens::StatusBar(scene);
    SaveNoticeScreen::Build(scene);
    game.info->bossMark = &GuideScreens::Marker(scene);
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

    game.locationPrefabs = LocationTemplates::All();
    game.playerPrefab = CreatureTemplates::Player();
    return game;
}

void GameScene::Reload() {
    ContentTables::Reload();
    Game* game = Game::active();
    Pool* pool = Pool::active();
    if (!game || !pool) return;
    // The level goes first: its cells and organs return to the pool before it is restocked.
    game->Clear();
    game->locationPrefabs = LocationTemplates::All();
    game->playerPrefab = CreatureTemplates::Player();
    pool->Restock(PoolPrefabs());
    game->Retry();
}

}  // namespace cf
