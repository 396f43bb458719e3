#include "interface/Scheme.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include <glm/geometric.hpp>

#include "creatures/BodyLinks.h"
#include "creatures/Player.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Grid.h"
#include "engine/core/Scene.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Control.h"
#include "interface/View.h"
#include "organs/Effect.h"
#include "services/Analytics.h"
#include "world/Info.h"

namespace cf {

namespace {

// Places lie more than radiusMin apart within the build reach (1.25 × gridRadius: 5.6 units for
// the player template), so a real body has at most about 130 of them. A saved count far beyond
// that is damage, and reading it would allocate without bound.
constexpr int maxSavedPlaces = 1000;
// Drawn places farther than this many grid radii from the creature are ignored.
constexpr float reach = 1.25f;
// The whole saved body reappears within this many seconds of the screen opening.
constexpr float rebuildTime = 0.5f;
constexpr float panelTime = 0.5f;

float Squared(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

void Click() {
    if (Effect* effect = Effect::active()) effect->Click();
}

void NoMoney() {
    if (Effect* effect = Effect::active()) effect->NoMoney();
}

}  // namespace

void Scheme::Awake() {
    if (canvas) canvas->SetEnabled(false);
    SetEnabled(false);
    if (finger) finger->SetEnabled(false);
    if (point) point->SetEnabled(false);
    if (trail) trail->emitting = false;
    Load();
}

void Scheme::Update() {
    // The screen's size and the zoom decide how many places can be drawn.
    if (size() != labelledSize) UpdateLabels();
    if (Control::down) {
        if (finger) finger->SetEnabled(false);
        animating.Kill();
        if (point) point->SetEnabled(true);
        PlacePoint();
        if (trail) {
            trail->Clear();
            trail->emitting = true;
        }
        Check(true);
    } else if (Control::stay) {
        PlacePoint();
        if (point) Draw(point->transform().position());
    } else if (Control::up) {
        if (point) point->SetEnabled(false);
        if (trail) {
            trail->Clear();
            trail->emitting = false;
        }
    }
}

int Scheme::size() const {
    // The body already drawn is never cut: a cap below it would ask for negative cells and
    // price the next one below what the body holds.
    return std::max(std::min(Data::size(), capacity()), static_cast<int>(points.size()));
}

int Scheme::capacity() const {
    Player* body = player();
    if (!body || !body->grid) return std::numeric_limits<int>::max();
    // A grid place can be drawn when its centre lies within the reach (the finger on the centre
    // picks it) and on the screen; each such place is next to another, so all can be filled.
    // Places under the buttons count: a drag that starts on the ground goes on over them.
    const Grid& grid = *body->grid;
    const Camera* camera = Camera::main();
    const glm::vec2 screen(scene().system<Input>().screenSize());
    const glm::vec3 centre = body->transform().position();
    // Counted as the build pose sees the ground: the rig still on its way from where the last
    // creature died must not take places off the screen that will be on it when it arrives.
    const View* view = View::active();
    const glm::vec3 lag = view ? view->transform().position() - centre : glm::vec3(0.0f);
    const float radius = body->gridRadius * reach;
    const glm::ivec2 middle = grid.WorldToCell(centre);
    // Rows lie 0.87 cell sizes apart; one more for the offset rows and rounding.
    const int span = static_cast<int>(std::ceil(radius / (0.8f * grid.cellSize))) + 1;
    int places = 0;
    for (int row = middle.y - span; row <= middle.y + span; ++row)
        for (int column = middle.x - span; column <= middle.x + span; ++column) {
            const glm::vec3 place = grid.CellToWorld({column, row});
            if (Squared(place, centre) > radius * radius) continue;
            const glm::vec3 pixel =
                camera ? camera->WorldToScreenPoint(place + lag) : glm::vec3(0.0f);
            places += !camera ||
                      (pixel.x >= 0 && pixel.x <= screen.x && pixel.y >= 0 && pixel.y <= screen.y);
        }
    return std::max(places, 1);
}

int Scheme::cost() const {
    // A hand-edited size must not overflow the price.
    const long long price = static_cast<long long>(costPerCell) * size();
    return static_cast<int>(std::clamp<long long>(price, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

Info* Scheme::info() const {
    Game* game = Game::active();
    return game ? game->info : nullptr;
}

Player* Scheme::player() const {
    Game* game = Game::active();
    return game ? game->player.get() : nullptr;
}

void Scheme::Show() {
    if (canvas) canvas->SetEnabled(true);
    UpdateLabels();

    TweenManager& tweens = TweenManager::Of(scene());
    Sequence rebuild = tweens.NewSequence();
    const float step = points.empty() ? 0.0f : rebuildTime / static_cast<float>(points.size());
    for (size_t j = 0; j < points.size(); ++j) {
        rebuild.InsertCallback(static_cast<float>(j) * step, [this, place = points[j]] {
            if (Player* body = player()) body->AddCell(place);
        });
    }

    if (!panel) return;
    panel->SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(*panel, 1.0f, panelTime).SetEase(Ease::OutBack).OnComplete([this] {
        SetEnabled(true);
        AnimateFinger();
    });
}

void Scheme::Grow() {
    if (!enabled()) return;
    // A slot past what the build reach holds could never be filled, and Play would never start.
    if (size() >= capacity()) {
        NoMoney();
        PunchLabel();
        return;
    }
    Info* bar = info();
    if (!bar || !bar->CheckMoney(cost())) return;
    Click();
    // One step: a crash between the price and the slot must not take the money for nothing.
    Data::Transaction purchase;
    bar->AddMoney(-cost());
    Data::SetSize(size() + 1);
    UpdateLabels();
    PunchLabel();
    Analytics::Size(size());
}

void Scheme::Clear() {
    if (!enabled()) return;
    Click();
    if (points.empty()) return;
    points.pop_back();
    indices.pop_back();
    if (Player* body = player()) body->RemoveLast();
    UpdateLabels();
    PunchLabel();
}

void Scheme::Play() {
    if (!enabled()) return;
    Click();
    // A damaged size of 0 or less must still not start a body without its first cell.
    if (static_cast<int>(points.size()) < size() || points.empty()) {
        PunchLabel();
        NoMoney();
        return;
    }
    Connect();
    Save();
    if (Player* body = player()) body->Prepare();
    Hide();
}

void Scheme::ForceClear() {
    points.clear();
    indices.clear();
}

void Scheme::Hide() {
    SetEnabled(false);
    if (trail) trail->emitting = false;
    animating.Kill();
    if (!panel) return;
    Tweens::Scale(*panel, 0.0f, panelTime).SetEase(Ease::InBack).OnComplete([this] {
        if (canvas) canvas->SetEnabled(false);
        if (Game* game = Game::active()) game->Play();
    });
}

void Scheme::Draw(glm::vec3 position) {
    Player* body = player();
    Camera* camera = Camera::main();
    if (!body || !body->grid || !camera) return;
    // The point's world position is its pixel on the screen.
    const glm::vec3 ground = Control::PlaneY(camera->ScreenPointToRay({position.x, position.y}), 0);
    // Written to stop on a NaN too: a ray along the ground meets it nowhere.
    if (!(glm::distance(ground, body->transform().position()) <= body->gridRadius * reach)) return;
    const glm::vec3 s = body->grid->CellToWorld(body->grid->WorldToCell(ground));

    int parent = -1;
    if (!points.empty()) {
        if (static_cast<int>(points.size()) >= size()) return;
        parent = Nearest(s);
        if (parent < 0) return;
    }
    points.push_back(s);
    indices.push_back(parent);
    Check(false);
    UpdateLabels();
    body->AddCell(s);
    if (Effect* effect = Effect::active()) effect->Stack();
}

int Scheme::Nearest(glm::vec3 s) const {
    int candidate = -1;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const float d2 = Squared(points[i], s);
        if (d2 <= radiusMin * radiusMin) return -1;
        if (d2 <= radiusMax * radiusMax && candidate < 0) candidate = i;
    }
    return candidate;
}

void Scheme::Check(bool hasEffect) {
    if (static_cast<int>(points.size()) < size()) return;
    if (hasEffect) NoMoney();
    PunchLabel();
}

void Scheme::UpdateLabels() {
    const int cells = size();
    labelledSize = cells;
    if (countLabel)
        countLabel->SetText(std::to_string(cells - static_cast<int>(points.size())) + " / " +
                            std::to_string(cells));
    if (costLabel) costLabel->SetText("<sprite=0>" + std::to_string(cost()));
}

void Scheme::Connect() {
    // A Clear in an earlier build phase may have removed a place that others still hung from;
    // the place drawn next takes its index and can close a loop that never reaches place 0.
    // Every place is still next to an earlier one (see OrderFromFirst), so none is dropped here
    // and the creature's cells keep matching the places one for one.
    BodyLinks::Repair(points, indices, radiusMin, radiusMax);
    ranges.clear();
    for (int j = 0; j < static_cast<int>(points.size()); ++j)
        ranges.push_back(Range(j));
    for (int i = static_cast<int>(points.size()) - 1; i >= 2; --i)
        Closest(i);
    if (Player* body = player())
        for (int k = 1; k < static_cast<int>(points.size()); ++k)
            body->ConnectCells(k, indices[k]);
}

void Scheme::Closest(int i) {
    int best = ranges[i];
    int chosen = indices[i];
    for (int j = 0; j < static_cast<int>(points.size()); ++j) {
        if (j == i || j == chosen) continue;
        if (Squared(points[j], points[i]) <= radiusMax * radiusMax && ranges[j] + 1 < best) {
            best = ranges[j] + 1;
            chosen = j;
        }
    }
    if (chosen != indices[i]) {
        ranges[i] = best;
        indices[i] = chosen;
    }
}

int Scheme::Range(int j) const {
    return BodyLinks::Range(indices, j);
}

void Scheme::Save() {
    // One step: a body torn between its lists would lose cells when it is next read.
    Data::Transaction body;
    Data::SetVectors("Points", points);
    Data::SetInts("Indices", indices);
}

void Scheme::Load() {
    // The counts are read first: GetVectors would take an absurd one at its word.
    const int pointCount = Data::Get("PointsCount", 0);
    const int indexCount = Data::Get("IndicesCount", 0);
    if (pointCount > maxSavedPlaces || indexCount > maxSavedPlaces) {
        points.clear();
        indices.clear();
        Save();
        return;
    }
    points = Data::GetVectors("Points");
    indices = Data::GetInts("Indices");
    const bool repaired = BodyLinks::Repair(points, indices, radiusMin, radiusMax);
    const bool reordered = OrderFromFirst();
    if (repaired || reordered) Save();
}

void Scheme::PlacePoint() {
    Control* control = Control::active();
    if (!point || !canvas || !control) return;
    point->transform().SetLocalPosition(control->ScreenToCanvas(Control::touch, *canvas));
}

void Scheme::AnimateFinger() {
    if (!point || trajectory.empty()) return;
    if (finger) finger->SetEnabled(true);
    Transform& dot = point->transform();
    dot.SetLocalPosition(trajectory[0]);
    dot.SetLocalScale(glm::vec3(0.0f));

    animating = TweenManager::Of(scene()).NewSequence();
    animating
        .AppendCallback([this] {
            if (!trail) return;
            trail->Clear();
            trail->emitting = true;
        })
        .Append(Tweens::Scale(dot, 1.0f, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::LocalPath(dot, trajectory, 1.0f, 10).SetEase(Ease::Linear))
        .Append(Tweens::Scale(dot, 0.0f, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback([this] {
            if (trail) trail->emitting = false;
        })
        .SetLoops(-1, LoopType::Restart);
}

void Scheme::PunchLabel() {
    if (!countLabel) return;
    Transform& label = countLabel->transform();
    TweenManager::Of(scene()).Kill(&label, true);
    Tweens::PunchScale(label, glm::vec3(0.25f), 0.25f, 1, 1);
}

bool Scheme::OrderFromFirst() {
    // Places drawn in this game each lie next to an earlier one, and taking the newest back
    // keeps that true. A repaired or hand-made list may not: there, taking one place back could
    // cut later places off from place 0 while their cells stand on the ground. Sorting by links
    // from place 0 puts every parent before its children and restores it.
    const int count = static_cast<int>(points.size());
    bool eachNextToEarlier = true;
    for (int k = 1; k < count && eachNextToEarlier; ++k) {
        bool found = false;
        for (int m = 0; m < k && !found; ++m)
            found = Squared(points[k], points[m]) <= radiusMax * radiusMax;
        eachNextToEarlier = found;
    }
    if (eachNextToEarlier) return false;

    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> range(count);
    for (int k = 0; k < count; ++k)
        range[k] = Range(k);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return range[a] < range[b]; });
    std::vector<int> newIndex(count);
    for (int k = 0; k < count; ++k)
        newIndex[order[k]] = k;
    std::vector<glm::vec3> sortedPoints;
    std::vector<int> sortedIndices;
    for (int old : order) {
        sortedPoints.push_back(points[old]);
        sortedIndices.push_back(indices[old] < 0 ? -1 : newIndex[indices[old]]);
    }
    points = std::move(sortedPoints);
    indices = std::move(sortedIndices);
    return true;
}

}  // namespace cf
