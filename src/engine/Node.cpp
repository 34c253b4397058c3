/*
 * Keeps a tree of nodes, each child owned by its parent and each root by the world, and runs the
 * behaviours attached to them. Attaching a behaviour enters it in the world's lists; RunStarts
 * calls its Start once it is active, and RunUpdates calls its Update from then on. World
 * transforms are cached and worked out again only when asked for after a change. Destruction has
 * two steps: a request marks and queues, then FlushDestroyed calls OnDestroy and frees, but
 * returns at once while starts or updates run.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/Guard.h"
#include "engine/Routine.h"
#include "utils/Log.h"

namespace engine {

namespace {
World* g_current_world = nullptr;
}

// ---- Behaviour

Behaviour::~Behaviour() = default;

// A behaviour or node waiting to be freed counts as inactive, so it gets no Start or Update
// between the request and the flush.
bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ && !node_->IsDestroyed() && node_->ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return node_->StartRoutine(std::move(routine)); }

// ---- Node

Node* Node::Create(std::string name, Node* parent) {
    // A parent decides the world, so a child joins its parent's world even when another one is
    // current.
    World* world = parent ? &parent->GetWorld() : World::Current();
    assert(world && "no world: create the engine first");
    return world->CreateNode(std::move(name), parent);
}

Node::Node(World& world, std::string name, std::uint64_t serial)
    : world_(&world), name_(std::move(name)), serial_(serial) {}

Node::~Node() {
    // Children first, then this node's behaviours; their OnDestroy has already run.
    children_.clear();
    // The world's lists hold raw pointers, so they must let go of each behaviour before it is
    // freed.
    for (auto& b : behaviours_) world_->Unregister(b.get());
    behaviours_.clear();
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::MarkDirty() {
    if (dirty_) return;  // a dirty node's subtree is already dirty
    dirty_ = true;
    for (auto& c : children_) c->MarkDirty();
}

void Node::SetLocalPosition(const Vec3& p) {
    position_ = p;
    MarkDirty();
}
void Node::SetRotation(float degrees) {
    rotation_ = degrees;
    MarkDirty();
}
void Node::SetLocalScale(const Vec3& s) {
    scale_ = s;
    MarkDirty();
}

const Affine& Node::WorldTransform() const {
    if (dirty_) {
        const Affine local = Affine::FromTRS(position_, rotation_, scale_);
        // Asking the parent first cleans every ancestor, so a clean node never sits below a dirty
        // one. MarkDirty relies on this when it stops at a dirty node.
        world_transform_ = parent_ ? parent_->WorldTransform() * local : local;
        dirty_ = false;
    }
    return world_transform_;
}

Vec3 Node::WorldPosition() const {
    const Affine& m = WorldTransform();
    return {m.tx, m.ty, m.z};
}

void Node::SetWorldPosition(const Vec3& p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    Affine inv;
    // With a parent at x 100 and scale 2, world x 300 becomes local x (300 - 100) / 2 = 100. Under
    // a parent with no inverse (scale 0, depth scale included) the position stays as it was.
    if (parent_->WorldTransform().Invert(inv)) SetLocalPosition(inv.Apply(p));
}

Vec3 Node::WorldToLocal(const Vec3& world) const {
    Affine inv;
    // Without an inverse the result is the zero point, which a caller cannot tell from a real hit
    // on the origin.
    if (!WorldTransform().Invert(inv)) return {};
    return inv.Apply(world);
}

Vec3 Node::LocalToWorld(const Vec3& local) const { return WorldTransform().Apply(local); }

// Multiplied up the tree at each call, not cached: alpha 0.5 under a parent of alpha 0.5 gives
// 0.25.
Color Node::WorldColor() const {
    Color c = color_;
    for (const Node* n = parent_; n; n = n->parent_) c = c * n->color_;
    return c;
}

void Node::SetParent(Node* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // Such a move would make a cycle: the subtree would own itself, and the walks up through
    // parent_ would never end.
    if (parent && (parent == this || parent->IsDescendantOf(this))) {
        Mahjong::Log::Error("Node::SetParent: a node cannot become a child of its own subtree (" + name_ + ")");
        return;
    }
    // Must be read while the old parent is still linked.
    const Vec3 world = WorldPosition();
    auto& from = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    // Ownership is taken out before the entry is erased; erasing it first would free this node.
    std::unique_ptr<Node> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    (parent ? parent->children_ : world_->roots_).push_back(std::move(self));
    // DestroyScene looks for survivors among the roots only, so the mark ends when a node gets a
    // parent.
    if (parent) survives_ = false;
    dirty_ = false;
    MarkDirty();
    // Only the position is kept; rotation and scale now combine with those of the new parent.
    if (keepWorldPosition) SetWorldPosition(world);
}

std::vector<Node*> Node::Children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

std::size_t Node::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    const std::size_t from = SiblingIndex();
    // The list holds at least this node, so size() - 1 cannot wrap.
    index = std::min(index, list.size() - 1);
    if (from == index) return;
    std::unique_ptr<Node> self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts places after the removal: moving A to 2 in A B C D leaves B C D, then gives
    // B C A D.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::SetAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    SetSiblingIndex(list.size() - 1);
}

// Follows names separated by slashes, one level of children for each. An empty path gives this
// node. The first living child with a matching name is taken without going back: if two children
// are called a and only the second holds b, "a/b" finds nothing.
Node* Node::Find(std::string_view path) const {
    const Node* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(at);
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::Attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->node_ = this;
    behaviours_.push_back(std::move(b));
    world_->Register(raw);
    // Runs at once, even on an inactive node, and comes last so that Awake can already use its
    // node.
    raw->Awake();
}

void Node::RemoveBehaviour(Behaviour* b) {
    if (!b || b->destroyed_ || b->node_ != this) return;
    // Set at once so that updates stop and a second call does not queue it again; the object
    // itself lives until FlushDestroyed.
    b->destroyed_ = true;
    world_->pending_remove_.push_back(b);
}

void Node::Destroy() {
    if (destroying_) return;
    MarkDestroying();
    // Queued as a reference, not a raw pointer, so the flush can skip a node that has gone in the
    // meantime.
    world_->pending_destroy_.push_back(Ref());
}

void Node::MarkDestroying() {
    destroying_ = true;
    for (auto& c : children_) c->MarkDestroying();
}

void Node::SurviveSceneChanges() {
    if (parent_) SetParent(nullptr, true);
    survives_ = true;
}

// ---- World

World::World() {
    // The first world becomes the current one; later ones take over only through SetCurrent.
    if (!g_current_world) g_current_world = this;
}

World::~World() {
    DestroyAll();
    if (g_current_world == this) g_current_world = nullptr;
}

World* World::Current() { return g_current_world; }
void World::SetCurrent(World* world) { g_current_world = world; }

Node* World::CreateNode(std::string name, Node* parent) {
    auto node = std::unique_ptr<Node>(new Node(*this, std::move(name), next_serial_++));
    Node* raw = node.get();
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(node));
    return raw;
}

std::vector<Node*> World::Roots() const {
    std::vector<Node*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

// Searches depth first in sibling order, inactive nodes included. The stack gives back the last
// entry first, so roots and children are pushed in reverse.
Node* World::FindByName(std::string_view name) const {
    std::vector<const Node*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->name_ == name && !n->destroying_) return const_cast<Node*>(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

void World::Register(Behaviour* b) {
    // Nodes and behaviours draw from the same counter, so no two of them in a world share a
    // serial.
    b->serial_ = next_serial_++;
    behaviours_.push_back(b);
    pending_start_.push_back(b);
}

void World::Unregister(Behaviour* b) {
    // Lists are compacted between steps; here the entry is only cleared.
    for (auto& p : behaviours_)
        if (p == b) {
            // Erasing would shift the entries that follow; a null keeps every index valid, and
            // compact_ tells FlushDestroyed to close the gaps.
            p = nullptr;
            compact_ = true;
            break;
        }
    for (auto& p : pending_start_)
        if (p == b) p = nullptr;
}

namespace {
struct SteppingScope {
    explicit SteppingScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    // Puts back the former value, not false, so a pass run inside another leaves the outer one
    // still marked as stepping.
    ~SteppingScope() { flag_ = was_; }
    bool& flag_;
    bool was_;
};
}  // namespace

void World::RunStarts() {
    SteppingScope scope(stepping_);
    // Starts may create behaviours whose own Start then runs in the same pass: each runs
    // after the code that created it has returned. Inactive ones wait until activated.
    std::vector<Behaviour*> waiting;
    while (!pending_start_.empty()) {
        std::vector<Behaviour*> batch;
        // The swap lets a Start add to pending_start_ while the batch is walked; the outer loop
        // then picks up the additions.
        batch.swap(pending_start_);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Behaviour* b = batch[i];
            if (!b) continue;
            if (!b->IsActiveAndEnabled()) {
                // Kept apart from pending_start_ until the end: put back there now, an inactive
                // behaviour would keep the loop going forever.
                if (!b->destroyed_ && !b->node_->IsDestroyed()) waiting.push_back(b);
                continue;
            }
            // Set before the call, so a Start that throws is not tried again and the behaviour
            // still gets its updates.
            b->started_ = true;
            // Destruction is deferred, so later entries of the batch stay valid.
            Guarded("Start", &b->node_->Name(), [b] { b->Start(); });
        }
    }
    pending_start_ = std::move(waiting);
}

void World::RunUpdates(float dt) {
    SteppingScope scope(stepping_);
    const std::size_t count = behaviours_.size();  // behaviours made during Update wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index, since an Update that creates behaviours may make the vector reallocate.
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || !b->wantsUpdate_ || !b->IsActiveAndEnabled()) continue;
        Guarded("Update", &b->node_->Name(), [b, dt] { b->Update(dt); });
    }
}

// Tells whether a Start or Update is due; inactive behaviours do not count, even when they wait
// for their Start.
bool World::NeedsFrames() const {
    for (Behaviour* b : pending_start_)
        if (b && b->IsActiveAndEnabled()) return true;
    for (Behaviour* b : behaviours_)
        if (b && b->wantsUpdate_ && b->started_ && b->IsActiveAndEnabled()) return true;
    return false;
}

void World::CallOnDestroy(Node* node) {
    // By index: an OnDestroy may add children or behaviours to the dying node.
    for (std::size_t i = 0; i < node->children_.size(); ++i) CallOnDestroy(node->children_[i].get());
    for (std::size_t i = 0; i < node->behaviours_.size(); ++i) {
        Behaviour* b = node->behaviours_[i].get();
        if (b->destroyed_) continue;
        b->destroyed_ = true;
        Guarded("OnDestroy", &node->name_, [b] { b->OnDestroy(); });
    }
}

void World::DestroyNow(Node* node) {
    // Marked again to include children added since Destroy was called.
    node->MarkDestroying();
    node->self_.Cut();  // every NodeRef to the subtree's root is now empty
    CallOnDestroy(node);
    auto& list = node->parent_ ? node->parent_->children_ : roots_;
    // Looked up only now, because an OnDestroy may have changed the list of siblings.
    auto it = std::find_if(list.begin(), list.end(), [node](auto& p) { return p.get() == node; });
    if (it != list.end()) {
        // The node leaves the list before it is freed, so its destructors run while the list is
        // whole.
        std::unique_ptr<Node> owned = std::move(*it);
        list.erase(it);
        owned.reset();
    }
}

void World::FlushDestroyed() {
    // Asked for from inside a Start or an Update (a scene cleared by game code): the lists
    // being walked must stay whole, so the nodes go at the end of the frame as usual.
    if (stepping_) return;
    // OnDestroy may request more destruction; keep going until nothing is pending.
    while (!pending_destroy_.empty() || !pending_remove_.empty()) {
        std::vector<NodeRef> nodes;
        // Swapped out so that an OnDestroy can queue more nodes during the walk; the outer loop
        // takes them next.
        nodes.swap(pending_destroy_);
        for (auto& ref : nodes)
            if (Node* n = ref.Get()) DestroyNow(n);
        std::vector<Behaviour*> removes;
        removes.swap(pending_remove_);
        for (Behaviour* b : removes) {
            // The behaviour may have been freed with its node just above. The search compares
            // addresses only and does not touch the object.
            if (std::find(behaviours_.begin(), behaviours_.end(), b) == behaviours_.end()) continue;
            Guarded("OnDestroy", &b->node_->name_, [b] { b->OnDestroy(); });
            // Read before the erase below frees b.
            Node* n = b->node_;
            Unregister(b);
            auto& list = n->behaviours_;
            list.erase(std::remove_if(list.begin(), list.end(), [b](auto& p) { return p.get() == b; }), list.end());
        }
    }
    if (compact_) {
        behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
        pending_start_.erase(std::remove(pending_start_.begin(), pending_start_.end(), nullptr), pending_start_.end());
        compact_ = false;
    }
}

void World::DestroyScene() {
    std::vector<Node*> doomed;
    for (auto& r : roots_)
        if (!r->survives_) doomed.push_back(r.get());
    // During a Start or Update this only marks and queues; the nodes stay until a later flush.
    for (Node* n : doomed) n->Destroy();
    FlushDestroyed();
}

void World::DestroyAll() {
    if (stepping_) {
        for (auto& r : roots_) r->Destroy();
        return;
    }
    // Takes surviving roots too, and repeats because an OnDestroy may create new roots.
    while (!roots_.empty()) {
        for (auto& r : roots_) r->Destroy();
        FlushDestroyed();
    }
}

}  // namespace engine
