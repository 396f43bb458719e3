#include "app/web/BrowserPage.h"

#include <emscripten.h>

#include <string>

#include "app/runner/Session.h"
#include "flow/Data.h"

// Calls into page.js, which keeps window.cellforge.
EM_JS(void, PageStarted, (), { Module["cellforgePage"].started(); });
EM_JS(void, PageFrameShown, (double frame), { Module["cellforgePage"].frameShown(frame); });
EM_JS(void, PageScriptEnded, (const char* state, int status),
      { Module["cellforgePage"].scriptEnded(UTF8ToString(state), status); });
EM_JS(void, PageEnded, (int status), { Module["cellforgePage"].ended(status); });
EM_JS(void, PageSavesChanged, (), { Module["cellforgePage"].savesChanged(); });

namespace cf {

namespace {

Session* attached = nullptr;
// Kept between calls: the page copies the text out before the next one.
std::string stateText;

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

void BrowserPage::FrameShown(const Session& session) {
    PageFrameShown(static_cast<double>(session.frames()));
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
    cf::stateText = cf::attached ? cf::attached->State().dump() : "null";
    return cf::stateText.c_str();
}
