#pragma once
// The app's own start scene until the game's scenes arrive: the title spelled on tiles
// that drop in, a subtitle and a hint. Touching a tile makes it hop; the back key quits.

namespace Mahjong::App {

void BuildStartScene();

}  // namespace Mahjong::App
