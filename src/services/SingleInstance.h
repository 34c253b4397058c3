#pragma once
// The base of the game's single-instance services (the back-key stack, sound, adverts, the
// scene changer...). The one live object of a class is reached through its static
// Instance. Usually the composition root creates it; where none was created, the first use
// of Instance creates one. Tests replace it by creating their own, or drop it with
// ResetInstance.

#include <algorithm>
#include <memory>
#include <vector>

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
    // The base pointer is kept (not T*): while this constructor runs, the object is not a T yet.
    SingleInstance() { objects().push_back(this); }
    ~SingleInstance() {
        auto& all = objects();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }

private:
    // Every object of the class alive now, the newest last: when the newest goes, the one
    // before it is reached again, whatever order they are destroyed in.
    static std::vector<SingleInstance*>& objects() {
        static std::vector<SingleInstance*> all;
        return all;
    }
    static T* live() { return objects().empty() ? nullptr : static_cast<T*>(objects().back()); }
    static std::unique_ptr<T>& owned() {
        static std::unique_ptr<T> object;
        return object;
    }
};

}  // namespace Mahjong
