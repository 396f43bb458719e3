/*
 * Hands out ready-made copies of templates by id and takes them back, so that play rarely has to
 * build objects. Each id has a stock with two lists: items holds the copies waiting under the
 * pool's own object, copies the ones built for it, in use or not. Get, Put, Expect and Reserve run
 * Initialize first, so whichever comes first fills the pool. New copies come from Create, directly
 * for Get and through Make for stock.
 */
#include "flow/Pool.h"

#include <algorithm>
#include <iostream>

#include "engine/core/Scene.h"

namespace cf {

namespace {

// Scene errors: the content is wrong, and the game goes on in the safest way it can.
void Report(const std::string& message) {
    std::cerr << "pool: " << message << "\n";
}

}  // namespace

Pool* Pool::active() {
    static Handle<Pool> cached;
    Scene* scene = Scene::current();
    if (cached && &cached->scene() == scene) return cached.get();
    cached = scene ? scene->FindObjectOfType<Pool>(true) : nullptr;
    if (cached) cached->Initialize();
    return cached.get();
}

void Pool::Initialize() {
    if (initialized) return;
    // Set before the copies are built, so a call into the pool from their Awake returns at the
    // check above instead of starting over.
    initialized = true;
    if (gameObject().activeSelf())
        Report("its object '" + gameObject().name +
               "' is active, so pooled items keep running while they wait");
    data.clear();
    for (size_t i = 0; i < prefabs.size(); ++i) {
        const Template& prefab = prefabs[i];
        auto [entry, added] = data.try_emplace(prefab.id);
        if (!added) {
            // Get creates from the first template with an id, so only its copies belong here.
            Report("templates " + std::to_string(FindPrefab(prefab.id) - prefabs.data()) + " and " +
                   std::to_string(i) + " share the id '" + prefab.id +
                   "'; the later one is ignored");
            continue;
        }
        Make(prefab, entry->second, prefab.initialCount);
    }
}

// Prefers the copy last added to the list and drops dead handles on the way. The result is null
// when nothing waits and the id has no template, or its template builds no Poolalbe.
Poolalbe* Pool::Get(const std::string& id, Transform* parent) {
    Initialize();
    auto found = data.find(id);
    if (found != data.end()) {
        auto& list = found->second.items;
        while (!list.empty()) {
            // Off the list before the move, so an OnEnable that uses the pool sees it gone.
            Poolalbe* item = list.back().get();
            list.pop_back();
            if (!item) continue;
            item->transform().SetParent(parent, true);
            return item;
        }
    }
    const Template* prefab = FindPrefab(id);
    if (!prefab) return nullptr;
    Poolalbe* item = Create(*prefab, parent);
    Stock& stock = data[id];
    if (item) stock.copies.emplace_back(item);
    // Builds a quarter of the wanted number ahead, so a run of Gets need not build one each time:
    // 40 wanted adds 10, 3 adds none.
    Make(*prefab, stock, stock.wanted() / 4);
    return item;
}

void Pool::Expect(const std::string& id, int count) {
    Initialize();
    if (!FindPrefab(id)) return;
    // Expected counts add up over calls, while Reserve replaces its number: 5 given twice adds 10
    // here but leaves 5 there.
    data[id].expected += count;
    MakeWanted(id);
}

void Pool::Reserve(const std::string& id, int count) {
    Initialize();
    if (!FindPrefab(id)) return;
    data[id].reserved = std::max(count, 0);
    MakeWanted(id);
}

// Peeks at the waiting copy Get would hand out next, leaving it on the list.
const Poolalbe* Pool::Lying(const std::string& id) const {
    auto found = data.find(id);
    if (found == data.end()) return nullptr;
    for (auto item = found->second.items.rbegin(); item != found->second.items.rend(); ++item)
        if (*item) return item->get();
    return nullptr;
}

// The caller must have checked that id has a template, since FindPrefab's result is dereferenced
// here. Copies in use count too: with 12 wanted, 5 in use and 4 waiting, 3 are made.
void Pool::MakeWanted(const std::string& id) {
    Stock& stock = data[id];
    std::erase_if(stock.copies, [](const Handle<Poolalbe>& copy) { return !copy; });
    const int missing = stock.wanted() - static_cast<int>(stock.copies.size());
    if (missing > 0) Make(*FindPrefab(id), stock, missing);
}

void Pool::Put(Poolalbe& item) {
    Initialize();
    if (item.gameObject().isDestroyed()) return;
    // Being the pool's child is the mark of waiting: Make builds there, Get moves the item out and
    // Put moves it back.
    if (item.transform().parent() == &transform()) {
        // A second copy in the list would hand one object to two owners.
        Report("'" + item.id + "' was given back while already in the pool; ignored");
        return;
    }
    data[item.id].items.push_back(&item);
    item.transform().SetParent(&transform(), true);
}

// Destroys the waiting copies; those in use live on but are no longer counted. Expected and
// reserved numbers go with data, so they have to be given again.
void Pool::Restock(std::vector<Template> templates) {
    for (auto& [id, stock] : data)
        for (Handle<Poolalbe>& item : stock.items)
            if (item) scene().Destroy(item->gameObject());
    data.clear();
    prefabs = std::move(templates);
    initialized = false;
    Initialize();
}

const Template* Pool::FindPrefab(const std::string& id) const {
    for (const Template& prefab : prefabs)
        if (prefab.id == id) return &prefab;
    return nullptr;
}

void Pool::Make(const Template& prefab, Stock& stock, int count) {
    count = std::max(count, 0);
    const size_t copies = stock.copies.size() + static_cast<size_t>(count);
    stock.copies.reserve(copies);
    // Leaves room for the copies in use as well, so giving them back later need not grow the list.
    stock.items.reserve(copies);
    for (int n = 0; n < count; ++n) {
        if (Poolalbe* item = Create(prefab, &transform())) {
            stock.items.push_back(item);
            stock.copies.emplace_back(item);
        }
    }
}

// Returns null when the root has no Poolalbe; Make then leaves the copy out of both lists.
Poolalbe* Pool::Create(const Template& prefab, Transform* parent) {
    // The fields are set inside the build, so Awake and OnEnable already see them.
    const Template stamped{prefab.id, prefab.initialCount,
                           [&prefab](Scene& scene, Transform* under) -> GameObject& {
                               GameObject& root = prefab.build(scene, under);
                               if (Poolalbe* item = root.GetComponent<Poolalbe>()) {
                                   item->id = prefab.id;
                                   item->initialCount = prefab.initialCount;
                               }
                               return root;
                           }};
    GameObject& root = scene().Instantiate(stamped, parent);
    Poolalbe* item = root.GetComponent<Poolalbe>();
    if (!item) {
        Report("template '" + prefab.id + "' builds no Poolalbe on its root; copy destroyed");
        scene().Destroy(root);
    }
    return item;
}

}  // namespace cf
