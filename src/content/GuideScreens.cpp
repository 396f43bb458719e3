/*
 * Builds what guides the player: an on-screen marker for the boss, two first-run hint banners, and
 * the tutorial's arrow and ring in the world. Marker and hints are canvases with fixed sorting
 * orders that fit them between the other screens, while the tutorial is made of meshes around a
 * trigger sphere. Each function wraps its builder in a template, instantiates it once and returns
 * the controlling component, whose pointers to its parts are already filled in. The tutorial's
 * steps and reach come from the content tables.
 */
#include "content/GuideScreens.h"

#include <string>

#include <glm/vec4.hpp>

#include "content/ContentTables.h"
#include "content/UiBuilders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "interface/Hints.h"
#include "interface/Mark.h"
#include "interface/Tutorial.h"

namespace cf {

namespace {

// Under the status bar (15), over the build screen (10).
constexpr int markOrder = 14;
// Over the status bar (15), under the upgrade choice (20).
constexpr int hintOrder = 16;
constexpr glm::vec4 hintNavy{0.07f, 0.11f, 0.25f, 0.85f};
// The tutorial's arrow and ring.
constexpr glm::vec4 sky{0.40f, 0.80f, 1.00f, 1.0f};
constexpr glm::vec2 badgeSize{70, 70};

constexpr glm::vec2 markSize{150, 150};

// The position and scale are local, so a piece follows the object it hangs on: the head and shaft
// move with Arrow, while the ring stays with the tutorial's root.
GameObject& Piece(Scene& scene, const std::string& name, Transform& parent, glm::vec3 position,
                  glm::vec3 scale, MeshKind kind, glm::vec4 color) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalScale(scale);
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.mesh = kind;
    mesh.color = color;
    return object;
}

}  // namespace

// The canvas holds BossMark, which in turn holds Arrow and Badge side by side. Because the two are
// siblings, turning the arrow leaves the crown upright, and moving BossMark carries both.
Mark& GuideScreens::Marker(Scene& scene) {
    Template marker{"Mark", 0, [](Scene& s, Transform*) -> GameObject& {
                        GameObject& root = UiBuilders::CanvasObject(s, "Mark", markOrder, "");
                        RectTransform& place = UiBuilders::Element(s, "BossMark", root.transform(),
                                                                   {0.5f, 0.5f}, {0, 0}, markSize);
                        RectTransform& arrow = UiBuilders::Element(s, "Arrow", place.transform(),
                                                                   {0.5f, 0.5f}, {0, 0}, markSize);
                        // Tinted by the effects table's marker styles.
                        Image& pointer =
                            UiBuilders::AddImage(arrow, glm::vec4(1), ImageShape::Icon);
                        pointer.icon = "marker";
                        RectTransform& crown = UiBuilders::Element(
                            s, "Badge", place.transform(), {0.5f, 0.5f}, {0, -10}, badgeSize);
                        Image& badge = UiBuilders::AddImage(crown, glm::vec4(1), ImageShape::Icon);
                        badge.icon = "crown";
                        // The crown starts hidden, so a marker shows the plain arrow until the
                        // badge is enabled.
                        badge.SetEnabled(false);
                        // The component goes on BossMark and not on the canvas root, so it needs
                        // its own pointer to the canvas.
                        Mark& mark = place.gameObject().AddComponent<Mark>();
                        mark.arrowImage = &pointer;
                        mark.badge = &badge;
                        mark.canvas = root.GetComponent<Canvas>();
                        mark.arrow = &arrow.transform();
                        return root;
                    }};
    // Mark sits one level below the object the builder returns, so it has to be searched for among
    // the children.
    return *scene.Instantiate(marker).GetComponentInChildren<Mark>();
}

// Both banners share one canvas and one Hints component. They are anchored differently: DrawHint
// is 600 units up from the bottom edge, and MoveHint 250 below the centre, so on a taller screen
// the first keeps its distance from the edge and the second from the middle.
Hints& GuideScreens::FirstRunHints(Scene& scene) {
    Template hints{"Hints", 0, [](Scene& s, Transform*) -> GameObject& {
                       GameObject& root = UiBuilders::CanvasObject(s, "Hints", hintOrder, "");
                       Hints& guide = root.AddComponent<Hints>();
                       // Above the build mode's bar, and below the creature in the fight, where the
                       // stick is drawn.
                       guide.draw = &UiBuilders::AddBanner(
                           s, "DrawHint", root.transform(), {0.5f, 0.0f}, {0, 600}, {900, 150},
                           hintNavy, "Draw your creature", "hints.draw", 72);
                       guide.move = &UiBuilders::AddBanner(
                           s, "MoveHint", root.transform(), {0.5f, 0.5f}, {0, -250}, {900, 150},
                           hintNavy, "Drag to move", "hints.move", 72);
                       return root;
                   }};
    return *scene.Instantiate<Hints>(hints);
}

Tutorial& GuideScreens::Guide(Scene& scene) {
    Template guide{
        "Tutorial", 0, [](Scene& s, Transform*) -> GameObject& {
            const TutorialGuide& content = ContentTables::Current().tutorial;
            // One number sets both the trigger's radius and the ring's width, so the ring on the
            // ground shows how close the player must come: a reach of 3 gives a trigger of radius
            // 3 and a ring scaled to 6.
            const float reach = content.reach;
            GameObject& root = s.CreateObject("Tutorial");
            root.layer = Layers::Tutorial;
            auto& trigger = root.AddComponent<SphereCollider>();
            trigger.isTrigger = true;
            trigger.radius = reach;
            // Off from the start, so nothing can set it off before it is enabled; the tutorial
            // gets it as coll.
            trigger.SetEnabled(false);

            Transform& at = root.transform();
            GameObject& arrow = s.CreateObject("Arrow", &at);
            arrow.transform().SetLocalPosition({0, 3.5f, 0});
            // A flat arrow pointing down: its spin shows.
            GameObject& head = Piece(s, "Head", arrow.transform(), {0, -0.6f, 0},
                                     {1.6f, 1.2f, 0.3f}, MeshKind::Cone, sky);
            // The cone's tip points up by default, so half a turn about x makes it point down.
            head.transform().SetLocalEulerAngles({180, 0, 0});
            Piece(s, "Shaft", arrow.transform(), {0, 0.5f, 0}, {0.55f, 1.2f, 0.25f}, MeshKind::Box,
                  sky);
            Piece(s, "Ring", at, {0, 0.05f, 0}, {2 * reach, 0.4f, 2 * reach}, MeshKind::Torus, sky)
                .GetComponent<MeshRenderer>()
                ->castShadows = false;

            auto& tutorial = root.AddComponent<Tutorial>();
            tutorial.arrow = &arrow.transform();
            tutorial.coll = &trigger;
            // The list is a root object of its own, not a child of Tutorial: moving the tutorial
            // with its arrow and ring leaves the places where they are.
            GameObject& list = s.CreateObject("Places");
            const std::vector<TutorialStep>& steps = content.steps;
            // Positions and delays are filled in step, so index k in both belongs to the same
            // tutorial step. With no steps in the table, both stay empty.
            for (size_t k = 0; k < steps.size(); ++k) {
                GameObject& place = s.CreateObject("Place" + std::to_string(k), &list.transform());
                // The table gives world positions, so this sets the world position and not the
                // local one.
                place.transform().SetPosition(steps[k].place);
                tutorial.positions.push_back(&place.transform());
                tutorial.delays.push_back(steps[k].wait);
            }
            return root;
        }};
    return *scene.Instantiate<Tutorial>(guide);
}

}  // namespace cf
