#pragma once
// A look over what the screen shows now, through the scene graph: every canvas in the
// order it is drawn, every widget's rectangle on screen (clipped by the masks above it),
// what the engine's own hit test finds under a finger, and the texts as they were last
// laid out. It names each widget it finds at fault by its path ("LevelSelect/TopBar/Gold"):
//   - a text that does not fit its box, or reads upside down;
//   - two texts, or two groups of rewards, that run into each other;
//   - a tutorial message bubble shown with no text;
//   - a message bubble over a text it should leave in sight (a popup's title or ribbon);
//   - two touchable widgets that overlap;
//   - a touchable widget under a bar drawn over it, on a popup's ribbon, or across the
//     bottom border of its popup;
//   - a touchable widget or a text that leaves the screen;
//   - a pointing hand off the screen, or over the text of a widget beside the one it
//     points at.
// A widget covered by a popup's backdrop or by a tutorial's dimming is out of reach, and
// is not a touchable widget while it is.

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace layoutcheck {

struct Fault {
    std::string widget;  // the node's path from its root
    std::string what;
};

struct Options {
    // The bars that stay over a screen's scrolling content (by node name).
    std::vector<std::string> bars = {"TopBar", "BottomBar"};
    // Scrolling content (by the name of the scroll view's node) that passes under the bars
    // and the screen's fixed buttons as it scrolls: those shield it and take its touches, and
    // the home map's own test shows each of its buttons can be scrolled clear of them. Its
    // widgets must still stay apart from each other.
    std::vector<std::string> scrolls = {"MapScroll"};
    // Texts that a message bubble must leave in sight (by the name of a node at or above them).
    std::vector<std::string> keepInSight = {"Title", "Ribbon", "LevelText", "TitleText"};
    // Groups of pictures and texts that stay apart from every other group of the name in
    // the same popup (a gift box's fanned rewards and the next box's).
    std::vector<std::string> apart = {"Rewards"};
    // Pictures that no touchable widget may lie on (a popup's ribbon), by node name.
    std::vector<std::string> clearOfTouch = {"TitleRibbon"};
    // A popup's panel (by node name) and its border, which touchable widgets stay inside.
    std::string panel = "PopupRect";
    float panelBorder = 30;
    // Room allowed for rounding, in design pixels.
    float tolerance = 3;
    // Widgets left out (their subtrees too), e.g. another helper's area.
    std::function<bool(const engine::Node*)> skip;
};

// The node's path from its root, for messages.
std::string PathOf(const engine::Node* node);

// The faults of what is on screen now.
std::vector<Fault> Check(const Options& options = {});

// One line per fault, for a test's failure message.
std::string Describe(const std::vector<Fault>& faults);

// The touchable widgets a finger reaches now (their paths), for tests that want them.
std::vector<const engine::Node*> ReachableTouchables(const Options& options = {});

}  // namespace layoutcheck
