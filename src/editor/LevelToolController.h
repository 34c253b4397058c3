#pragma once
// The level editor "LevelTool": a designer builds a level layer by layer with the mouse
// (left click places the chosen kind of tile on the current layer, right click takes the
// tile there away), marks wrapped tiles and the tiles a tutorial points at, sets the time
// limit, the item tiles and the hard-level flag, checks the level against the rules a
// level must keep, saves and loads level files, and play-tests the level in "Gameplay".
//
// Beyond the basic controls: every edit can be undone and redone (at least 100 steps), the
// tile kinds, tools and layers have keyboard shortcuts, and a check panel runs the solver
// on 50 deals of the level in the background and warns before saving a level that too
// few deals can win.
//
// The level last sent to a play test survives the scene change (levelData) and is shown
// again when the editor starts.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardData.h"
#include "board/LevelData.h"
#include "editor/LevelCheck.h"
#include "editor/LevelDocument.h"
#include "editor/LevelFileUtils.h"
#include "engine/Components.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "services/BackManager.h"

namespace Mahjong::LevelEditor {

class BoardView;
class UIController;
class SimpleDialogue;
class LevelChooser;

enum class ToolMode : std::int32_t { None = 0, SetWrap = 1, SetDoubleWrap = 2, SetTutPointer = 3 };
const char* ToolModeName(ToolMode mode);

// Input and drawing of the level being edited: the edits themselves, their undo history and
// the figures of the level are the document's (LevelDocument); the controller turns clicks,
// keys and fields into its edits and keeps the board view and the fields showing it.
class LevelToolController : public engine::Behaviour, public IBackHandler, private LevelDocument::Listener {
    // Declared first: the board and the marks below are the document's.
    LevelDocument doc_;

public:
    static constexpr int MAX_LAYERS = LevelDocument::MAX_LAYERS;
    static constexpr std::size_t UNDO_STEPS = LevelDocument::UNDO_STEPS;
    static constexpr const char* ERROR_TITLE = "Error!!!";

    // The level last sent to a play test; shown again when the editor starts.
    static inline std::optional<Gameplay::Data::LevelData> levelData;
    // The file that level came from or was saved to, and whether it held changes not yet
    // saved there: a play test hands both back to the editor with the level.
    static inline std::filesystem::path levelDataPath;
    static inline bool levelDataUnsaved = false;

    // The level being edited, with no screen.
    LevelDocument& Document() { return doc_; }
    Gameplay::Data::BoardData& boardData = doc_.Board();
    BoardView* boardView = nullptr;
    UIController* UiController = nullptr;
    SimpleDialogue* messageBox = nullptr;
    LevelChooser* levelChooser = nullptr;
    engine::Camera* mainCamera = nullptr;

    int currentLayerIndex = -1;
    int totalLayer = 0;
    Gameplay::Data::TileType currentTileType = Gameplay::Data::TileType::normal;
    ToolMode currentToolMode = ToolMode::None;
    // A copy of the tiles of a copied layer, or none.
    std::optional<std::vector<Gameplay::Data::TileData>> copiedTiles;
    std::vector<int>& listTileIdsHasTutPointer = doc_.TutorialTiles();
    std::string levelName;

    // The scene's controls (set by the scene builder).
    engine::ui::InputField* TimeConditionInSeconds = nullptr;
    engine::ui::InputField* TimeTileAmount = nullptr;
    engine::ui::InputField* BombTileAmount = nullptr;
    engine::ui::InputField* HintTileAmount = nullptr;
    engine::ui::InputField* ComboTileAmount = nullptr;
    engine::ui::InputField* TileValue = nullptr;
    engine::ui::Toggle* SetWrap = nullptr;
    engine::ui::Toggle* SetDoubleWrap = nullptr;
    engine::ui::Toggle* SetTutPointer = nullptr;
    engine::ui::Toggle* IsHardLevelToggle = nullptr;
    engine::ui::Text* CopyLayerStatusText = nullptr;
    engine::ui::Text* CopyLayerButtonText = nullptr;
    engine::ui::Text* currentTileCountText = nullptr;
    engine::ui::Text* checkText = nullptr;
    engine::ui::Text* statusText = nullptr;
    // The column, row and layer under the pointer.
    engine::ui::Text* positionText = nullptr;
    // Why Save would be refused now (an odd number of normal or golden tiles), or empty.
    engine::ui::Text* saveWarningText = nullptr;
    // The cell under the pointer on the current layer, the size of the chosen kind.
    engine::Node* cursor = nullptr;
    // The counts by kind and face, over the board (Q).
    engine::Node* countsPanel = nullptr;
    engine::ui::Text* countsText = nullptr;
    // The tile kind buttons' highlight frames, by kind - 1.
    std::vector<engine::Node*> kindMarks;

    // Start of the scene: ten layers, the level of the last play test, layer 0.
    void Start() override;
    // Shortcuts, the cursor and the check in the background.
    void Update(float dt) override;
    void OnDestroy() override;
    // The back key closes the message box or the level files list (and does nothing else in the editor).
    void OnBackBtn() override;

    // Controls.
    void SetCurrentTileType(Gameplay::Data::TileType newType);
    void OnAddLayerButtonClick();
    void OnToolToggleValueChange();
    void OnDeleteModeToggle(bool isOn);
    void OnBoardClicked(const engine::PointerEvent& eventData);
    void OnCopyLayerButtonClick();
    void OnTimeConditionEndEdit(const std::string& value);
    void OnItemTilesEndEdit();
    void OnHardLevelToggle(bool isOn);
    void OnNewLevelClick();
    void OnSaveClick();
    void OnLoadLevelClick();
    // The list of the designer's levels and the shipped ones (Ctrl+L): a row opens its file.
    void OnLevelListClick();
    void OnPlayTestClick();
    void OnLayerSelect(int layerIndex);
    void OnCheckClick();
    void OnTileValueEndEdit();

    // Whether the level holds changes not saved to its file.
    bool HasUnsavedChanges() const { return doc_.Unsaved(); }
    // The file the level was loaded from or last saved to (empty: none).
    const std::filesystem::path& LevelPath() const { return levelPath_; }
    // Runs `then` at once when nothing unsaved would be lost, else after the designer
    // agrees to throw the changes away; `what` names the step ("A new level").
    void ConfirmDiscard(const std::string& what, std::function<void()> then);
    // The window's close: true when the editor may close now (else it asks first).
    bool OnQuitRequested();

    // Moves every tile of every layer one cell (dx, dy each -1, 0 or 1), or mirrors the
    // board left to right; refused (the status line says so) when a tile would leave the grid.
    bool ShiftBoard(int dx, int dy);
    bool MirrorBoard();
    // Marks the tiles a player could touch now (F), or takes the marks away.
    void ShowFreeTiles(bool show);
    bool FreeTilesShown() const { return showFree_; }
    // The tiles marked free, by ID.
    std::vector<int> FreeTileMarks() const;
    // The counts of tiles by kind and face (Q), always up to date while shown.
    void ShowCounts(bool show);
    bool CountsShown() const { return countsShown_; }
    static std::string CountsText(const LevelDocument& doc);

    // The cursor cell: under the pointer, or where Alt+arrows took it since the pointer
    // last moved; Return places there, Delete takes the tile there away.
    std::optional<std::pair<int, int>> CursorCell() const { return cursorCell_; }
    // The tiles selected (X over a tile), by ID: Shift+arrows move them as a block, V gives
    // them the chosen kind and tile value. A left press on a selected tile drags them all;
    // the release drops them, as one step.
    const std::vector<int>& Selection() const { return selection_; }
    void ToggleSelectionAt(int x, int y);
    // Moves the selected tiles dx columns and dy rows (one step), or says why not.
    bool MoveSelection(int dx, int dy);
    bool ChangeSelectedTiles();

    // The board's zoom (+ and -, Ctrl and the wheel, Ctrl+0 back to the whole board), a step
    // at a time; the cell under the cursor stays where it is on screen.
    static constexpr float ZOOMS[] = {1, 1.25f, 1.5f, 2, 2.5f, 3, 4};
    void Zoom(int steps);
    void ResetZoom() { Zoom(-zoomIndex_); }
    float ZoomFactor() const { return ZOOMS[zoomIndex_]; }

    // Tab and Shift+Tab: ends the edit of the focused field and edits the next (previous) one.
    void FocusNextField(bool backwards);

    // Edits at a cell of the current layer (what the board's clicks do).
    void PlaceTileAt(int x, int y);
    void DeleteTileAt(int x, int y);
    void ToggleWrapAt(int x, int y, bool doubleWrap);
    void ToggleTutPointerAt(int x, int y);

    // The level as it would be saved or tested, or none (the dialogue shows why).
    std::optional<Gameplay::Data::LevelData> generateLevelData();
    // Shows a level (nothing for none); the selected layer stays.
    void DisplayData(const Gameplay::Data::LevelData* data);
    void showCurrentTile();

    // Undo and redo of every edit.
    bool Undo();
    bool Redo();
    std::size_t UndoSteps() const { return doc_.UndoSteps(); }
    std::size_t RedoSteps() const { return doc_.RedoSteps(); }
    // The level as the document and the fields hold it now.
    EditorState Capture() const;
    // Counts the edits, so a check knows whether it still speaks of the level on screen.
    std::uint64_t EditSerial() const { return doc_.EditSerial(); }

    // The check panel.
    LevelCheck& Check() { return check_; }
    const std::optional<CheckReport>& LastCheck() const { return lastCheck_; }
    bool CheckIsCurrent() const { return lastCheck_ && lastCheckSerial_ == doc_.EditSerial(); }
    // Waits for a running check (tests, screenshots).
    void FinishCheck();

    // The help line of the shortcuts.
    static const char* HelpText();
    // A key press as the shortcuts take it (the frame's presses go through here).
    void HandleKey(const engine::KeyPress& key);

private:
    // One step of the document's history; the fields' texts are part of it.
    template <typename F>
    void Edit(F&& change);
    // The fields' texts and flags into the document, and back.
    void PullFields();
    // The fields' texts and switches as they stand, into the level's settings or an undo step.
    template <class Settings>
    void ReadFields(Settings& s) const;
    void PushFields();
    // The document's news, shown.
    void TileAdded(const Gameplay::Data::TileData& tile) override;
    void TileRemoved(int id) override;
    void TileChanged(const Gameplay::Data::TileData& tile) override;
    void Reloaded() override;
    void HistoryChanged() override;
    void AddLayerStep();
    void RefreshKindMarks();
    void RefreshCursor();
    void RefreshStatus();
    void ShowError(const std::string& message);
    void NewLevel();
    void ShowLoaded(const Gameplay::Data::LevelData& level, const std::filesystem::path& path, bool damaged);
    // A file read for loading: shown, or its problems told first.
    void OpenLoadResult(LevelFileUtils::LoadResult result);
    // Forgets the check of the level that was on screen.
    void ResetCheck();
    // A field's text as an integer within min..max (not an integer: fallback), written back.
    int NormalizeField(engine::ui::InputField* field, int min, int max, int fallback);
    // A move of the document's, with its refusal on the status line.
    bool ShowMove(const LevelDocument::MoveResult& result);
    void SaveLevel(Gameplay::Data::LevelData level);
    void StartCheckFor(const Gameplay::Data::LevelData& level);
    void CheckFinished();
    bool AnyFieldFocused() const;
    int FieldInt(const engine::ui::InputField* field) const;

    LevelCheck check_;
    std::uint64_t checkSerial_ = 0;
    std::optional<CheckReport> lastCheck_;
    std::uint64_t lastCheckSerial_ = ~0ull;
    // A save waiting for the check of its level.
    std::optional<Gameplay::Data::LevelData> pendingSave_;
    std::filesystem::path levelPath_;
    bool showFree_ = false;
    engine::Node* freeMarks_ = nullptr;
    std::vector<int> freeIds_;
    void RefreshFreeMarks();
    void RefreshSelectionMarks();
    void RefreshCounts();
    // Whether a field was being edited last frame: the Return or Backspace that ended or
    // edited it is no key of the board's.
    bool fieldWasFocused_ = false;
    bool countsShown_ = false;
    int zoomIndex_ = 0;
    float baseCameraSize_ = 0;
    engine::Vec3 baseCameraPosition_{};
    std::optional<std::pair<int, int>> cursorCell_;
    // Where Alt+arrows took the cursor, until the pointer moves.
    std::optional<std::pair<int, int>> keyCursor_;
    engine::Vec2 lastPointer_{-1, -1};
    std::vector<int> selection_;
    // A press on a selected tile drags the selection: the cell it started on, until the release.
    std::optional<std::pair<int, int>> dragFrom_;
    void FinishDrag();
    engine::Node* selectionMarks_ = nullptr;
};

// The editor of the scene being shown, or null.
LevelToolController* FindLevelToolController();

}  // namespace Mahjong::LevelEditor
