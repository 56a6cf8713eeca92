#pragma once
// gui_layer: the base of every panel of the panel column. Exactly one panel exists at a time; it
// owns the widgets it shows, names its title, its back target and what a tap in the world places,
// and is replaced (never stacked) when the user moves through the menu tree. A concrete panel runs
// this base creation first (which also reads its row of the panel registry: title, back target,
// placed class, help image) and then creates its widgets with addWidget.
#include <string>
#include <vector>

#include "core/GameObject.h"

namespace tess {

class gui_layer : public GameObject {
 public:
  float camW = 0;                    ///< half the panel column's width; widgets sit relative to it
  std::vector<Handle> gui_instances; ///< the panel's widgets, owned (an empty handle is skipped)
  std::string layer_text;            ///< title, drawn in the column and toasted once
  std::string layer_before;          ///< back target: a panel class, "return" (main menu) or empty
  std::string nextLayer;             ///< the panel changePanel switches to (empty: none)
  int changeLayer = 0;               ///< set when the panel goes in order to be replaced
  int showToast = 1;                 ///< toast the title one frame after creation
  std::string spawnObject_Id;        ///< element class a tap in the world places (empty: none)
  int qst = -1;                      ///< id of the pending "Back to Main Menu?" question, or -1
  ImageId userhelp_spr = kNone;      ///< help image (kNone: no help)
  TargetId userhelp_surf = kNone;    ///< the help image, rendered
  int userhelp_isActive = 1;         ///< the help image is still shown
  std::string userhelp_caption;      ///< one-line caption of the help card (used while the art lacks the image)

  void onCreate() override;
  void onDestroy() override;
  void onTimer(int index) override;
  void onEnd() override;
  void onDraw(int camera) override;
  /// Where the title stands in the column (world units; empty when none is drawn).
  Rect titleRect();
  void onOverlay() override;
  void onDialog(const DialogAnswer& a) override;
  void dump(nlohmann::json& out) const override;

  /// Recomputes which widgets of the panel are active (element panels override it).
  virtual void refreshPanel() {}
  /// Replaces this panel by a new panel of class nextLayer; nothing when nextLayer is empty.
  void changePanel();
  /// The back command: the back target, or the question to leave the sandbox at the root.
  virtual void goBack();
  /// Renders the help image into userhelp_surf.
  void renderHelp();
  /// Spaces the widgets' rows in the column, keeping their order: a row that would touch the
  /// one above (a slider's label, say, under the knob of the slider above) moves down, and when
  /// the rows then reach past the title they are spread evenly between the top bar and the
  /// title instead. Runs once, in the panel's first end phase, before anything is drawn.
  void fitColumn();
  /// True when the panel has a help image (or a help card) to show.
  bool hasHelp() const { return userhelp_spr != kNone || !userhelp_caption.empty(); }
  /// True while the help card is drawn: still active, rendered, and no pick grid of the panel is
  /// open (the card steps aside for the grid it would cover).
  bool helpShown() const;
  /// Where the help card is drawn, in display pixels: its own size, centred horizontally at
  /// 0.4 of the display width (0.5 with the column narrowed), and low enough that the camera hint
  /// at the top of the world view never runs over it. Empty before the card is rendered.
  Rect helpRect() const;

  /// Creates a widget of class T at (x, y) on the panel's layer and adds it to gui_instances.
  template <class T>
  T* addWidget(float wx, float wy) {
    T* w = world().create<T>(wx, wy, layer);
    gui_instances.push_back(w->handle());
    return w;
  }
  /// The same for a class given by id (nullptr for an unknown class).
  Entity* addWidget(ClassId cls, float wx, float wy);
  /// The first live widget of class T (or a descendant) among gui_instances, or nullptr.
  template <class T>
  T* findWidget() const {
    for (Handle h : gui_instances)
      if (T* w = world().get<T>(h)) return w;
    return nullptr;
  }
  /// The widget at index i of gui_instances as T, or nullptr.
  template <class T>
  T* widgetAt(size_t i) const {
    return i < gui_instances.size() ? world().get<T>(gui_instances[i]) : nullptr;
  }

  /// x of the column's centre line and of its right and left quarter lines (world units).
  float centreX() const;
  float rightX() const;
  float leftX() const;

 private:
  bool columnFitted_ = false;
};

/// The current panel (the one live gui_layer), or nullptr.
gui_layer* currentPanel(World& world);
/// Whether a widget of the panel column is drawn and takes the pointer. Always while the column
/// is shown. The narrowed column is a strip too narrow to use a panel's widgets, so it shows only
/// what fits in it whole: none of the current panel's widgets (nor their knobs), and of the rest
/// (the commands) those whose box lies inside camera 1's view.
bool column_showsWidget(const Entity& widget);
/// Makes the current panel run refreshPanel.
void refreshCurrentPanel(World& world);
/// Makes the current panel go back (once, even though going back creates a new panel).
void panelsGoBack(World& world);
/// Sets nextLayer of the current panel to `cls` and runs changePanel (home button, focus).
void panelsChangeTo(World& world, const std::string& cls);

/// World y of the panel title in the column.
inline constexpr float kPanelTitleY = 870;
/// x in the column (from its left edge) where its bottom-right corner begins: the corner holds a
/// command (redo), which the title keeps clear of by kTitleMargin.
inline constexpr float kColumnCornerX = 314, kTitleMargin = 6;
/// World y below which the panel's widgets start (the top bar's second row ends above it).
inline constexpr float kColumnTop = 150;
/// Display y of the help card's centre: its top clears the camera hint (hand and caption reach
/// down to about y 340), its bottom the toasts (from about y 825).
inline constexpr float kHelpCentreY = 555;

}  // namespace tess
