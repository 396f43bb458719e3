#include "content/CheatsScreen.h"

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "content/EnemyTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/Cheats.h"

namespace cf {

namespace {

// Over every game screen.
constexpr int cheatsOrder = 40;
constexpr glm::vec4 navy{0.07f, 0.11f, 0.25f, 0.9f};
constexpr glm::vec4 slate{0.22f, 0.30f, 0.48f, 1.0f};
constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};

// ART: touch targets of at least 150 units.
constexpr glm::vec2 cell{300, 150};
constexpr float gap = 20;
constexpr int columns = 3;
constexpr glm::vec2 panelSize{columns * cell.x + (columns + 1) * gap, 1700};
constexpr float firstRow = -150;

GameObject& CanvasRoot(Scene& scene, const std::string& name, const std::string& screenName) {
    GameObject& root = scene.CreateObject(name);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = cheatsOrder;
    canvas.screenName = screenName;
    return root;
}

RectTransform& Element(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    GameObject& object = scene.CreateObject(name, &parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.Place(anchor, position, size, pivot);
    return rect;
}

Image& AddImage(RectTransform& rect, glm::vec4 color, float corner = 0) {
    Image& image = rect.gameObject().AddComponent<Image>();
    image.color = color;
    image.cornerRadius = corner;
    return image;
}

Text& AddText(RectTransform& rect, const std::string& text, float fontSize,
              const std::string& labelName = "") {
    Text& label = rect.gameObject().AddComponent<Text>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.labelName = labelName;
    label.color = white;
    return label;
}

// The panel's grid, filled row by row from the top.
class Grid {
public:
    Grid(Scene& scene, Transform& panel) : scene(scene), panel(panel) {}

    Text& Add(const std::string& controlName, const std::string& text, std::function<void()> act,
              const std::string& labelName = "") {
        const int column = count % columns, row = count / columns;
        ++count;
        const glm::vec2 at{gap + static_cast<float>(column) * (cell.x + gap),
                           firstRow - static_cast<float>(row) * (cell.y + gap)};
        RectTransform& rect =
            Element(scene, controlName, panel, {0.0f, 1.0f}, at, cell, {0.0f, 1.0f});
        AddImage(rect, slate, 24);
        Button& button = rect.gameObject().AddComponent<Button>();
        button.controlName = controlName;
        button.onClick.add(std::move(act));
        return AddText(Element(scene, "Label", rect.transform(), {0.5f, 0.5f}, {0, 0},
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
    Template menu{
        "CheatsMenu", 0, [&cheats](Scene& s, Transform*) -> GameObject& {
            GameObject& root = CanvasRoot(s, "CheatsMenu", "cheats");
            // Drawn by the window's tools layer instead; hit-testing ignores the alpha.
            root.AddComponent<CanvasGroup>().alpha = 0;
            // The game under the panel takes no touch while it is open.
            RectTransform& shade =
                Element(s, "Shade", root.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
            shade.Stretch();
            AddImage(shade, {0, 0, 0, 0}).raycastTarget = true;
            RectTransform& panel =
                Element(s, "Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, panelSize);
            AddImage(panel, navy, 40);
            AddText(Element(s, "Title", panel.transform(), {0.5f, 1.0f}, {0, -30},
                            {panelSize.x - 40, 100}, {0.5f, 1.0f}),
                    "Developer", 64);

            Cheats* c = &cheats;
            Grid grid(s, panel.transform());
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
            for (size_t k = 0; k < cheats.enemyPrefabs.size(); ++k) {
                const int index = static_cast<int>(k);
                grid.Add("cheats.SpawnEnemy." + std::to_string(k),
                         "10 " + cheats.enemyPrefabs[k].id, [c, index] { c->SpawnEnemy(index); });
            }
            grid.EndRow();
            grid.Add("cheats.ResetProgress", "Reset progress", [c] { c->ResetProgress(); });
            grid.Add("cheats.Hide", "Close", [c] { c->Hide(); });
            return root;
        }};
    return scene.Instantiate(menu);
}

}  // namespace

Cheats& CheatsScreen::Build(Scene& scene) {
    Template hidden{"Cheats", 0, [](Scene& s, Transform*) -> GameObject& {
                        GameObject& root = CanvasRoot(s, "Cheats", "");
                        Cheats& cheats = root.AddComponent<Cheats>();
                        cheats.enemyPrefabs = EnemyTemplates::All();
                        // Nothing to see in the corner: a tester knows where to tap.
                        RectTransform& corner =
                            Element(s, "cheats.Show", root.transform(), {0.0f, 1.0f}, {0, 0},
                                    {150, 150}, {0.0f, 1.0f});
                        AddImage(corner, {0, 0, 0, 0});
                        Button& button = corner.gameObject().AddComponent<Button>();
                        button.controlName = "cheats.Show";
                        button.onClick.add([&cheats] { cheats.Show(); });
                        cheats.fps = &AddText(Element(s, "Fps", root.transform(), {0.0f, 0.0f},
                                                      {70, 70}, {200, 80}, {0.0f, 0.0f}),
                                              "", 48, "cheats.fps");
                        cheats.menu = &Menu(s, cheats);
                        return root;
                    }};
    return *scene.Instantiate<Cheats>(hidden);
}

}  // namespace cf
