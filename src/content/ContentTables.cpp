#include "content/ContentTables.h"

#include <cmath>
#include <fstream>
#include <memory>

#include "content/ContentReader.h"
#include "engine/core/Assets.h"
#include "engine/core/Maths.h"

namespace cf {

namespace {

// Generous bounds: wide enough for any tuning, narrow enough to catch a slipped digit.
constexpr float maxSpeed = 50;
constexpr float maxTurn = 3600;
constexpr float maxPlace = 20;
constexpr float maxTime = 60;
constexpr int maxStock = 1000;
constexpr int maxHealth = 10000;

nlohmann::json Parse(const std::filesystem::path& folder, const std::string& file) {
    std::ifstream in(folder / file, std::ios::binary);
    if (!in) throw ContentError(file + ": cannot be read from " + folder.string());
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        // The library's own text carries the byte offset, which is what an editor needs.
        throw ContentError(file + ": not valid JSON: " + error.what());
    }
}

EnemyCell ReadCell(ContentReader& in) {
    EnemyCell cell;
    cell.position = in.Vector3("position", maxPlace);
    cell.size = in.Float("size", 0.05f, maxPlace);
    cell.maxHealth = in.Int("maxHealth", 1, maxHealth);
    cell.spikes = in.Int("spikes", 0, 24);
    in.Finish();
    return cell;
}

// Cells evenly spaced round the first one, starting in front.
void ReadRing(ContentReader& in, std::vector<EnemyCell>& cells) {
    const int count = in.Int("count", 1, 24);
    const float distance = in.Float("distance", 0, maxPlace);
    EnemyCell cell;
    cell.size = in.Float("size", 0.05f, maxPlace);
    cell.maxHealth = in.Int("maxHealth", 1, maxHealth);
    cell.spikes = in.Int("spikes", 0, 24);
    in.Finish();
    for (int k = 0; k < count; ++k) {
        const float angle = 360.0f * static_cast<float>(k) / static_cast<float>(count);
        cell.position = {distance * std::sin(angle * Maths::deg2Rad), 0,
                         distance * std::cos(angle * Maths::deg2Rad)};
        cells.push_back(cell);
    }
}

EnemyKind ReadKind(ContentReader& in) {
    EnemyKind kind;
    kind.name = in.String("name");
    kind.stock = in.Int("stock", 0, maxStock);
    kind.color = in.Color("color");
    kind.moveSpeed = in.Float("moveSpeed", 0, maxSpeed);
    kind.turnSpeed = in.Float("turnSpeed", 0, maxTurn);
    kind.damage = in.Int("damage", 0, maxHealth);
    kind.mass = in.Float("mass", 0.01f, 1000);
    kind.scale = in.Float("scale", 0.05f, maxPlace);
    kind.isBoss = in.Bool("isBoss");
    for (ContentReader& cell : in.Objects("cells", 1))
        kind.cells.push_back(ReadCell(cell));
    if (in.Has("ring")) {
        ContentReader ring = in.Object("ring");
        ReadRing(ring, kind.cells);
    }
    if (in.Has("spawner")) {
        ContentReader spawner = in.Object("spawner");
        kind.spawner =
            EnemySpawner{spawner.Float("cooldown", 0.05f, maxTime),
                         spawner.Float("delay", 0, maxTime), spawner.Vector3("point", maxPlace)};
        spawner.Finish();
    }
    if (in.Has("bow")) kind.bow = in.Vector3("bow", maxPlace);
    in.Finish();
    return kind;
}

ObstacleShape ReadShape(ContentReader& in) {
    const std::string shape = in.String("obstacleShape");
    if (shape == "boulder") return ObstacleShape::Boulder;
    if (shape == "cactus") return ObstacleShape::Cactus;
    if (shape == "crystal") return ObstacleShape::Crystal;
    in.Fail("obstacleShape", "expected boulder, cactus or crystal, found \"" + shape + "\"");
}

LocationLook ReadLocation(ContentReader& in, const ContentTables& tables) {
    LocationLook look;
    look.name = in.String("name");
    look.ground = in.Color("ground");
    look.obstacle = in.Color("obstacle");
    look.shape = ReadShape(in);
    look.enemies = in.Strings("enemies", 1);
    for (const std::string& name : look.enemies) {
        const EnemyKind* kind = tables.Find(name);
        if (!kind) in.Fail("enemies", "unknown kind \"" + name + "\"");
        if (kind->isBoss) in.Fail("enemies", "\"" + name + "\" is a boss");
    }
    look.boss = in.String("boss");
    const EnemyKind* boss = tables.Find(look.boss);
    if (!boss) in.Fail("boss", "unknown kind \"" + look.boss + "\"");
    if (!boss->isBoss) in.Fail("boss", "\"" + look.boss + "\" is not a boss");
    look.spawnRange = in.Float("spawnRange", 1, 500);
    for (ContentReader& layer : in.Objects("obstacleOffsets", 1)) {
        // Past half a quadrant (15) the clear band turns inside out.
        look.obstacleOffsets.push_back({layer.Float("x", 0, 15), layer.Float("z", 0, 15)});
        layer.Finish();
    }
    in.Finish();
    return look;
}

AimValues ReadAim(ContentReader& in) {
    AimValues aim;
    aim.cooldown = in.Float("cooldown", 0.05f, maxTime);
    aim.range = in.Float("range", 0, 100);
    aim.incidence = in.Float("incidence", -1, 1);
    return aim;
}

PlayerValues ReadPlayer(ContentReader& in) {
    PlayerValues player;
    ContentReader creature = in.Object("creature");
    player.moveSpeed = creature.Float("moveSpeed", 0, maxSpeed);
    player.turnSpeed = creature.Float("turnSpeed", 0, maxTurn);
    player.gridRadius = creature.Float("gridRadius", 0.5f, maxPlace);
    player.startLevel = creature.Int("startLevel", 0, 20);
    player.mass = creature.Float("mass", 0.01f, 1000);
    player.sightRadius = creature.Float("sightRadius", 0, 200);
    creature.Finish();
    ContentReader cell = in.Object("cell");
    player.cellStock = cell.Int("stock", 0, maxStock);
    player.cellRadius = cell.Float("radius", 0.05f, 5);
    player.cellKillSize = cell.Float("killSize", 0, 10);
    player.cellColor = cell.Color("color");
    cell.Finish();
    in.Finish();
    return player;
}

OrganValues ReadOrgans(ContentReader& in) {
    OrganValues organs;
    organs.weaponStock = in.Int("weaponStock", 0, maxStock);
    organs.organStock = in.Int("organStock", 0, maxStock);
    ContentReader sword = in.Object("Sword");
    organs.swordStock = sword.Int("stock", 0, maxStock);
    organs.swordCooldown = sword.Float("cooldown", 0.05f, maxTime);
    organs.swordDamage = sword.Int("damage", 0, maxHealth);
    sword.Finish();
    ContentReader bow = in.Object("Bow");
    organs.bow = ReadAim(bow);
    organs.bowShotDelay = bow.Float("shotDelay", 0, maxTime);
    organs.arrowStock = bow.Int("arrowStock", 0, maxStock);
    organs.arrowDamage = bow.Int("arrowDamage", 0, maxHealth);
    organs.arrowRange = bow.Float("arrowRange", 0, 200);
    organs.arrowSpeed = bow.Float("arrowSpeed", 0.1f, 200);
    bow.Finish();
    ContentReader shield = in.Object("Shield");
    organs.shieldForce = shield.Float("force", 0, 1000);
    organs.shieldCooldown = shield.Float("cooldown", 0.05f, maxTime);
    shield.Finish();
    ContentReader electro = in.Object("Electro");
    organs.electro = ReadAim(electro);
    organs.lightningStock = electro.Int("boltStock", 0, maxStock);
    organs.lightningDamage = electro.Int("damage", 0, maxHealth);
    organs.lightningChains = electro.Int("chains", 0, 100);
    electro.Finish();
    ContentReader cannon = in.Object("Cannon");
    organs.cannon = ReadAim(cannon);
    organs.grenadeStock = cannon.Int("grenadeStock", 0, maxStock);
    organs.grenadeDamage = cannon.Int("damage", 0, maxHealth);
    organs.grenadeJumpPower = cannon.Float("jumpPower", 0, 100);
    cannon.Finish();
    ContentReader move = in.Object("Move");
    organs.moveSpeed = move.Float("speed", 0, maxSpeed);
    move.Finish();
    ContentReader turn = in.Object("Turn");
    organs.turnSpeed = turn.Float("speed", 0, maxTurn);
    turn.Finish();
    ContentReader enemyBow = in.Object("EnemyBow");
    organs.enemyBow = ReadAim(enemyBow);
    organs.enemyArrowStock = enemyBow.Int("arrowStock", 0, maxStock);
    organs.enemyArrowDamage = enemyBow.Int("arrowDamage", 0, maxHealth);
    organs.enemyArrowRange = enemyBow.Float("arrowRange", 0, 200);
    organs.enemyArrowSpeed = enemyBow.Float("arrowSpeed", 0.1f, 200);
    enemyBow.Finish();
    in.Finish();
    return organs;
}

CoreValues ReadCore(ContentReader& in) {
    CoreValues core;
    core.stock = in.Int("stock", 0, maxStock);
    core.experience = in.Int("experience", 1, 1000);
    core.pickupRadius = in.Float("pickupRadius", 0.05f, 50);
    in.Finish();
    return core;
}

template <class Read>
void Table(const std::filesystem::path& folder, const std::string& file, Read read) {
    const nlohmann::json document = Parse(folder, file);
    ContentReader in(document, file);
    read(in);
}

std::unique_ptr<ContentTables>& Running() {
    static std::unique_ptr<ContentTables> tables;
    return tables;
}

}  // namespace

ContentTables ContentTables::Load(const std::filesystem::path& folder) {
    ContentTables tables;
    Table(folder, "enemies.json", [&](ContentReader& in) {
        for (ContentReader& entry : in.Objects("kinds", 1)) {
            EnemyKind kind = ReadKind(entry);
            if (tables.Find(kind.name)) entry.Fail("name", "\"" + kind.name + "\" twice");
            tables.enemies.push_back(std::move(kind));
        }
        in.Finish();
    });
    Table(folder, "locations.json", [&](ContentReader& in) {
        for (ContentReader& entry : in.Objects("locations", 1))
            tables.locations.push_back(ReadLocation(entry, tables));
        in.Finish();
    });
    Table(folder, "player.json", [&](ContentReader& in) { tables.player = ReadPlayer(in); });
    Table(folder, "organs.json", [&](ContentReader& in) { tables.organs = ReadOrgans(in); });
    Table(folder, "core.json", [&](ContentReader& in) { tables.core = ReadCore(in); });
    return tables;
}

const ContentTables& ContentTables::Current() {
    std::unique_ptr<ContentTables>& tables = Running();
    if (!tables) tables = std::make_unique<ContentTables>(Load(Assets::Path("content")));
    return *tables;
}

void ContentTables::Reload() {
    // Load first: a table broken while the game runs must not take the running ones with it.
    auto fresh = std::make_unique<ContentTables>(Load(Assets::Path("content")));
    Running() = std::move(fresh);
}

const EnemyKind* ContentTables::Find(const std::string& name) const {
    for (const EnemyKind& kind : enemies)
        if (kind.name == name) return &kind;
    return nullptr;
}

}  // namespace cf
