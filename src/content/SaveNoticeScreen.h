#pragma once

namespace cf {

class SaveNotice;
class Scene;

// The save notice's banner: a red strip just under the status bar, above every other screen, so
// that the player sees it whatever is open.
class SaveNoticeScreen {
public:
    static SaveNotice& Build(Scene& scene);
};

}  // namespace cf
