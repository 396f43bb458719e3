#include "content/SaveNoticeScreen.h"

#include <glm/vec4.hpp>

#include "content/UiBuilders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "world/SaveNotice.h"

namespace cf {

namespace {

using Ui = UiBuilders;

// Above the result screens and the settings panel: a notice about lost progress must not hide.
constexpr int noticeOrder = 40;
constexpr glm::vec4 alarm{0.72f, 0.16f, 0.14f, 0.95f};
// Under the status bar's panel (60 from the top edge, 300 tall); room for two lines of text.
constexpr float top = 380;

}  // namespace

SaveNotice& SaveNoticeScreen::Build(Scene& scene) {
    Template banner{"SaveNotice", 0, [](Scene& s, Transform*) -> GameObject& {
                        GameObject& root = Ui::CanvasObject(s, "SaveNotice", noticeOrder, "notice");
                        SaveNotice& notice = root.AddComponent<SaveNotice>();
                        notice.canvas = root.GetComponent<Canvas>();
                        const glm::vec2 edge{0.5f, 1.0f};
                        RectTransform& strip = Ui::Element(s, "Banner", root.transform(), edge,
                                                           {0, -top}, {960, 140}, edge);
                        Ui::AddImage(strip, alarm, ImageShape::RoundedRectangle, 30);
                        // Written by the notice in the player's language when it shows.
                        notice.label = &Ui::GameWritten(Ui::AddText(strip, "", 52, "notice.label"));
                        return root;
                    }};
    return *scene.Instantiate<SaveNotice>(banner);
}

}  // namespace cf
