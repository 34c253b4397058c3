#pragma once
// The scene graph: nodes with a transform, a tint and ordered children, and the
// behaviours attached to them. A behaviour is told when it is created (Awake), on its
// first frame after the code that created it has returned (Start), on every frame
// (Update) and when it is destroyed (OnDestroy). Destruction is requested at any time
// and carried out at the end of the frame, so a behaviour may destroy its own node
// inside its own callback.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "utils/Lifeline.h"

namespace engine {

class Node;
class World;
class Camera;
class Routine;
class RoutineHandle;
struct PointerEvent;
class DrawContext;

// A weak reference to a node: empty once the node has been destroyed.
using NodeRef = Mahjong::WeakRef<Node>;

class Behaviour {
public:
    virtual ~Behaviour();
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    Node* GetNode() const { return node_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    // Enabled and its node active in the hierarchy (and not being destroyed).
    bool IsActiveAndEnabled() const;
    // A routine owned by this behaviour's node: it stops when the node is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // Behaviours that define Update keep the game loop awake while they are active; one
    // that has nothing to do for a while can let an idle game sleep.
    void SetWantsUpdate(bool wants) { wantsUpdate_ = wants; }
    bool WantsUpdate() const { return wantsUpdate_; }

    // Lifecycle.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void OnDestroy() {}

    // Pointer events reach the frontmost hit node and bubble up to its ancestors until a
    // behaviour returns true. The pointer-up and moves of a press go to the node that
    // took the press.
    virtual bool OnPointerDown(PointerEvent&) { return false; }
    virtual bool OnPointerUp(PointerEvent&) { return false; }
    virtual bool OnPointerMove(PointerEvent&) { return false; }

private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool wantsUpdate_ = false;
    bool destroyed_ = false;
    bool isDrawable_ = false;
    bool isCollider_ = false;
    bool isCanvas_ = false;
    bool isSubtreeHook_ = false;
    std::uint64_t serial_ = 0;

protected:
    // Kinds the engine looks for on every frame, without a dynamic_cast per behaviour.
    void MarkDrawable() { isDrawable_ = true; }
    void MarkCollider() { isCollider_ = true; }
    void MarkCanvas() { isCanvas_ = true; }
    // A behaviour that wraps its node's screen-space subtree (a clipping mask, a group that
    // lets touches through): told before the node and its subtree are drawn and after, and
    // asked whether a touch at a canvas point may reach into the subtree.
    void MarkSubtreeHook() { isSubtreeHook_ = true; }

public:
    bool IsDrawable() const { return isDrawable_; }
    bool IsCollider() const { return isCollider_; }
    bool IsCanvas() const { return isCanvas_; }
    bool IsSubtreeHook() const { return isSubtreeHook_; }
    virtual void BeginSubtree(DrawContext&) {}
    virtual void EndSubtree(DrawContext&) {}
    virtual bool SubtreeHittable(Vec2 /*canvasPoint*/) const { return true; }
};

class Node {
public:
    // Makes a node as the last child of parent, or as a root of the current world.
    static Node* Create(std::string name = {}, Node* parent = nullptr);

    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    World& GetWorld() const { return *world_; }
    NodeRef Ref() { return self_.Ref(); }
    std::uint64_t Serial() const { return serial_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active) { active_ = active; }

    // Local transform: position (x, y, depth), rotation about the view axis in degrees
    // (counter-clockwise), scale.
    const Vec3& LocalPosition() const { return position_; }
    void SetLocalPosition(const Vec3& p);
    float Rotation() const { return rotation_; }
    void SetRotation(float degrees);
    const Vec3& LocalScale() const { return scale_; }
    void SetLocalScale(const Vec3& s);

    // World transform (through every ancestor).
    const Affine& WorldTransform() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(const Vec3& p);
    Vec3 WorldToLocal(const Vec3& world) const;  // in this node's own space
    Vec3 LocalToWorld(const Vec3& local) const;

    // Tint and alpha; a node's drawn colour is its own times every ancestor's.
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    Color WorldColor() const;

    // Hierarchy.
    Node* Parent() const { return parent_; }
    void SetParent(Node* parent, bool keepWorldPosition = false);
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t i) const { return children_[i].get(); }
    std::vector<Node*> Children() const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    // A descendant by "name/name/..." path, or null.
    Node* Find(std::string_view path) const;
    bool IsDescendantOf(const Node* ancestor) const;

    // Behaviours.
    template <typename T, typename... Args>
    T* AddBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        // A behaviour that declares its own Update is stepped every frame.
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)(float)>) {
            raw->SetWantsUpdate(true);
        }
        Attach(std::move(owned));
        return raw;
    }
    template <typename T>
    T* Get() const {
        for (auto& b : behaviours_)
            if (!b->destroyed_)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetInChildren() const {
        if (auto* t = Get<T>()) return t;
        for (auto& c : children_)
            if (auto* t = c->GetInChildren<T>()) return t;
        return nullptr;
    }
    template <typename T>
    T* GetInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->Get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }
    // The enabled canvas behaviour of this node, if any (a screen-space root).
    Behaviour* EnabledCanvas() const {
        for (auto& b : behaviours_)
            if (b->isCanvas_ && b->enabled_ && !b->destroyed_) return b.get();
        return nullptr;
    }
    void RemoveBehaviour(Behaviour* b);  // deferred like Destroy

    // Deferred destruction of this node and its subtree at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroying_; }

    // Keeps this root node (and its subtree) alive across scene changes. A node that has a
    // parent is moved to the root first, keeping its world position.
    void SurviveSceneChanges();
    bool SurvivesSceneChanges() const { return survives_; }

    // A routine owned by this node.
    RoutineHandle StartRoutine(Routine routine);

private:
    friend class World;
    Node(World& world, std::string name, std::uint64_t serial);
    void Attach(std::unique_ptr<Behaviour> b);
    void MarkDirty();
    void MarkDestroying();

    World* world_;
    std::string name_;
    std::uint64_t serial_;
    Mahjong::Lifeline<Node> self_{this};
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    Vec3 position_{};
    float rotation_ = 0;
    Vec3 scale_{1, 1, 1};
    Color color_{};
    bool active_ = true;
    bool destroying_ = false;
    bool survives_ = false;
    mutable bool dirty_ = true;
    mutable Affine world_transform_{};
};

// Owns every node: the roots in creation order, every behaviour in creation order, and
// the destruction requested during the frame.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Node* CreateNode(std::string name, Node* parent);
    std::size_t RootCount() const { return roots_.size(); }
    Node* Root(std::size_t i) const { return roots_[i].get(); }
    std::vector<Node*> Roots() const;
    // First node of that name among the roots and their subtrees, or null.
    Node* FindByName(std::string_view name) const;

    // Frame steps, called by the engine.
    void RunStarts();
    void RunUpdates(float dt);
    void FlushDestroyed();
    // True when a behaviour will be stepped next frame (a pending Start or an Update).
    bool NeedsFrames() const;
    // Destroys every root that does not survive scene changes, at once.
    void DestroyScene();
    void DestroyAll();

    // Cameras in the order they were made (Camera keeps the list).
    std::vector<Camera*>& Cameras() { return cameras_; }

    // The world that Node::Create uses when no parent is given.
    static World* Current();
    static void SetCurrent(World* world);

private:
    friend class Node;
    friend class Behaviour;
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void DestroyNow(Node* node);
    void CallOnDestroy(Node* node);

    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> pending_start_;
    std::vector<NodeRef> pending_destroy_;
    std::vector<Behaviour*> pending_remove_;
    std::vector<Camera*> cameras_;
    std::uint64_t next_serial_ = 1;
    bool compact_ = false;
    bool stepping_ = false;  // inside RunStarts or RunUpdates: destruction waits for the frame's end
};

}  // namespace engine
