#include "render/CheatsPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/Cheats.h"

namespace cf {

namespace {

// Pixels around the buttons' bounds, with room for the title bar above.
constexpr float margin = 12.0f;

std::string Label(const Button& button) {
    const Text* text = button.gameObject().GetComponentInChildren<Text>();
    return text && !text->text().empty() ? text->text() : button.controlName;
}

}  // namespace

Cheats* CheatsPanel::Find() {
    if (!cheats) cheats = scene.FindObjectOfType<Cheats>(true);
    return cheats.get();
}

void CheatsPanel::Apply() {
    Button* button = clicked.get();
    clicked.reset();
    const Cheats* panel = Find();
    // The panel may have closed since it was drawn (a shortcut key).
    if (button && panel && panel->isShown()) button->onClick.raise();
}

void CheatsPanel::Draw() {
    Cheats* panel = Find();
    if (!panel || !panel->isShown()) return;
    std::vector<Button*> buttons;
    panel->menu->GetComponentsInChildren(buttons);
    if (buttons.empty()) return;

    // The game's pixels have their origin at the bottom-left, ImGui's window points at the
    // top-left.
    const ImGuiIO& io = ImGui::GetIO();
    const float height = static_cast<float>(scene.system<Input>().screenHeight());
    const ImVec2 scale = io.DisplayFramebufferScale;
    auto topLeft = [&](const Rect& rect) {
        return ImVec2(rect.min.x / scale.x, (height - rect.max.y) / scale.y);
    };
    auto size = [&](const Rect& rect) {
        return ImVec2(rect.width() / scale.x, rect.height() / scale.y);
    };

    Rect bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const Button* button : buttons) {
        const Rect rect = button->rectTransform()->ScreenRect();
        bounds.min = glm::min(bounds.min, rect.min);
        bounds.max = glm::max(bounds.max, rect.max);
    }
    bounds.min -= glm::vec2(margin);
    bounds.max += glm::vec2(margin, 3 * margin);
    ImGui::SetNextWindowPos(topLeft(bounds));
    ImGui::SetNextWindowSize(size(bounds));
    ImGui::SetNextWindowBgAlpha(0.92f);
    ImGui::Begin("Developer", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar);
    // Each button over its retained twin, so the layout is the scene's and a click lands on the
    // same action as a touch there.
    for (Button* button : buttons) {
        const Rect rect = button->rectTransform()->ScreenRect();
        ImGui::SetCursorScreenPos(topLeft(rect));
        const std::string id = Label(*button) + "##" + button->controlName;
        ImGui::BeginDisabled(!button->interactable);
        if (ImGui::Button(id.c_str(), size(rect))) clicked = button;
        ImGui::EndDisabled();
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", button->controlName.c_str());
    }
    // Why the last action did nothing, under the buttons.
    if (panel->notice && !panel->notice->text().empty()) {
        const Rect rect = panel->notice->rectTransform()->ScreenRect();
        ImGui::SetCursorScreenPos(topLeft(rect));
        ImGui::TextUnformatted(panel->notice->text().c_str());
    }
    ImGui::End();
}

}  // namespace cf
