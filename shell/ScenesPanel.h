#pragma once
// gui_layer_scenes: the scenes panel, reached by "Scenes" at the end of the root panel's menu.
// "Save" asks for a name through the text prompt (an existing name asks before it is replaced);
// the saved scenes show as a grid of thumbnails with their names, six a page, "Last session"
// first when the autosave was declined; a tap selects one, "Load" loads it (asking "Replace the
// current scene?" when the scene holds elements) and "Delete" deletes it after asking. A tap in
// the world places nothing while the panel is open.
#include <string>
#include <vector>

#include "shell/SceneStore.h"
#include "ui/Button.h"
#include "ui/Panel.h"

namespace tess {

/// Cells of one page of the grid: two columns, three rows.
inline constexpr int kSceneCellColumns = 2, kSceneCellRows = 3;
inline constexpr int kSceneCellsPerPage = kSceneCellColumns * kSceneCellRows;

/// The scenes panel.
class gui_layer_scenes : public gui_layer {
 public:
  std::vector<StoredScene> scenes;  ///< the folder's scenes, as listed when the panel opened or last changed
  int page = 0;                     ///< the page of the grid shown
  int selected = -1;                ///< index in `scenes` of the selected scene, or -1
  int saveQuestion = -1, loadQuestion = -1, deleteQuestion = -1;  ///< pending questions, or -1
  std::string pendingName;          ///< the name that waits for "Replace scene ...?"
  std::vector<Handle> cells;        ///< the grid's cells, in page order

  void onCreate() override;
  void onDraw(int camera) override;
  void onDialog(const DialogAnswer& a) override;
  void refreshPanel() override;
  void dump(nlohmann::json& out) const override;

  /// Lists the folder again, keeping the selection by name.
  void reloadList();
  /// Save: the name prompt (then the question when the name is taken).
  void askName();
  /// Saves under a cleaned name (behind the frame) and, once written, selects it.
  void saveAs(const std::string& name);
  /// The grid lists the scenes again with a file just saved selected.
  void showSaved(const std::string& file);
  /// Load: the question when the scene holds elements, then the load.
  void askLoad();
  /// Delete: the question, then the deletion.
  void askDelete();
  /// Selects the scene shown in a cell of the current page (nothing for an empty cell).
  void selectCell(int cell);
  /// Turns the page by `step` pages (within the pages there are).
  void turnPage(int step);
  int pageCount() const;
  /// The selected scene, or nullptr.
  const StoredScene* selection() const;
};

/// One cell of the grid: a card with the scene's thumbnail and name; a tap selects the scene.
class gui_sceneCell : public gui_button {
 public:
  int cell = 0;               ///< place on the page, 0 to kSceneCellsPerPage - 1
  int sceneIndex = -1;        ///< index in the panel's list shown here, or -1 (empty cell)
  std::string name;           ///< the scene's name as shown
  ImageId thumb = kNone;      ///< the thumbnail, kNone when the scene has none

  void onCreate() override;
  void onClick() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;
  /// Shows a scene (index in the list; -1 empties the cell), its thumbnail read from disk.
  void show(int index, const StoredScene* scene, bool isSelected);
};

/// "Save": the name prompt.
class gui_layer_scenes_bSave : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// "Load": loads the selected scene.
class gui_layer_scenes_bLoad : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// "Delete": deletes the selected scene.
class gui_layer_scenes_bDelete : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// The page buttons under the grid.
class gui_layer_scenes_bPrev : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};
class gui_layer_scenes_bNext : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// The scenes panel when it is the current one, or nullptr.
gui_layer_scenes* scenesPanel(World& world);

/// The prompt's and questions' texts.
inline constexpr const char* kSceneNamePrompt = "Name of the scene:";
inline constexpr const char* kDeleteQuestionStart = "Delete ";

}  // namespace tess
