#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace cf {

enum class ParticleShape;

// One cell of an enemy kind, in the enemy's model space.
struct EnemyCell {
    glm::vec3 position{0};
    float size = 1;  // diameter before the model's scale
    int maxHealth = 1;
    int spikes = 0;  // cones around the cell's equator
};

struct EnemySpawner {
    float cooldown = 0;
    float delay = 0;
    glm::vec3 point{0};  // in the enemy's own space
};

struct EnemyKind {
    std::string name;
    int stock = 0;  // copies the pool makes up front
    glm::vec4 color{1};
    float moveSpeed = 0;
    float turnSpeed = 0;
    int damage = 0;
    float mass = 1;
    float scale = 1;  // of the whole model
    std::vector<EnemyCell> cells;
    bool isBoss = false;
    std::optional<EnemySpawner> spawner;
    // Where an archer's bow hangs, in the enemy's own space.
    std::optional<glm::vec3> bow;
};

enum class ObstacleShape { Boulder, Cactus, Crystal };

struct LocationLook {
    std::string name;
    glm::vec4 ground{1};
    glm::vec4 obstacle{1};
    ObstacleShape shape = ObstacleShape::Boulder;
    // Ordinary kinds, easiest first: the creature's level opens them in this order.
    std::vector<std::string> enemies;
    std::string boss;
    float spawnRange = 0;
    // Spawn timer one spawn consumes: the larger, the slower the crowd and the boss bar grow.
    float spawnInterval = 0;
    // Per obstacle layer of a tile: the clear band's half widths along x and z.
    std::vector<glm::vec2> obstacleOffsets;
    // Per obstacle layer, the height its obstacles stand at.
    std::vector<float> obstacleDepths;
    // The four obstacles of a layer: the signs pick each one's quadrant, the sizes (up to 1)
    // scale how far out it may stand.
    std::vector<glm::vec3> obstacleGrid;
};

struct PlayerValues {
    float moveSpeed = 0;
    float turnSpeed = 0;
    float gridRadius = 0;
    int startLevel = 0;
    float mass = 1;
    // What the weapons may aim at: the radius around the creature in which enemy cells are seen.
    float sightRadius = 0;
    int cellStock = 0;
    float cellRadius = 0;
    float cellKillSize = 0;
    glm::vec4 cellColor{1};
};

// The aiming weapons share these: how often, how far and how wide a cone.
struct AimValues {
    float cooldown = 1;
    float range = 0;
    float incidence = 0;
};

struct OrganValues {
    int weaponStock = 0;
    int organStock = 0;
    int swordStock = 0;
    float swordCooldown = 1;
    int swordDamage = 0;
    AimValues bow;
    float bowShotDelay = 0;
    float shieldForce = 0;
    float shieldCooldown = 1;
    AimValues electro;
    AimValues cannon;
    AimValues enemyBow;
    float moveSpeed = 0;
    float turnSpeed = 0;
    // Which side of a cell the movers go on: 1 its front, -1 its back, 0 its flanks.
    float moveForwardDot = 0;
    float turnForwardDot = 0;
    // The shots: copies made up front, damage, and for arrows their reach and speed.
    int arrowStock = 0;
    int arrowDamage = 0;
    float arrowRange = 0;
    float arrowSpeed = 0;
    int enemyArrowStock = 0;
    int enemyArrowDamage = 0;
    float enemyArrowRange = 0;
    float enemyArrowSpeed = 0;
    int lightningStock = 0;
    int lightningDamage = 0;
    int lightningChains = 0;
    int grenadeStock = 0;
    int grenadeDamage = 0;
    float grenadeJumpPower = 0;
    // The volumes that hit: the sword's blade, the arrows' capsules (length along the flight,
    // caps included), the shield's guard box in its model's space, the bolt's and the grenade's
    // spheres (the grenade's also swells into the blast).
    float swordBladeRadius = 0;
    float arrowRadius = 0;
    float arrowLength = 0;
    float enemyArrowRadius = 0;
    float enemyArrowLength = 0;
    glm::vec3 shieldGuardSize{0};
    glm::vec3 shieldGuardCenter{0};
    float lightningRadius = 0;
    float grenadeRadius = 0;
};

struct CoreValues {
    int stock = 0;
    int experience = 0;
    // The trigger that walking past picks the core up with.
    float pickupRadius = 0;
};

// One particle system's look.
struct ParticleValues {
    // Hits and kills bring their colour and size with each burst: then color and size are unset.
    bool perBurst = false;
    glm::vec4 color{1};
    float size = 0;
    glm::vec2 lifetime{0};  // seconds, drawn between the two
    glm::vec2 speed{0};     // units per second, drawn between the two
    float gravity = 0;
    float drag = 0;
    ParticleShape shape{};
    bool shrink = true;
    float growth = 1;
    // What the system emits when it plays its own burst; 0 where each call gives the count.
    int burst = 0;
};

// The streak behind a shot or a flying core; it fades to nothing over its time, which is also
// how long the shot takes to shrink away.
struct TrailValues {
    glm::vec4 color{1};
    float width = 0;
    float time = 0;
    float spacing = 0;  // distance between the streak's points
};

// What the game's feedback looks and sounds like: the blast, the bursts, the streaks, the
// camera's kick, the marker's styles and the music.
struct EffectValues {
    // The grenade's swell burns as a fireball.
    glm::vec4 fireColor{1};
    float fireGlow = 0;
    // How far above the blast's centre the flash stands.
    float flashLift = 0;
    ParticleValues flash;
    ParticleValues ring;
    ParticleValues smoke;
    ParticleValues kill;
    ParticleValues electroHit;
    ParticleValues arrowHit;
    ParticleValues upgrade;
    // An enemy cell bursts at base + perDiameter × its diameter in world units.
    float enemyKillBase = 0;
    float enemyKillPerDiameter = 0;
    TrailValues arrowTrail;
    TrailValues enemyArrowTrail;
    TrailValues lightningTrail;
    TrailValues grenadeTrail;
    TrailValues coreTrail;
    float kickDuration = 0;
    float kickStrength = 0;
    glm::vec4 guideMarker{1};
    glm::vec4 bossMarker{1};
    glm::vec4 bossBadge{1};
    float bossBannerTime = 0;
    float musicVolume = 0;
};

// One place of the first-run guide, which the creature must walk into.
struct TutorialStep {
    glm::vec3 place{0};
    // Seconds of game time after the step before is reached; the first step shows at once.
    float wait = 0;
};

// The first-run guide: its places in order, and how near the creature must come to each.
struct TutorialGuide {
    float reach = 0;  // the radius of a place's trigger and ring
    std::vector<TutorialStep> steps;
};

// Every content value of the game, read from the tables in the assets' content folder and
// checked as a whole before any of it is used: the templates are built from it.
class ContentTables {
public:
    std::vector<EnemyKind> enemies;
    std::vector<LocationLook> locations;
    PlayerValues player;
    OrganValues organs;
    CoreValues core;
    EffectValues effects;
    TutorialGuide tutorial;

    // Reads enemies.json, locations.json, player.json, organs.json, core.json, effects.json and
    // tutorial.json from folder; throws ContentError naming the file, the entry and the field of
    // the first fault.
    static ContentTables Load(const std::filesystem::path& folder);
    // The tables the game runs on: the shipped ones, read on first use.
    static const ContentTables& Current();
    // Reads the shipped tables again; on a fault the running ones stay and the error is thrown.
    static void Reload();

    // The kind of the enemies table with this name, or null.
    const EnemyKind* Find(const std::string& name) const;
};

}  // namespace cf
