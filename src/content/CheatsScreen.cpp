/*
 * Builds two canvases on one sorting order: a root that holds the corner button, the frame-rate
 * label and the Cheats component, and a menu whose buttons call that component. Build wraps the
 * construction in a Template and has the scene instantiate it. Inside, the component comes first,
 * then its enemy list, and the menu last, because the menu reads that list and captures the
 * component's address in its click handlers. Pointers to the labels and to the menu go back into
 * Cheats, so the two sides refer to each other.
 */
#include "content/CheatsScreen.h"

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "content/EnemyTemplates.h"
#include "content/UiBuilders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/Cheats.h"
#include "world/Localization.h"

namespace cf {

namespace {

// Over every game screen.
constexpr int cheatsOrder = 40;
constexpr glm::vec4 navy{0.07f, 0.11f, 0.25f, 0.9f};
constexpr glm::vec4 slate{0.22f, 0.30f, 0.48f, 1.0f};

// ART: touch targets of at least 150 units.
constexpr glm::vec2 cell{300, 150};
// Also the margin at both side edges, which is why the panel's width counts columns + 1 gaps: 3 *
// 300 + 4 * 20 = 980.
constexpr float gap = 20;
constexpr int columns = 3;
// The height is fixed while the number of enemy buttons is not. A row takes 170 units, so the
// eighth ends 1490 below the top and a ninth would end at 1660, inside the notice's strip, which
// begins at 1610.
constexpr glm::vec2 panelSize{columns * cell.x + (columns + 1) * gap, 1700};
// Measured from the panel's top edge, downwards being negative. The title ends at -130, which
// leaves 20 units above the first buttons.
constexpr float firstRow = -150;

GameObject& CanvasRoot(Scene& scene, const std::string& name, const std::string& screenName) {
    return UiBuilders::CanvasObject(scene, name, cheatsOrder, screenName);
}

// The panel's grid, filled row by row from the top.
class Grid {
public:
    Grid(Scene& scene, Transform& panel) : scene(scene), panel(panel) {}

    // Returns the label rather than the button, so the caller can keep a pointer to text that
    // changes later.
    Text& Add(const std::string& controlName, const std::string& text, std::function<void()> act,
              const std::string& labelName = "") {
        // With four items already placed, the next gets column 1 and row 1, so its corner is at x
        // = 20 + 320 = 340 and y = -150 - 170 = -320.
        const int column = count % columns, row = count / columns;
        ++count;
        const glm::vec2 at{gap + static_cast<float>(column) * (cell.x + gap),
                           firstRow - static_cast<float>(row) * (cell.y + gap)};
        Button& button = UiBuilders::AddButton(scene, controlName, panel, {0.0f, 1.0f}, at, cell,
                                               slate, {0.0f, 1.0f});
        button.onClick.add(std::move(act));
        return UiBuilders::AddText(
            UiBuilders::Element(scene, "Label", button.transform(), {0.5f, 0.5f}, {0, 0},
                                cell - glm::vec2(24, 24)),
            text, 44, labelName);
    }
    // The next item starts a row of its own.
    void EndRow() { count = (count + columns - 1) / columns * columns; }

private:
    Scene& scene;
    Transform& panel;
    int count = 0;
};

GameObject& Menu(Scene& scene, Cheats& cheats) {
    GameObject& root = CanvasRoot(scene, "CheatsMenu", "cheats");
    // Drawn by the window's tools layer instead; hit-testing ignores the alpha.
    root.AddComponent<CanvasGroup>().alpha = 0;
    UiBuilders::Shade(scene, root.transform());
    RectTransform& panel =
        UiBuilders::Element(scene, "Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, panelSize);
    UiBuilders::AddImage(panel, navy, ImageShape::RoundedRectangle, 40);
    UiBuilders::AddText(UiBuilders::Element(scene, "Title", panel.transform(), {0.5f, 1.0f},
                                            {0, -30}, {panelSize.x - 40, 100}, {0.5f, 1.0f}),
                        "Developer", 64);

    // The handlers copy this pointer and run long after Menu has returned, so the component must
    // live as long as the buttons do. The grid is needed only while building, and no handler
    // captures it.
    Cheats* c = &cheats;
    Grid grid(scene, panel.transform());
    grid.Add("cheats.Retry", "Retry", [c] { c->Retry(); });
    grid.Add("cheats.Back", "Previous level", [c] { c->Back(); });
    grid.Add("cheats.Next", "Next level", [c] { c->Next(); });
    grid.Add("cheats.Money.1000", "+1000 money", [c] { c->Money(1000); });
    grid.Add("cheats.Money.100000", "+100000 money", [c] { c->Money(100000); });
    grid.Add("cheats.Upgrade", "Level up", [c] { c->Upgrade(); });
    cheats.creative = &grid.Add(
        "cheats.Creative", "", [c] { c->Creative(); }, "cheats.creative");
    cheats.immortal = &grid.Add(
        "cheats.SetImmortal", "immortal off", [c] { c->SetImmortal(); }, "cheats.immortal");
    cheats.ads = &grid.Add(
        "cheats.Ads", "", [c] { c->Ads(); }, "cheats.ads");
    grid.Add("cheats.SizeMinus", "Zoom -", [c] { c->SizeMinus(); });
    grid.Add("cheats.SizePlus", "Zoom +", [c] { c->SizePlus(); });
    grid.Add("cheats.Fps", "FPS", [c] { c->Fps(); });
    // The position in enemyPrefabs is both the number in the control's name and the argument of
    // SpawnEnemy. Reordering the templates therefore changes which enemy a script's
    // cheats.SpawnEnemy.0 calls up.
    for (size_t k = 0; k < cheats.enemyPrefabs.size(); ++k) {
        const int index = static_cast<int>(k);
        grid.Add("cheats.SpawnEnemy." + std::to_string(k), "10 " + cheats.enemyPrefabs[k].id,
                 [c, index] { c->SpawnEnemy(index); });
    }
    // Keeps the last two buttons together below the enemies. With 12 buttons above and 4 enemies
    // the count goes from 16 to 18; a count of 15 already ends a row and stays.
    grid.EndRow();
    grid.Add("cheats.ResetProgress", "Reset progress", [c] { c->ResetProgress(); });
    grid.Add("cheats.Hide", "Close", [c] { c->Hide(); });
    cheats.notice =
        &UiBuilders::AddText(UiBuilders::Element(scene, "Notice", panel.transform(), {0.5f, 0.0f},
                                                 {0, 30}, {panelSize.x - 40, 60}, {0.5f, 0.0f}),
                             "", 36, "cheats.notice");
    cheats.notice->gameObject().tag = Localization::ignoreTag;
    return root;
}

}  // namespace

Cheats& CheatsScreen::Build(Scene& scene) {
    Template hidden{
        "Cheats", 0, [](Scene& s, Transform*) -> GameObject& {
            GameObject& root = CanvasRoot(s, "Cheats", "");
            Cheats& cheats = root.AddComponent<Cheats>();
            // Must be filled before Menu runs, or the panel gets no spawn buttons.
            cheats.enemyPrefabs = EnemyTemplates::All();
            // Nothing to see in the corner: a tester knows where to tap.
            Button& corner = UiBuilders::AddButton(s, "cheats.Show", root.transform(), {0.0f, 1.0f},
                                                   {0, 0}, {150, 150}, {0, 0, 0, 0}, {0.0f, 1.0f});
            corner.onClick.add([&cheats] { cheats.Show(); });
            RectTransform& fps = UiBuilders::Element(s, "Fps", root.transform(), {0.0f, 0.0f},
                                                     {70, 70}, {200, 80}, {0.0f, 0.0f});
            cheats.fps = &UiBuilders::AddText(fps, "", 48, "cheats.fps");
            cheats.menu = &Menu(s, cheats);
            return root;
        }};
    return *scene.Instantiate<Cheats>(hidden);
}

}  // namespace cf
