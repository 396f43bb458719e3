#pragma once

#include <algorithm>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "flow/Poolalbe.h"

namespace cf {

class Transform;

// The scene-wide stock of everything that comes and goes many times in a level. Items are
// grouped by id; the pool creates each template's initial stock on first use, makes ahead what
// its takers reserve or expect, creates more when a kind runs dry anyway (the copy asked for, and
// a quarter of what the takers want of it beside it, so a crowd beyond their reckoning does not
// come back for every copy), and never destroys anything. Its own object must be inactive, so an
// item parented to it is inactive too: it hears OnDisable going in and OnEnable coming out. The
// pool resets nothing on an item; whoever takes one puts it into the state it needs.
class Pool : public Component {
public:
    // The kinds the pool can create, each with a distinct id; the root of each copy carries a
    // Poolalbe, whose id and initialCount the pool sets from the template.
    std::vector<Template> prefabs;

    // The one pool of the current scene, inactive objects included; initialised on first use.
    static Pool* active();

    // Creates the initial stock. Runs once; active(), Get and Put call it.
    void Initialize();

    // The item given back last for id, moved under parent keeping its world position (the
    // caller places it), or a new copy of the first template with that id placed by the
    // template's local values (its spares wait in the pool); none when neither exists.
    Poolalbe* Get(const std::string& id, Transform* parent);
    // As Get, as the kind T; none when the item is of another kind, which then stays pooled.
    template <class T>
    T* Get(const std::string& id, Transform* parent) {
        static_assert(std::is_base_of_v<Poolalbe, T>);
        Poolalbe* item = Get(id, parent);
        if (!item) return nullptr;
        if (T* typed = dynamic_cast<T*>(item)) return typed;
        Put(*item);
        return nullptr;
    }

    // Takers of id say how many copies each may hold at once as they come into play, and take it
    // back (a negative count) as they leave: the stock is made ahead of the most expected at once.
    void Expect(const std::string& id, int count);
    // The kind holds at least count copies from now on, made at once if need be: what a level's
    // limits can have out at once, said before it is played, so that play makes nothing. A later
    // call replaces the count; copies beyond it stay.
    void Reserve(const std::string& id, int count);
    // A copy of id lying in the pool, to read its template's values from; none when none lies
    // there.
    const Poolalbe* Lying(const std::string& id) const;
    // Takes item back into the list of its id (created if the pool has never seen that id) and
    // under the pool's object, keeping its world position.
    void Put(Poolalbe& item);
    // Destroys every item lying in the pool and starts again from these templates, so copies of
    // changed content are never handed out. Items taken out stay with their owners.
    void Restock(std::vector<Template> templates);

private:
    const Template* FindPrefab(const std::string& id) const;
    Poolalbe* Create(const Template& prefab, Transform* parent);

    struct Stock {
        // The items lying in the pool, taken from the back. Handles, so that an item destroyed
        // while pooled is skipped rather than handed out.
        std::vector<Handle<Poolalbe>> items;
        // Every copy created from the template, lying here or out in play. A level torn down
        // destroys what it had out, so dead ones are dropped before the copies are counted.
        std::vector<Handle<Poolalbe>> copies;
        int expected = 0;  // copies the takers in play may hold at once
        int reserved = 0;  // copies the current level's limits can have out at once

        int wanted() const { return std::max(expected, reserved); }
    };
    // Makes copies into the stock's list, with room for every copy made to come back.
    void Make(const Template& prefab, Stock& stock, int count);
    // Makes what the stock lacks of the copies its takers want.
    void MakeWanted(const std::string& id);

    std::unordered_map<std::string, Stock> data;
    bool initialized = false;
};

}  // namespace cf
