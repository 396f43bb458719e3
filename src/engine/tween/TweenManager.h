#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/tween/ScaleLoops.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenIndex.h"
#include "engine/tween/TweenTarget.h"

namespace cf {

// The scene's tweens: creates them, ticks them once per frame after Update and the timers (scaled
// tweens by time.deltaTime, unscaled ones by time.unscaledDeltaTime), and stops them by target,
// by id or all at once. Tween objects are pooled; a tick allocates nothing.
//
// Order within a tick: top-level tweens in creation order, so of two tweens on one property the
// later-created one wins. Tweens created during a tick first move on the next. OnKill of a tween
// killed during a tick (or in any tween callback) fires at the end of that tick; elsewhere before
// Kill returns.
class TweenManager : public SceneSystem {
public:
    explicit TweenManager(Scene& scene);
    ~TweenManager() override;

    static TweenManager& Of(Scene& scene) { return scene.system<TweenManager>(); }

    // A float behind a getter and a setter: camera field of view, slider values, alpha, the time
    // scale. target is what operations by target and destruction watch.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
             float duration, TweenTarget target = {});
    Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
             glm::vec3 end, float duration, TweenTarget target = {});
    // From and to fixed now; onValue hears every value.
    Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
    Sequence NewSequence();
    // An endless loop of a transform's local scale, as Tweens::Scale with this ease, delay and
    // loop type would make it, on scaled time. It has no handle: it is stopped, paused and played
    // by its transform. A transform with no other tween gets a place among the scene's shared
    // loops (ScaleLoops), ticked in one pass before the other tweens, so that a tween made on the
    // transform afterwards still wins; otherwise it gets a tween of its own.
    void ScaleLoop(Transform& transform, glm::vec3 end, float duration, Ease ease,
                   LoopType loopType, float delay);

    // Operations on the top-level tweens whose target or id is key (tweens nested in a sequence
    // go on), in their order of creation. Each returns how many tweens it reached; each costs
    // what the key's own tweens cost, however many others run.
    int Kill(const void* key, bool complete = false);
    int Complete(const void* key);
    int Pause(const void* key);
    int Play(const void* key);
    int KillAll(bool complete = false);
    int activeCount() const;
    // Makes the cores ahead for this many tweens running at once: what a level's limits can have
    // running, said before it is played, so that play makes none.
    void Reserve(size_t running);

    void BeginFrame() override;
    void AfterTimers() override;
    void OnObjectDestroyed(GameObject& object) override;
    void EndFrame() override;

private:
    friend class Tween;
    friend class Sequence;
    friend class TweenCore;
    friend class Tweens;

    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    static TweenManager* Find(uint32_t id);
    TweenCore* Resolve(uint32_t slot, uint32_t generation) const;
    TweenCore& CreateCore(bool isSequence, TweenTarget target);
    void AddCores(size_t count);
    Tween HandleOf(const TweenCore& core) const;
    Sequence SequenceOf(const TweenCore& core) const;
    bool IsRunning(const Entry& entry) const;
    void KillCore(TweenCore& core, bool complete);
    void MarkKilled(TweenCore& core);
    void Flush();
    void Release(TweenCore& core);
    void KillLostTargets();
    void Aim(TweenCore& core, TweenTarget target);
    void SetId(TweenCore& core, const void* id);
    // Appends the top-level tweens of key to `keyed` in creation order; returns where they begin.
    size_t CollectKeyed(const void* key);
    template <class F>
    int ForKey(const void* key, F&& reach);

    std::vector<std::unique_ptr<TweenCore>> slots;  // never shrinks: cores keep stable addresses
    // Freed cores by what they last were, plain tweens [0] and sequences [1]: a sequence gets a
    // core whose callbacks and items already grew to a sequence's, where a plain tween's would
    // grow again.
    std::vector<uint32_t> freeSlots[2];
    std::vector<Entry> running;  // top-level tweens in creation order
    std::vector<uint32_t> pendingKills;
    TweenIndex index;
    ScaleLoops loops;
    // The slots an operation by key works through; a callback's own operation appends after them.
    std::vector<uint32_t> keyed;
    uint64_t nextSerial = 1;
    uint32_t registryId = 0;
    int depth = 0;        // > 0 while a tick or a callback runs: kills wait for Flush
    bool inFrame = true;  // false between frames, where only the scene's destructor destroys
    bool sweptThisFrame = false;
};

}  // namespace cf
