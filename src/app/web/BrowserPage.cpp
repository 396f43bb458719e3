#include "app/web/BrowserPage.h"

#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/runner/Pointing.h"
#include "app/runner/Session.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "flow/Data.h"

// Calls into page.js, which keeps window.cellforge.
EM_JS(void, PageStarted, (), { Module["cellforgePage"].started(); });
EM_JS(void, PageFrameShown, (double frame, double milliseconds),
      { Module["cellforgePage"].frameShown(frame, milliseconds); });
EM_JS(void, PageScriptEnded, (const char* state, int status),
      { Module["cellforgePage"].scriptEnded(UTF8ToString(state), status); });
EM_ASYNC_JS(void, PageNextFrame, (),
            { await new Promise(function(shown) { requestAnimationFrame(shown); }); });
EM_JS(void, PageEnded, (int status), { Module["cellforgePage"].ended(status); });
EM_JS(void, PageSavesChanged, (), { Module["cellforgePage"].savesChanged(); });

namespace cf {

namespace {

Session* attached = nullptr;
// Kept between calls: the page copies the text out before the next one.
std::string answer;

const char* Answer(const nlohmann::json& value) {
    answer = value.dump();
    return answer.c_str();
}

// Screen pixels (origin bottom-left) with the screen's size, for the page to turn into its own.
nlohmann::json OnScreen(std::initializer_list<float> pixels) {
    nlohmann::json found = nlohmann::json::array();
    for (float pixel : pixels)
        found.push_back(pixel);
    const glm::ivec2 screen = attached->scene().system<Input>().screenSize();
    found.push_back(screen.x);
    found.push_back(screen.y);
    return found;
}

}  // namespace

void BrowserPage::Attach(Session& session) {
    attached = &session;
    PageStarted();
    Data::store().SetOnSaved([] { PageSavesChanged(); });
}

void BrowserPage::Detach() {
    attached = nullptr;
    Data::store().SetOnSaved(nullptr);
}

void BrowserPage::FrameShown(long frame, double milliseconds) {
    PageFrameShown(static_cast<double>(frame), milliseconds);
}

void BrowserPage::AwaitNextFrame() {
    PageNextFrame();
}

void BrowserPage::ScriptEnded(const Session* session, int status) {
    if (!session) return;
    PageScriptEnded(session->State().dump().c_str(), status);
}

void BrowserPage::Ended(int status) {
    PageEnded(status);
}

}  // namespace cf

// window.cellforge.state(): the state JSON of the current frame, or null between runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cellforge_state() {
    if (!cf::attached) return cf::Answer(nullptr);
    cf::answer = cf::attached->State().dump();
    return cf::answer.c_str();
}

// window.cellforge.toScreen(): where a world point shows, as [x, y, screen width, screen height].
extern "C" EMSCRIPTEN_KEEPALIVE const char* cellforge_to_screen(float x, float y, float z) {
    if (!cf::attached) return cf::Answer(nullptr);
    const std::optional<glm::vec2> pixel = cf::Pointing::GroundPixel({x, y, z});
    if (!pixel) return cf::Answer(nullptr);
    return cf::Answer(cf::OnScreen({pixel->x, pixel->y}));
}

// window.cellforge.control(): a shown control's rectangle, as [left, bottom, right, top, screen
// width, screen height].
extern "C" EMSCRIPTEN_KEEPALIVE const char* cellforge_control(const char* name) {
    if (!cf::attached) return cf::Answer(nullptr);
    const cf::Selectable* control = cf::Pointing::ShownControl(cf::attached->scene(), name);
    const cf::RectTransform* rect = control ? control->rectTransform() : nullptr;
    if (!rect) return cf::Answer(nullptr);
    const cf::Rect area = rect->ScreenRect();
    return cf::Answer(cf::OnScreen({area.min.x, area.min.y, area.max.x, area.max.y}));
}
