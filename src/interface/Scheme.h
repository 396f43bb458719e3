#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace cf {

class Button;
class Canvas;
class Image;
class Info;
class Player;
class Text;
class TrailRenderer;
class Transform;

// The build phase's screen and logic. The player drags a finger over the ground around the
// creature; every grid cell it crosses next to the body becomes a new cell, until the body has
// the saved size. Grow buys one more cell, Clear takes the newest back, Play links the cells into
// a tree of fewest links from the first cell, saves the body and hands it to the play phase.
//
// The drawn places and their links are the saved "Points" and "Indices". A damaged save, or a
// Clear that removed a place others still hung from, can leave links that never reach place 0:
// such a body is repaired when it is read and when it is linked.
class Scheme : public Component {
public:
    // Set in the scene.
    Canvas* canvas = nullptr;
    Transform* panel = nullptr;
    Button* play = nullptr;
    // "{0} / {1}": cells still to place, and the body's size.
    Text* countLabel = nullptr;
    // "<sprite=0>{0}": the price of the next growth after the money icon.
    Text* costLabel = nullptr;
    // The demonstration hand; it follows point.
    Image* finger = nullptr;
    // The drawing point: under the finger while drawing, along trajectory while demonstrating.
    Image* point = nullptr;
    TrailRenderer* trail = nullptr;
    // The demonstration path, local positions in canvas; at least one point.
    std::vector<glm::vec3> trajectory;
    int costPerCell = 50;
    // A new place at or within this distance of another is refused.
    float radiusMin = 0.5f;
    // A new place must lie within this distance of another; also what counts as a neighbour
    // when the body is linked.
    float radiusMax = 1;

    // The places in drawing order (entry 0 is the first cell) and, for each, the place it hangs
    // from (-1 for entry 0).
    std::vector<glm::vec3> points;
    std::vector<int> indices;
    // Filled by Connect: links from each place to place 0.
    std::vector<int> ranges;

    void Awake() override;
    void Update() override;

    // The price of the next growth: costPerCell × the size.
    int cost() const;
    // Cells the body must have: the saved size, but never more than the build reach holds, so
    // that a damaged save's size can still be drawn and played, and never fewer than the places
    // already drawn.
    int size() const;
    // The places within the build reach and on the screen once the camera rests at the build
    // pose over the creature; without a creature, no bound.
    int capacity() const;
    Info* info() const;
    Player* player() const;

    void Show();
    // The buttons; they do nothing while the component is disabled.
    void Grow();
    void Clear();
    void Play();
    void ForceClear();
    void Hide();

    // One attempt to place a cell under the world position of the drawing point.
    void Draw(glm::vec3 position);
    // The parent for a new place at s, or -1 when s is taken, too close or not next to the body.
    int Nearest(glm::vec3 s) const;
    void Check(bool hasEffect);
    void UpdateLabels();
    void Connect();
    void Closest(int i);
    // Links from place j to place 0; -1 when its chain never gets there.
    int Range(int j) const;
    void Save();
    void Load();

private:
    void PlacePoint();
    void AnimateFinger();
    void PunchLabel();
    // Puts every parent before its children when some place has no earlier neighbour, so that
    // taking the newest place back never cuts the places left from place 0. True when it did.
    bool OrderFromFirst();

    Sequence animating;
    // The size the labels show.
    int labelledSize = -1;
};

}  // namespace cf
