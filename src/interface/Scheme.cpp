#include "interface/Scheme.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include <glm/geometric.hpp>

#include "flow/Data.h"

namespace cf {

namespace {

// Places lie more than radiusMin apart within the build reach (1.25 × gridRadius: 5.6 units for
// the player template), so a real body has at most about 130 of them. A saved count far beyond
// that is damage, and reading it would allocate without bound.
constexpr int maxSavedPlaces = 1000;

float Squared(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

void Scheme::Awake() {
    SetEnabled(false);
    Load();
}

void Scheme::Update() {}

int Scheme::cost() const {
    // A hand-edited size must not overflow the price.
    const long long price = static_cast<long long>(costPerCell) * Data::size();
    return static_cast<int>(std::clamp<long long>(price, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

Info* Scheme::info() const {
    return nullptr;
}

Player* Scheme::player() const {
    return nullptr;
}

void Scheme::Show() {
    UpdateLabels();
}

void Scheme::Grow() {
    if (!enabled()) return;
    Data::SetSize(Data::size() + 1);
    UpdateLabels();
}

void Scheme::Clear() {
    if (!enabled()) return;
    if (points.empty()) return;
    points.pop_back();
    indices.pop_back();
    UpdateLabels();
}

void Scheme::Play() {
    if (!enabled()) return;
    if (static_cast<int>(points.size()) < Data::size() || points.empty()) return;
    Connect();
    Save();
    Hide();
}

void Scheme::ForceClear() {
    points.clear();
    indices.clear();
}

void Scheme::Hide() {
    SetEnabled(false);
}

void Scheme::Draw(glm::vec3) {}

int Scheme::Nearest(glm::vec3 s) const {
    int candidate = -1;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const float d2 = Squared(points[i], s);
        if (d2 <= radiusMin * radiusMin) return -1;
        if (d2 <= radiusMax * radiusMax && candidate < 0) candidate = i;
    }
    return candidate;
}

void Scheme::Check(bool) {}

void Scheme::UpdateLabels() {}

void Scheme::Connect() {
    // A Clear in an earlier phase may have removed a place that others still hung from; the
    // next drawn place then takes its index and can close a loop.
    Repair();
    ranges.clear();
    for (int j = 0; j < static_cast<int>(points.size()); ++j)
        ranges.push_back(Range(j));
    for (int i = static_cast<int>(points.size()) - 1; i >= 2; --i)
        Closest(i);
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
    const int count = static_cast<int>(indices.size());
    // A chain longer than the list has passed some place twice: it is a loop.
    int steps = 0;
    while (j != 0) {
        if (j < 0 || j >= count || steps >= count) return -1;
        j = indices[j];
        ++steps;
    }
    return steps;
}

void Scheme::Save() {
    Data::SetVectors("Points", points);
    Data::SetInts("Indices", indices);
}

void Scheme::Load() {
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
    if (Repair()) Save();
}

void Scheme::AnimateFinger() {}

void Scheme::PunchLabel() {}

bool Scheme::Repair() {
    return false;
}

void Scheme::OrderFromFirst() {}

}  // namespace cf
