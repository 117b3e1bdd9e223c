/*
 * Keeps the object tree and answers searches by tag or component type from remembered lists. A
 * search first checks its Found: a current one is returned as it stands, otherwise the tree is
 * walked from roots_ and the list refilled in depth-first order. Changes to the tree either patch
 * these lists in place, when order allows it, or mark them stale. Removal takes two steps:
 * destroy() marks a subtree, and flushDestroyed() later frees the marked objects, so pointers stay
 * usable in between. The creation steps rely on this, since awake() and start() may change the
 * scene while a pass is running.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Behaviour.h"

namespace vantorum {

namespace {
bool eligible(const Behaviour* b) {
    const GameObject* o = b->gameObject();
    return b->enabled && !o->pendingDestroy() && o->activeInHierarchy();
}
}  // namespace

Scene::Scene(std::string name, Platform& platform) : name_(std::move(name)), platform_(&platform) {}

Scene::~Scene() {
    // storage_ alone owns the objects. The plain pointer lists are emptied first, so code run by
    // an object's destructor finds no roots rather than half-freed ones.
    roots_.clear();
    destroyQueue_.clear();
    storage_.clear();
}

GameObject* Scene::create(std::string name, GameObject* parent, std::string tag) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = o.get();
    raw->tag_ = std::move(tag);
    storage_.push_back(std::move(o));
    ++comings_;
    structureChanged();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
        // A child made below an object on its way out goes with it.
        raw->pendingDestroy_ = parent->pendingDestroy_;
    } else {
        roots_.push_back(raw);
    }
    // No component finder can see an object without components; a new shown root is the
    // last object in scene order, so its tag's answer only grows at the end.
    if (auto it = tagCache_.find(raw->tag_); it != tagCache_.end()) {
        Found& found = it->second;
        if (found.current(layoutVersion_) && !parent) {
            found.items.push_back(raw);
            found.owners.push_back(raw);
        } else {
            // A child may land in the middle of the order or below a hidden or doomed parent, so
            // the list is rebuilt on the next search instead of patched.
            found.stale = true;
        }
    }
    return raw;
}

GameObject* Scene::instantiate(const Prefab& prefab, Vec3 position, Quat rotation) {
    GameObject* root = create(prefab.name);
    root->setPosition(position);
    root->setRotation(rotation);
    if (prefab.build) prefab.build(*this, *root);
    // Before runCreation() has finished, the copy is left to its last pass or a later call; a
    // hidden copy also waits.
    if (created_ && root->activeInHierarchy()) runPendingCreation(root);
    return root;
}

void Scene::destroy(GameObject* object) {
    // The mark covers the whole subtree, so asking again for the object, or for something below
    // it, does nothing.
    if (!object || object->pendingDestroy_) return;
    std::vector<GameObject*>& subtree = scratch_;
    subtree.clear();
    appendInOrder(object, subtree);
    for (auto* o : subtree) o->pendingDestroy_ = true;
    // The queue only tells flushDestroyed() that there is work; what gets freed is decided by
    // pendingDestroy_, which also covers children created below a doomed object later.
    destroyQueue_.push_back(object);
    ++comings_;
    structureChanged();
    // Tag finders skip objects on their way out; component finders keep them until freed.
    for (auto& [tag, found] : tagCache_) found.dropDoomed();
}

// Closes the gaps while keeping the order, so a current list stays current. With items a, b, c and
// b doomed, a stays in slot 0, c moves to slot 1 and the size becomes 2. The owners must still be
// alive here.
void Scene::Found::dropDoomed() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!owners[i]->pendingDestroy()) {
            items[kept] = items[i];
            owners[kept] = owners[i];
            ++kept;
        }
    items.resize(kept);
    owners.resize(kept);
}

void Scene::shownChanged(GameObject* root) {
    structureChanged();
    std::vector<GameObject*>& subtree = scratch_;
    subtree.clear();
    appendInOrder(root, subtree);
    for (GameObject* o : subtree) {
        o->activeSeen_ = ~std::uint64_t{0};
        // everywhereCache_ is left alone because its lists include hidden objects anyway.
        for (auto& [key, found] : componentCache_)
            if (!found.stale)
                for (auto& c : o->components_)
                    if (found.cast(c.get())) {
                        found.stale = true;
                        break;
                    }
        if (auto it = tagCache_.find(o->tag_); it != tagCache_.end()) it->second.stale = true;
    }
}

void Scene::tagChanged() {
    structureChanged();
    // Neither the object nor its old tag is known here, so no list can be singled out.
    for (auto& [tag, found] : tagCache_) found.stale = true;
}

// Follows the last child down from the last root. With roots A and B, and C and D below B, the
// order is A, B, C, D and only D qualifies.
bool Scene::lastInOrder(const GameObject* o) const {
    if (roots_.empty()) return false;
    const GameObject* last = roots_.back();
    while (!last->children_.empty()) last = last->children_.back();
    return last == o;
}

void Scene::componentAdded(GameObject* o, Component* c) {
    structureChanged();
    const bool atEnd = lastInOrder(o);
    auto add = [&](FoundByType& cache) {
        for (auto& [key, found] : cache) {
            if (!found.current(layoutVersion_)) continue;
            void* p = found.cast(c);
            if (!p) continue;
            if (atEnd) {
                // Stores the result of the cast, not c: the finders turn this void pointer
                // straight back into a T pointer, and the two addresses can differ.
                found.items.push_back(p);
                found.owners.push_back(o);
            } else {
                found.stale = true;
            }
        }
    };
    add(everywhereCache_);
    // A hidden object is in no findAll answer until it is shown.
    if (o->activeInHierarchy()) add(componentCache_);
}

namespace {
void collectComponents(GameObject* o, void* (*cast)(Component*), bool hiddenToo,
                       std::vector<void*>& items, std::vector<GameObject*>& owners) {
    // A hidden object hides its descendants too, so the whole branch can be skipped.
    if (!hiddenToo && !o->activeInHierarchy()) return;
    for (auto& c : o->components())
        if (void* p = cast(c.get())) {
            items.push_back(p);
            owners.push_back(o);
        }
    for (auto* ch : o->children()) collectComponents(ch, cast, hiddenToo, items, owners);
}
}  // namespace

void Scene::findComponents(Found& found, bool hiddenToo) const {
    found.items.clear();
    found.owners.clear();
    for (auto* r : roots_) collectComponents(r, found.cast, hiddenToo, found.items, found.owners);
    found.version = layoutVersion_;
    found.stale = false;
}

namespace {
// Depth first below `o`, skipping hidden and doomed subtrees; stops when `f` returns true.
template <class F>
bool walkShown(GameObject* o, F& f) {
    // Testing the object's own flag is enough, since the walk starts at the roots and has already
    // passed every ancestor.
    if (!o->activeSelf() || o->pendingDestroy()) return false;
    if (f(o)) return true;
    for (auto* c : o->children())
        if (walkShown(c, f)) return true;
    return false;
}
}  // namespace

GameObject* Scene::findWithTag(std::string_view tag) const {
    const Found& found = taggedObjects(tag);
    return found.items.empty() ? nullptr : static_cast<GameObject*>(found.items.front());
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    const Found& found = taggedObjects(tag);
    std::vector<GameObject*> out;
    out.reserve(found.items.size());
    for (void* p : found.items) out.push_back(static_cast<GameObject*>(p));
    return out;
}

const Scene::Found& Scene::taggedObjects(std::string_view tag) const {
    if (!lastTag_ || lastTag_->first != tag) {
        auto it = tagCache_.find(tag);
        if (it == tagCache_.end()) it = tagCache_.emplace(std::string(tag), Found{}).first;
        // Elements of an unordered_map keep their address when it grows, so this pointer stays
        // valid as long as the entry is not erased.
        lastTag_ = &*it;
    }
    Found& found = lastTag_->second;
    if (found.current(layoutVersion_)) return found;
    found.items.clear();
    found.owners.clear();
    auto match = [&](GameObject* o) {
        if (o->tag() == tag) {
            found.items.push_back(o);
            found.owners.push_back(o);
        }
        // Returning false keeps the walk going, so all matches are collected.
        return false;
    };
    for (auto* r : roots_) walkShown(r, match);
    found.version = layoutVersion_;
    found.stale = false;
    return found;
}

std::vector<GameObject*> Scene::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(storage_.size());
    for (auto* r : roots_) appendInOrder(r, out);
    return out;
}

bool Scene::fieldKeysDistinct() const {
    if (!fieldKeysChecked_) {
        std::vector<std::string_view> keys;
        keys.reserve(fields_.size());
        for (const auto& f : fields_) keys.push_back(f.key);
        std::sort(keys.begin(), keys.end());
        // Sorting brings equal keys together, so comparing neighbours is enough.
        fieldKeysDistinct_ = std::adjacent_find(keys.begin(), keys.end()) == keys.end();
        fieldKeysChecked_ = true;
    }
    return fieldKeysDistinct_;
}

const FieldEntry* Scene::field(std::string_view key) const {
    for (const auto& f : fields_)
        if (f.key == key) return &f;
    return nullptr;
}

void Scene::runCreation() {
    // findAll() returns its own vector, so awake() may create objects without disturbing the loop.
    // Eligibility is tested at each turn because an earlier awake() may have hidden, disabled or
    // doomed this one.
    for (auto* b : findAll<Behaviour>()) {
        if (b->awoken_ || !eligible(b)) continue;
        b->awoken_ = true;
        b->awake();
    }
    for (auto* b : findAll<Behaviour>()) {
        // A behaviour that missed the first pass is skipped, so start() does not run before
        // awake(); the last pass gives it both.
        if (!b->awoken_ || b->started_ || !eligible(b)) continue;
        b->started_ = true;
        b->start();
    }
    created_ = true;
    // Objects shown during the start steps still need theirs.
    for (auto* r : std::vector<GameObject*>(roots_)) runPendingCreation(r);
}

bool Scene::hasPendingCreation() const {
    for (void* p : components<Behaviour>(componentCache_, false).items) {
        const auto* b = static_cast<const Behaviour*>(p);
        // The list holds shown objects only, but keeps doomed ones until they are freed, hence the
        // test.
        if (!b->started_ && b->enabled && !b->gameObject()->pendingDestroy_) return true;
    }
    return false;
}

void Scene::runPendingCreation(GameObject* root) {
    if (!root || root->pendingDestroy_ || !root->activeInHierarchy()) return;
    std::vector<Behaviour*> fresh;
    for (auto* b : root->getInChildren<Behaviour>()) {
        if (b->started_ || !eligible(b)) continue;
        if (!b->awoken_) {
            // Set before the call, so that a nested run started from awake() does not wake the
            // same behaviour twice.
            b->awoken_ = true;
            b->awake();
        }
        fresh.push_back(b);
    }
    for (auto* b : fresh) {
        // Checked again because an awake() or start() in this run may have started, disabled or
        // doomed it meanwhile.
        if (b->started_ || !eligible(b)) continue;
        b->started_ = true;
        b->start();
    }
}

void Scene::flushDestroyed() {
    if (destroyQueue_.empty()) return;
    destroyQueue_.clear();
    structureChanged();
    // The lists must be cleaned before the objects are freed, as dropDoomed() reads each owner's
    // mark.
    for (auto& [key, found] : componentCache_) found.dropDoomed();
    for (auto& [key, found] : everywhereCache_) found.dropDoomed();
    for (auto& [tag, found] : tagCache_) found.dropDoomed();
    // Unlink every doomed object whose parent stays, then free them all.
    for (auto& o : storage_) {
        GameObject* g = o.get();
        // Only the top of a doomed subtree is unlinked; for a doomed child of a doomed parent, the
        // list holding it is freed along with the parent.
        if (g->pendingDestroy_ && (!g->parent_ || !g->parent_->pendingDestroy_)) detach(g);
    }
    std::erase_if(storage_,
                  [](const std::unique_ptr<GameObject>& o) { return o->pendingDestroy_; });
}

void Scene::appendInOrder(GameObject* o, std::vector<GameObject*>& out) const {
    out.push_back(o);
    for (auto* c : o->children_) appendInOrder(c, out);
}

void Scene::detach(GameObject* o) {
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), o);
    if (it != list.end()) list.erase(it);
    o->parent_ = nullptr;
    structureChanged();
    o->dropPose();
}

}  // namespace vantorum
