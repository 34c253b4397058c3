#pragma once
// The one way the game's single-instance services are built: the engine and its parts, the
// platform services, the player's state, the back-key stack, sound, adverts, the scene
// changer... Each derives from SingleInstance<T, WhenMissing> and is reached through the
// static T::Instance(). The live object is the newest one alive: an owner (the engine, the
// start path, a test) makes it and it registers itself; when it goes, the one made before
// it is reached again. What happens when there is none is the class's one choice:
//
//   Fail            its owner installs it (the engine its parts, the start path sound and
//                   adverts): a use before that is a fault, which stops the game with a
//                   line naming the class.
//   MakeOnFirstUse  the game's own keepers that need nothing installed (the player's state,
//                   the data files, the event bus, the back-key stack...): the first use
//                   makes it with T::MakeInstance().
//   StandIn         a platform service that may rightly be absent (no sound device, no
//                   advert provider): the first use makes T::MakeStandIn().
//
// An object made on first use (or a stand-in) belongs to the mechanism: ResetInstance drops
// it, and SingleInstances::ResetAll drops every one of them, newest first (the one reset
// that tests use between cases). A factory that gives the object to someone else (a
// behaviour on a node that survives scene changes) returns null; the node's owner ends it.
// A class may also say an object made on first use is out of date (a bool StillCurrent()
// const): the next use makes it again.

#include <algorithm>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Mahjong {

enum class WhenMissing { Fail, MakeOnFirstUse, StandIn };

namespace SingleInstances {
// Drops every object made on first use and every stand-in, of every class, the newest first.
void ResetAll();
// The classes that have a live object now (installed or made), by name.
std::vector<std::string> Live();
}  // namespace SingleInstances

namespace detail {
struct SingleInstanceClass {
    std::string name;
    bool (*live)() = nullptr;
    void (*reset)() = nullptr;
};
// Once per class, on its first object or first use.
void RegisterSingleInstanceClass(SingleInstanceClass entry);
// An object was made on first use for the class whose reset this is (the newest last).
void NoteMadeOnFirstUse(void (*reset)());
std::string TypeName(const std::type_info& type);
// A use with nothing installed: logs the class and stops.
[[noreturn]] void SingleInstanceMissing(std::string_view name);
}  // namespace detail

template <typename T, WhenMissing Missing = WhenMissing::Fail>
class SingleInstance {
public:
    static T& Instance() {
        Known();
        if (T* t = live()) {
            if (!OutOfDate(*t)) return *t;
            ResetInstance();
            if (T* older = live()) return *older;
        }
        if constexpr (Missing == WhenMissing::Fail) {
            detail::SingleInstanceMissing(detail::TypeName(typeid(T)));
        } else {
            if constexpr (Missing == WhenMissing::MakeOnFirstUse) {
                made() = T::MakeInstance();
            } else {
                made() = T::MakeStandIn();
            }
            detail::NoteMadeOnFirstUse(&ResetInstance);
            T* t = live();
            if (t == nullptr) detail::SingleInstanceMissing(detail::TypeName(typeid(T)));
            return *t;
        }
    }
    static T* TryInstance() { return live(); }
    static bool HasInstance() { return live() != nullptr; }
    // Drops the object made on first use (or the stand-in); an installed one stays with its owner.
    static void ResetInstance() { made().reset(); }

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

protected:
    // A newer object takes over from the one before (which stays usable but is no longer
    // reached through Instance); this is how an owner installs one.
    // The base pointer is kept (not T*): while this constructor runs, the object is not a T yet.
    SingleInstance() {
        Known();
        objects().push_back(this);
    }
    ~SingleInstance() { Withdraw(); }
    // No longer reached through Instance from now on (an owner whose own destruction still
    // has work to do while the rest of the game must not reach it).
    void Withdraw() {
        auto& all = objects();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }

private:
    static bool OutOfDate(const T& t) {
        if constexpr (requires { { t.StillCurrent() } -> std::convertible_to<bool>; }) {
            return made().get() == &t && !t.StillCurrent();
        } else {
            return false;
        }
    }
    static void Known() {
        static const bool known = [] {
            detail::RegisterSingleInstanceClass({detail::TypeName(typeid(T)), &HasInstance, &ResetInstance});
            return true;
        }();
        (void)known;
    }
    // Every object of the class alive now, the newest last: when the newest goes, the one
    // before it is reached again, whatever order they are destroyed in.
    static std::vector<SingleInstance*>& objects() {
        static std::vector<SingleInstance*> all;
        return all;
    }
    static T* live() { return objects().empty() ? nullptr : static_cast<T*>(objects().back()); }
    static std::unique_ptr<T>& made() {
        objects();  // made after the list, so destroyed before it at exit
        static std::unique_ptr<T> object;
        return object;
    }
};

}  // namespace Mahjong
