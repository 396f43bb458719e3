/*
 * Plays the game one tick at a time by looking at which screen is shown and feeding at most one
 * pointer action for it. Tick first finishes a pending press, then lets Watch follow the fight,
 * and then serves the result, upgrade or build screen, or steers when none is up. Watch settles
 * the outcome and its time; Report turns them into a result line, normally once the result screen
 * takes input, and decides whether the bot gives up. The per-fight state is cleared only when the
 * build screen shows after a report.
 */
#include "app/runner/Autoplay.h"

#include <cstdio>
#include <ostream>

#include "app/runner/BodyPlan.h"
#include "app/runner/NovicePlay.h"
#include "app/runner/Pointing.h"
#include "app/runner/Session.h"
#include "app/runner/SkilledPlay.h"
#include "creatures/Health.h"
#include "creatures/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Control.h"
#include "interface/Scheme.h"
#include "interface/Upgrade.h"
#include "world/Enemy.h"
#include "world/Fail.h"
#include "world/Location.h"
#include "world/Win.h"

namespace cf {

namespace {

// Where the thumb rests for the stick: the middle of the lower third, clear of every button.
constexpr float stickHeight = 0.3f;
// The build reach (1.25 grid radii, 5.6 units) holds about 110 places 0.95 apart; stopping the
// purchases well short of that keeps every bought cell drawable, so Play is never refused for
// want of room. Money past it is kept.
constexpr int largestBody = 60;

template <class T>
bool Shown(const T* screen) {
    return screen && screen->canvas && screen->canvas->enabled();
}

// Without a player or health, or with a maximum of zero, this counts as full health, which also
// avoids a division by zero. 30 of 120 gives 0.25.
float HealthShare(const Player* player) {
    if (!player || !player->health || player->health->max <= 0) return 1.0f;
    return static_cast<float>(player->health->value) / static_cast<float>(player->health->max);
}

std::unique_ptr<Playstyle> StyleOf(BotStyle bot) {
    if (bot == BotStyle::Novice) return std::make_unique<NovicePlay>();
    return std::make_unique<SkilledPlay>();
}

}  // namespace

Autoplay::Autoplay(Session& session, std::ostream& lines)
    : session(session), lines(lines), style(StyleOf(session.options().bot)) {}

// Defined here because the header only forward-declares Playstyle, and unique_ptr needs the
// complete type to delete it.
Autoplay::~Autoplay() = default;

std::string Autoplay::Line(const LevelResult& result) {
    char text[240];
    std::snprintf(text, sizeof text,
                  "level %d: %s in %.1f s, creature level %d, money %d, earned %d, cell price %d, "
                  "deaths %d, kinds %d",
                  result.location,
                  result.won        ? "win"
                  : result.timedOut ? "timeout"
                                    : "fail",
                  static_cast<double>(result.seconds), result.creatureLevel, result.money,
                  result.earned, result.cellPrice, result.deaths, result.kinds);
    return text;
}

Input& Autoplay::input() {
    return session.scene().system<Input>();
}

void Autoplay::Tick() {
    if (gaveUp) return;
    // The second half of a Press: the lift takes this whole tick, so no screen is looked at until
    // the next one.
    if (releasing) {
        input().SetPointer(PointerAction::Up);
        releasing = false;
        return;
    }
    Game* game = Game::active();
    if (!game) return;
    Watch(*game);

    if (Shown(game->win) || Shown(game->fail)) {
        const bool won = Shown(game->win);
        const ResultScreen* screen = won ? static_cast<ResultScreen*>(game->win) : game->fail;
        // A thumb still down from steering is lifted first, which uses up the tick. A screen that
        // is shown but not yet enabled is neither reported nor counted as being read.
        if (Release() || !screen->enabled()) return;
        Report(*game);
        if (gaveUp) return;
        // With a reading time of 30 the press comes on the 30th counted tick. Only a successful
        // Press resets the count, so a control that isn't there yet is tried again on the next
        // tick.
        if (++reading >= style->readingFrames()) Press(won ? "win.Next" : "fail.Retry");
        return;
    }
    if (Shown(game->upgrade)) {
        if (Release() || !game->upgrade->enabled()) return;
        if (++reading >= style->readingFrames()) Choose(*game->upgrade, game->player.get());
        return;
    }
    if (Shown(game->scheme)) {
        if (game->scheme->enabled() && game->player)
            Build(*game->scheme, *game->player);
        else
            Release();
        return;
    }
    Steer(*game);
}

void Autoplay::Watch(Game& game) {
    const Player* player = game.player.get();
    const Location* location = game.location.get();
    const float now = session.scene().time.time;
    // The last fight's state is kept until the build screen returns; clearing it earlier would let
    // the block below start a second fight while the player is still enabled.
    if (reported && Shown(game.scheme)) {
        fightStart.reset();
        outcome.reset();
        timedOut = false;
        reported = false;
        refused.clear();
    }
    // Money and price are captured on the first tick with both player and location enabled, before
    // the fight changes them. Starting at 120 and reporting at 210 gives 90 earned.
    if (!fightStart && player && player->enabled() && location && location->enabled()) {
        fightStart = now;
        moneyAtStart = Data::money();
        priceAtStart = game.scheme ? game.scheme->cost() : 0;
        kinds.clear();
        bossCame = false;
        style->Begin();
    }
    // After the outcome is known nothing here runs again, so the time and the kinds stay as they
    // were at that moment.
    if (outcome || !fightStart) return;
    if (location) Census(*location);
    // The win is tested first, so a player who is a winner and also out of health counts as having
    // won.
    if (player && player->isWinner)
        outcome = true;
    else if (Shown(game.fail) || (player && player->health && player->health->value <= 0))
        outcome = false;
    const std::optional<int> limit = session.options().trySeconds;
    // A fight begun at 12.5 s with a limit of 60 ends at 72.5 s. A win or loss found on this same
    // tick takes precedence over the timeout.
    if (!outcome && limit && now - *fightStart >= static_cast<float>(*limit)) {
        // No screen ends this try: it is reported as lost here and the run stops mid-fight.
        outcome = false;
        timedOut = true;
        outcomeTime = now;
        Report(game);
        return;
    }
    if (outcome) outcomeTime = now;
}

void Autoplay::Census(const Location& location) {
    if (bossCame) return;
    for (const Enemy* enemy : location.enemies) {
        if (enemy->isBoss) {
            bossCame = true;
            return;
        }
        kinds.insert(enemy->id);
    }
}

// Does nothing without an outcome or on a second call for the same fight, so it can be called on
// every tick of a result screen.
void Autoplay::Report(Game& game) {
    if (reported || !outcome) return;
    reported = true;
    LevelResult result;
    result.location = Data::location();
    result.won = *outcome;
    result.timedOut = timedOut;
    result.seconds = outcomeTime - fightStart.value_or(outcomeTime);
    result.creatureLevel = game.player ? game.player->level : 0;
    result.money = Data::money();
    result.earned = result.money - moneyAtStart;
    result.cellPrice = priceAtStart;
    // Indexing the map creates a zero entry for a location not yet lost at, so a first-try win
    // reports 0 deaths.
    if (!result.won) ++losses[result.location];
    result.deaths = losses[result.location];
    result.kinds = static_cast<int>(kinds.size());
    // Won and lost tries both add up here, and this must come before GivesUp, whose lookup with
    // at() throws if the location has no entry.
    fought[result.location] += result.seconds;
    finished.push_back(result);
    lines << Line(result) << std::endl;
    gaveUp = GivesUp(result);
}

// A win never ends the run, even past a limit. With a fight limit of 100 s, lost tries of 40, 35
// and 30 s at one location add up to 105, so the third ends it.
bool Autoplay::GivesUp(const LevelResult& result) const {
    if (result.won) return false;
    const Options& options = session.options();
    return result.timedOut || (options.deaths && result.deaths >= *options.deaths) ||
           (options.fightSeconds &&
            fought.at(result.location) >= static_cast<float>(*options.fightSeconds));
}

// Works in three stages, one action per tick: buy cells while the money and the size cap allow,
// draw until the body has as many points as its size, then press Play.
void Autoplay::Build(Scheme& scheme, Player& player) {
    if (drawn) {
        // The previous tick's drawing is judged by the point count. If 7 points are still 7, the
        // place was refused and BodyPlan::Next is told to pass over it.
        if (scheme.points.size() <= pointsBefore) refused.push_back(*drawn);
        drawn.reset();
    }
    const int size = scheme.size();
    if (Data::money() >= scheme.cost() && size < largestBody) {
        if (!Release()) Press("scheme.Grow");
        return;
    }
    if (static_cast<int>(scheme.points.size()) < size) {
        const std::optional<glm::vec3> place = BodyPlan::Next(scheme, player, refused);
        const std::optional<glm::vec2> pixel = place ? Pointing::GroundPixel(*place) : std::nullopt;
        if (pixel) {
            // The build mode draws on held frames only: the first frame of a touch places no cell.
            if (input().isPointerFedDown()) {
                drawn = place;
                pointsBefore = scheme.points.size();
            }
            Hold(*pixel);
            return;
        }
    }
    // Also reached when no place is left or it has no pixel on screen, so Play can be pressed with
    // bought cells still undrawn.
    if (!Release()) Press("scheme.Play");
}

void Autoplay::Choose(Upgrade& upgrade, const Player* player) {
    const std::vector<UpgradeType> offered = upgrade.offered();
    const std::optional<UpgradeType> pick =
        style->Choose(offered, upgrade.levels, HealthShare(player));
    // No pick from the style means taking the cores instead of an upgrade.
    Press(pick ? "upgrade." + std::string(NameOf(*pick)) : std::string("upgrade.Cores"));
}

void Autoplay::Steer(Game& game) {
    Control* control = Control::active();
    const Player* player = game.player.get();
    const Location* location = game.location.get();
    if (!control || !control->stick() || !control->area || !control->canvas || !player ||
        !player->enabled() || !location) {
        Release();
        return;
    }
    const glm::vec2 screen(input().screenSize());
    if (!input().isPointerFedDown()) {
        Hold({screen.x * 0.5f, screen.y * stickHeight});
        return;
    }
    // The ring is where the thumb came down; the knob goes the way the bot wants, as far as it
    // wants to go.
    const float scale = control->canvas->scaleFactor();
    // The area's local position is in canvas units from the screen's centre; the scale factor
    // turns it into pixels.
    const glm::vec2 ring = screen * 0.5f + glm::vec2(control->area->localPosition()) * scale;
    const glm::vec3 way =
        style->Steer(*player, *location, HealthShare(player), session.scene().time.unscaledTime);
    // Ground x and z become screen x and y. With a radius of 100 and a scale of 2, a way of (0.5,
    // 0, 0) holds the pointer 100 pixels right of the ring.
    Hold(ring + glm::vec2(way.x, way.z) * control->radius * scale);
}

bool Autoplay::Press(const std::string& name) {
    const Selectable* control = Pointing::ShownControl(session.scene(), name);
    if (!control) return false;
    input().SetPointer(PointerAction::Down, control->ScreenCenter());
    releasing = true;
    reading = 0;
    return true;
}

// True means the lift was this tick's input, so callers wait for the next tick before pressing
// anything.
bool Autoplay::Release() {
    if (!input().isPointerFedDown()) return false;
    input().SetPointer(PointerAction::Up);
    return true;
}

void Autoplay::Hold(glm::vec2 pixel) {
    input().SetPointer(input().isPointerFedDown() ? PointerAction::Move : PointerAction::Down,
                       pixel);
}

}  // namespace cf
