/*
 * Turns the seven JSON content tables into the typed values of ContentTables and stops at the
 * first fault with a ContentError. Load sends each file through Table, which parses it and hands a
 * ContentReader to the matching Read function; nested objects get readers of their own, each
 * closed by Finish so that a field nobody read is refused. Enemies must be read before locations,
 * because ReadLocation looks its kinds up in the tables filled so far. Current and Reload share
 * the one instance that Running holds, and a failed load leaves it as it was.
 */
#include "content/ContentTables.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "content/ContentReader.h"
#include "engine/core/Assets.h"
#include "engine/core/Maths.h"
#include "engine/feedback/ParticleSystem.h"

namespace cf {

namespace {

// Generous bounds: wide enough for any tuning, narrow enough to catch a slipped digit.
constexpr float maxSpeed = 50;
constexpr float maxTurn = 3600;
constexpr float maxPlace = 20;
constexpr float maxTime = 60;
constexpr int maxStock = 1000;
constexpr int maxHealth = 10000;

// Both ways to fail, a file that won't open and text that won't parse, come out as ContentError,
// so callers of Load have one type to catch for a bad table.
nlohmann::json Parse(const std::filesystem::path& folder, const std::string& file) {
    // Binary mode keeps line ends as they are on disk; where text mode translates them, the byte
    // offset in a parse error would no longer match the file.
    std::ifstream in(folder / file, std::ios::binary);
    if (!in) throw ContentError(file + ": cannot be read from " + folder.string());
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        // The library's own text carries the byte offset, which is what an editor needs.
        throw ContentError(file + ": not valid JSON: " + error.what());
    }
}

// Finish comes after the last read here, since it refuses whatever has not been asked for by then.
// A new cell field must be read above it, or every table that uses the field fails to load.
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
    // These reads describe one cell that all places of the ring share; only the position differs
    // between the copies made below.
    const int count = in.Int("count", 1, 24);
    const float distance = in.Float("distance", 0, maxPlace);
    EnemyCell cell;
    cell.size = in.Float("size", 0.05f, maxPlace);
    cell.maxHealth = in.Int("maxHealth", 1, maxHealth);
    cell.spikes = in.Int("spikes", 0, 24);
    in.Finish();
    for (int k = 0; k < count; ++k) {
        // Dividing by count, not count - 1, keeps the last cell from landing on the first. With
        // count 4 the angles are 0, 90, 180 and 270.
        const float angle = 360.0f * static_cast<float>(k) / static_cast<float>(count);
        // Sine goes to x and cosine to z, so angle 0 points along +z. With count 4 and distance 2
        // the cells stand at (0, 0, 2), (2, 0, 0), (0, 0, -2) and (-2, 0, 0), up to rounding. The
        // circle is centred on the model's origin, whatever position the listed cells have.
        cell.position = {distance * std::sin(angle * Maths::deg2Rad), 0,
                         distance * std::cos(angle * Maths::deg2Rad)};
        cells.push_back(cell);
    }
}

// Reads one entry of the enemies table. Only ring, spawner and bow may be left out; the other
// fields are read without asking Has first. Mass and scale start above 0, while speeds, damage and
// stock may be 0.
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
    // The ring's cells are appended after the listed ones, so the listed cells keep their indices.
    // At least one listed cell is needed even when a ring is given.
    if (in.Has("ring")) {
        ContentReader ring = in.Object("ring");
        ReadRing(ring, kind.cells);
    }
    if (in.Has("spawner")) {
        ContentReader spawner = in.Object("spawner");
        // Braces evaluate their values from left to right, so the three reads fill the members in
        // their declared order: cooldown, delay, point. Without a spawner object the optional
        // stays empty, which is how a kind says it has none.
        kind.spawner =
            EnemySpawner{spawner.Float("cooldown", 0.05f, maxTime),
                         spawner.Float("delay", 0, maxTime), spawner.Vector3("point", maxPlace)};
        spawner.Finish();
    }
    if (in.Has("bow")) kind.bow = in.Vector3("bow", maxPlace);
    in.Finish();
    return kind;
}

// In the order of ObstacleShape.
ObstacleShape ReadShape(ContentReader& in) {
    // Choice returns a position in the list and the cast turns it into the enumerator with that
    // value: "cactus" is at 1 and gives Cactus. Reordering either the list or the enum alone would
    // swap shapes without any error.
    return static_cast<ObstacleShape>(in.Choice("obstacleShape", {"boulder", "cactus", "crystal"}));
}

// Needs the enemies of tables to be complete, since each kind named here is looked up there. Only
// the names are stored, not the pointers Find returns, so the look does not depend on where the
// kinds lie in memory.
LocationLook ReadLocation(ContentReader& in, const ContentTables& tables) {
    LocationLook look;
    look.name = in.String("name");
    look.ground = in.Color("ground");
    look.obstacle = in.Color("obstacle");
    look.shape = ReadShape(in);
    look.enemies = in.Strings("enemies", 1);
    for (const std::string& name : look.enemies) {
        const EnemyKind* kind = tables.Find(name);
        // Fail never returns, so kind is not null on the next line.
        if (!kind) in.Fail("enemies", "unknown kind \"" + name + "\"");
        if (kind->isBoss) in.Fail("enemies", "\"" + name + "\" is a boss");
    }
    look.boss = in.String("boss");
    const EnemyKind* boss = tables.Find(look.boss);
    if (!boss) in.Fail("boss", "unknown kind \"" + look.boss + "\"");
    // The opposite of the test on the ordinary enemies: there a boss is refused, here anything
    // else is. A kind can therefore never be both in one location.
    if (!boss->isBoss) in.Fail("boss", "\"" + look.boss + "\" is not a boss");
    look.spawnRange = in.Float("spawnRange", 1, 500);
    look.spawnInterval = in.Float("spawnInterval", 0.1f, 60);
    for (ContentReader& layer : in.Objects("obstacleOffsets", 1)) {
        // Past half a quadrant (15) the clear band turns inside out.
        look.obstacleOffsets.push_back({layer.Float("x", 0, 15), layer.Float("z", 0, 15)});
        layer.Finish();
    }
    // Must follow the loop above, because the number of layers read there is the number of depths
    // demanded here: two offsets need exactly two depths. This keeps the two lists in step, index
    // by index.
    look.obstacleDepths =
        in.Numbers("obstacleDepths", look.obstacleOffsets.size(), -maxPlace, maxPlace);
    // A layer places exactly four obstacles.
    std::vector<ContentReader> grid = in.Objects("obstacleGrid", 4);
    // Objects only enforces the minimum, so three entries already fail there and five are caught
    // here.
    if (grid.size() != 4)
        in.Fail("obstacleGrid", "expected 4 entries, found " + std::to_string(grid.size()));
    for (ContentReader& place : grid) {
        // The height is fixed at 0 because a layer's height comes from obstacleDepths; an entry
        // with a "y" field is refused by Finish.
        look.obstacleGrid.push_back({place.Float("x", -1, 1), 0, place.Float("z", -1, 1)});
        place.Finish();
    }
    in.Finish();
    return look;
}

// A volume's size: every side longer than nothing.
glm::vec3 ReadSize(ContentReader& in, const std::string& field) {
    // Vector3 applies the limit and the test below adds the lower bound, so a size such as (1, 0,
    // 2) fails although each number is within the limit.
    const glm::vec3 size = in.Vector3(field, maxPlace);
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) in.Fail(field, "expected 3 sizes above 0");
    return size;
}

// Reads only the fields the aiming weapons share and leaves the reader open. The caller goes on to
// read the weapon's own fields from the same reader and must then call Finish itself.
AimValues ReadAim(ContentReader& in) {
    AimValues aim;
    aim.cooldown = in.Float("cooldown", 0.05f, maxTime);
    aim.range = in.Float("range", 0, 100);
    aim.incidence = in.Float("incidence", -1, 1);
    return aim;
}

// The table has two parts, creature and cell, which end up side by side in one flat struct. Each
// part is finished on its own, and the last Finish refuses any further part beside them.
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

// Each organ has an object of its own in the table, so short names such as "cooldown" or "damage"
// can repeat between them without clashing. All of them are required, and all land in one flat
// struct.
OrganValues ReadOrgans(ContentReader& in) {
    OrganValues organs;
    organs.weaponStock = in.Int("weaponStock", 0, maxStock);
    organs.organStock = in.Int("organStock", 0, maxStock);
    ContentReader sword = in.Object("Sword");
    organs.swordStock = sword.Int("stock", 0, maxStock);
    organs.swordCooldown = sword.Float("cooldown", 0.05f, maxTime);
    organs.swordDamage = sword.Int("damage", 0, maxHealth);
    organs.swordBladeRadius = sword.Float("bladeRadius", 0.01f, 5);
    sword.Finish();
    ContentReader bow = in.Object("Bow");
    // ReadAim takes cooldown, range and incidence from this same object, so Finish has to wait
    // until the arrow fields have been read as well.
    organs.bow = ReadAim(bow);
    organs.bowShotDelay = bow.Float("shotDelay", 0, maxTime);
    organs.arrowStock = bow.Int("arrowStock", 0, maxStock);
    organs.arrowDamage = bow.Int("arrowDamage", 0, maxHealth);
    organs.arrowRange = bow.Float("arrowRange", 0, 200);
    organs.arrowSpeed = bow.Float("arrowSpeed", 0.1f, 200);
    organs.arrowRadius = bow.Float("arrowRadius", 0.01f, 5);
    organs.arrowLength = bow.Float("arrowLength", 0.01f, 5);
    bow.Finish();
    ContentReader shield = in.Object("Shield");
    organs.shieldForce = shield.Float("force", 0, 1000);
    organs.shieldCooldown = shield.Float("cooldown", 0.05f, maxTime);
    // The size goes through ReadSize, which wants every side above 0; the centre is a plain offset
    // and may be 0 on any axis.
    organs.shieldGuardSize = ReadSize(shield, "guardSize");
    organs.shieldGuardCenter = shield.Vector3("guardCenter", maxPlace);
    shield.Finish();
    ContentReader electro = in.Object("Electro");
    organs.electro = ReadAim(electro);
    organs.lightningStock = electro.Int("boltStock", 0, maxStock);
    organs.lightningDamage = electro.Int("damage", 0, maxHealth);
    organs.lightningChains = electro.Int("chains", 0, 100);
    organs.lightningRadius = electro.Float("boltRadius", 0.01f, 5);
    electro.Finish();
    ContentReader cannon = in.Object("Cannon");
    organs.cannon = ReadAim(cannon);
    organs.grenadeStock = cannon.Int("grenadeStock", 0, maxStock);
    organs.grenadeDamage = cannon.Int("damage", 0, maxHealth);
    organs.grenadeJumpPower = cannon.Float("jumpPower", 0, 100);
    organs.grenadeRadius = cannon.Float("grenadeRadius", 0.01f, 5);
    cannon.Finish();
    ContentReader move = in.Object("Move");
    organs.moveSpeed = move.Float("speed", 0, maxSpeed);
    // The range is that of a dot product between two unit vectors, from -1 for opposite to 1 for
    // the same direction.
    organs.moveForwardDot = move.Float("forwardDot", -1, 1);
    move.Finish();
    ContentReader turn = in.Object("Turn");
    organs.turnSpeed = turn.Float("speed", 0, maxTurn);
    organs.turnForwardDot = turn.Float("forwardDot", -1, 1);
    turn.Finish();
    // Takes the same fields and ranges as Bow except shotDelay, which is not read here, so Finish
    // refuses it in this object.
    ContentReader enemyBow = in.Object("EnemyBow");
    organs.enemyBow = ReadAim(enemyBow);
    organs.enemyArrowStock = enemyBow.Int("arrowStock", 0, maxStock);
    organs.enemyArrowDamage = enemyBow.Int("arrowDamage", 0, maxHealth);
    organs.enemyArrowRange = enemyBow.Float("arrowRange", 0, 200);
    organs.enemyArrowSpeed = enemyBow.Float("arrowSpeed", 0.1f, 200);
    organs.enemyArrowRadius = enemyBow.Float("arrowRadius", 0.01f, 5);
    organs.enemyArrowLength = enemyBow.Float("arrowLength", 0.01f, 5);
    enemyBow.Finish();
    in.Finish();
    return organs;
}

// Stock may be 0, but experience starts at 1, so a core is always worth something.
CoreValues ReadCore(ContentReader& in) {
    CoreValues core;
    core.stock = in.Int("stock", 0, maxStock);
    core.experience = in.Int("experience", 1, 1000);
    core.pickupRadius = in.Float("pickupRadius", 0.05f, 50);
    in.Finish();
    return core;
}

// In the order of ParticleShape.
ParticleShape ReadParticleShape(ContentReader& in) {
    return static_cast<ParticleShape>(in.Choice("shape", {"sphere", "hemisphere", "ring"}));
}

// Says whether the entry holds colour and size itself or gets them with each burst. With PerBurst
// the two fields are not read, so a table that gives them anyway fails in Finish instead of being
// ignored.
enum class Look { PerBurst, Own };
// The same choice for the number of particles: with PerCall the "burst" field is not read and
// burst keeps its default of 0.
enum class Count { PerCall, Own };

// Leaves the entry open: some carry a field of their own besides.
ParticleValues ReadParticles(ContentReader& in, Look look, Count count) {
    ParticleValues particles;
    particles.perBurst = look == Look::PerBurst;
    if (look == Look::Own) {
        particles.color = in.Color("color");
        particles.size = in.Float("size", 0, maxPlace);
    }
    // A lifetime of 0 would leave nothing to draw and nothing to divide the age by.
    particles.lifetime = in.Span("lifetime", 0.01f, maxTime);
    particles.speed = in.Span("speed", 0, 100);
    particles.gravity = in.Float("gravity", -100, 100);
    particles.drag = in.Float("drag", 0, 100);
    particles.shape = ReadParticleShape(in);
    particles.shrink = in.Bool("shrink");
    particles.growth = in.Float("growth", 0, maxPlace);
    // The system keeps at most 500 particles alive.
    if (count == Count::Own) particles.burst = in.Int("burst", 1, 500);
    return particles;
}

// For entries with nothing but particle fields: opens the nested object, reads it and closes it.
// The flash and the kill carry extra fields, so they call the overload above and finish their
// readers themselves.
ParticleValues ReadParticles(ContentReader& parent, const std::string& field, Look look,
                             Count count) {
    ContentReader in = parent.Object(field);
    ParticleValues particles = ReadParticles(in, look, count);
    in.Finish();
    return particles;
}

// Width and time may be 0, but spacing must be at least 0.01, so two neighbouring points of a
// streak are never set to lie on the same spot.
TrailValues ReadTrail(ContentReader& parent, const std::string& field) {
    ContentReader in = parent.Object(field);
    TrailValues trail;
    trail.color = in.Color("color");
    trail.width = in.Float("width", 0, 5);
    trail.time = in.Float("time", 0, 5);
    trail.spacing = in.Float("spacing", 0.01f, 5);
    in.Finish();
    return trail;
}

// Fills only its own part of effects and leaves the rest alone; ReadBursts does the same, so the
// order of the two calls does not matter for the values.
void ReadExplosion(ContentReader& in, EffectValues& effects) {
    effects.fireColor = in.Color("fireColor");
    effects.fireGlow = in.Float("fireGlow", 0, 1);
    ContentReader flash = in.Object("flash");
    effects.flash = ReadParticles(flash, Look::Own, Count::Own);
    effects.flashLift = flash.Float("lift", -maxPlace, maxPlace);
    flash.Finish();
    effects.ring = ReadParticles(in, "ring", Look::Own, Count::Own);
    effects.smoke = ReadParticles(in, "smoke", Look::Own, Count::Own);
    in.Finish();
}

void ReadBursts(ContentReader& in, EffectValues& effects) {
    // Hits and kills take their colour and size from the cell they come from.
    ContentReader kill = in.Object("kill");
    // The kill has neither look nor count of its own: the two numbers read next are what its count
    // is worked out from.
    effects.kill = ReadParticles(kill, Look::PerBurst, Count::PerCall);
    effects.enemyKillBase = kill.Float("enemyBase", 0, 10);
    effects.enemyKillPerDiameter = kill.Float("enemyPerDiameter", 0, 10);
    kill.Finish();
    // The two hits read colour and size here but leave the count to the call; the upgrade has all
    // three in its entry.
    effects.electroHit = ReadParticles(in, "electroHit", Look::Own, Count::PerCall);
    effects.arrowHit = ReadParticles(in, "arrowHit", Look::Own, Count::PerCall);
    effects.upgrade = ReadParticles(in, "upgrade", Look::Own, Count::Own);
    in.Finish();
}

// Collects the whole effects table in one struct, one nested object at a time. A new group needs
// its own Finish, and must be opened before the last one on in, which refuses groups nobody asked
// for.
EffectValues ReadEffects(ContentReader& in) {
    EffectValues effects;
    ContentReader explosion = in.Object("explosion");
    ReadExplosion(explosion, effects);
    ContentReader bursts = in.Object("bursts");
    ReadBursts(bursts, effects);
    ContentReader trails = in.Object("trails");
    effects.arrowTrail = ReadTrail(trails, "Arrow");
    effects.enemyArrowTrail = ReadTrail(trails, "EnemyArrow");
    effects.lightningTrail = ReadTrail(trails, "Lightning");
    effects.grenadeTrail = ReadTrail(trails, "Grenade");
    effects.coreTrail = ReadTrail(trails, "Core");
    trails.Finish();
    ContentReader kick = in.Object("cameraKick");
    // A kick of no time would divide by it.
    effects.kickDuration = kick.Float("duration", 0.01f, 5);
    effects.kickStrength = kick.Float("strength", 0, maxPlace);
    kick.Finish();
    ContentReader marker = in.Object("marker");
    effects.guideMarker = marker.Color("guide");
    effects.bossMarker = marker.Color("boss");
    effects.bossBadge = marker.Color("bossBadge");
    marker.Finish();
    ContentReader banner = in.Object("bossBanner");
    effects.bossBannerTime = banner.Float("time", 0.1f, maxTime);
    banner.Finish();
    ContentReader music = in.Object("music");
    effects.musicVolume = music.Float("volume", 0, 1);
    music.Finish();
    in.Finish();
    return effects;
}

// Obstacles keep at least 6 units from both centre lines of the centre tile, whichever way it is
// turned: a place within this of one of them is never covered.
constexpr float clearOfObstacles = 4;

// Wide enough to walk into at a stroll, and within the lane the obstacles leave clear.
constexpr float minReach = 0.5f;
constexpr float maxReach = clearOfObstacles;

TutorialGuide ReadTutorial(ContentReader& in) {
    TutorialGuide guide;
    guide.reach = in.Float("reach", minReach, maxReach);
    std::vector<TutorialStep>& steps = guide.steps;
    for (ContentReader& entry : in.Objects("steps", 1)) {
        TutorialStep step;
        step.place = entry.Vector3("place", maxPlace);
        // Being near one centre line is enough, so the smaller distance decides. A place at (3, 0,
        // 18) gives 3 and passes, one at (6, 0, 5) gives 5 and fails, and exactly 4 still passes.
        if (std::min(std::abs(step.place.x), std::abs(step.place.z)) > clearOfObstacles)
            entry.Fail("place", "more than 4 units from both centre lines, where obstacles stand");
        // The first shows as the level starts: a wait there would never be waited.
        if (!steps.empty()) step.wait = entry.Float("wait", 0, maxTime);
        // For the first step "wait" has not been read at this point, so a table that gives one is
        // refused here.
        entry.Finish();
        steps.push_back(step);
    }
    in.Finish();
    return guide;
}

// The reader keeps a reference to the JSON, not a copy, so document has to live until read
// returns, and read must not keep the reader or anything nested in it. Calling Finish on the top
// level is left to read.
template <class Read>
void Table(const std::filesystem::path& folder, const std::string& file, Read read) {
    const nlohmann::json document = Parse(folder, file);
    ContentReader in(document, file);
    read(in);
}

// Returns the pointer itself by reference so that Current can fill it and Reload can replace it.
// It is created empty on the first call, and null means that nothing has been loaded yet.
std::unique_ptr<ContentTables>& Running() {
    static std::unique_ptr<ContentTables> tables;
    return tables;
}

}  // namespace

// Fills a local object and returns it only when every table has passed; an exception on the way
// discards the half-filled one.
ContentTables ContentTables::Load(const std::filesystem::path& folder) {
    ContentTables tables;
    Table(folder, "enemies.json", [&](ContentReader& in) {
        for (ContentReader& entry : in.Objects("kinds", 1)) {
            EnemyKind kind = ReadKind(entry);
            // The kind is looked up before it is added, so it cannot find itself, and the second
            // of two equal names is the one reported.
            if (tables.Find(kind.name)) entry.Fail("name", "\"" + kind.name + "\" twice");
            tables.enemies.push_back(std::move(kind));
        }
        in.Finish();
    });
    // Runs after the enemies table because ReadLocation checks its names against tables.enemies.
    // The tables below don't look at each other and could be read in any order.
    Table(folder, "locations.json", [&](ContentReader& in) {
        for (ContentReader& entry : in.Objects("locations", 1))
            tables.locations.push_back(ReadLocation(entry, tables));
        in.Finish();
    });
    Table(folder, "player.json", [&](ContentReader& in) { tables.player = ReadPlayer(in); });
    Table(folder, "organs.json", [&](ContentReader& in) { tables.organs = ReadOrgans(in); });
    Table(folder, "core.json", [&](ContentReader& in) { tables.core = ReadCore(in); });
    Table(folder, "effects.json", [&](ContentReader& in) { tables.effects = ReadEffects(in); });
    Table(folder, "tutorial.json", [&](ContentReader& in) { tables.tutorial = ReadTutorial(in); });
    return tables;
}

// If Load throws, the pointer stays null and the next call tries again. The reference returned is
// good until a Reload succeeds.
const ContentTables& ContentTables::Current() {
    std::unique_ptr<ContentTables>& tables = Running();
    if (!tables) tables = std::make_unique<ContentTables>(Load(Assets::Path("content")));
    return *tables;
}

void ContentTables::Reload() {
    // Load first: a table broken while the game runs must not take the running ones with it.
    auto fresh = std::make_unique<ContentTables>(Load(Assets::Path("content")));
    // The old tables are destroyed here. References taken from Current and pointers from its Find
    // end with them, so code that must outlast a reload has to copy the values it needs.
    Running() = std::move(fresh);
}

// Compares names exactly and goes through the kinds in table order. The pointer leads into the
// enemies vector, so adding a kind may invalidate it.
const EnemyKind* ContentTables::Find(const std::string& name) const {
    for (const EnemyKind& kind : enemies)
        if (kind.name == name) return &kind;
    return nullptr;
}

}  // namespace cf
