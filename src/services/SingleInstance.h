#pragma once
// The base of the game's single-instance services (the back-key stack, sound, adverts, the
// scene changer...). The one live object of a class is reached through its static
// Instance. Usually the composition root creates it; where none was created, the first use
// of Instance creates one. Tests replace it by creating their own, or drop it with
// ResetInstance.

#include <memory>

#include "utils/Log.h"

namespace Mahjong {

template <typename T>
class SingleInstance {
public:
    // The live object: the one created last by its owner, or else one made on first use.
    static T& Instance() {
        if (live() == nullptr) {
            owned() = std::make_unique<T>();  // registers itself through the constructor
        }
        return *live();
    }
    static T* TryInstance() { return live(); }
    static bool HasInstance() { return live() != nullptr; }
    // Destroys the object made on first use; one created by an owner stays with its owner.
    static void ResetInstance() { owned().reset(); }

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

protected:
    // A second object takes over from the first (which stays usable but is no longer
    // reached through Instance); this is how a test installs its own.
    SingleInstance() {
        previous_ = live();
        live() = static_cast<T*>(this);
    }
    ~SingleInstance() {
        if (live() == static_cast<T*>(this)) live() = previous_;
    }

private:
    static T*& live() {
        static T* object = nullptr;
        return object;
    }
    static std::unique_ptr<T>& owned() {
        static std::unique_ptr<T> object;
        return object;
    }

    T* previous_ = nullptr;
};

}  // namespace Mahjong
