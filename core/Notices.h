#pragma once
// Notices: how a base class tells the features above it that something happened, without
// knowing them. A base raises a notice (a small struct); each feature registers its handlers at
// start-up, in the composition root, so the handlers run in one fixed order, synchronously, at
// the place the notice is raised. A handler may fill in fields of the notice to answer it.
//
// The notice types the bases raise are listed below; a feature adds a handler with
// `notices.on<ElementRemoved>(...)`.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Handle.h"

namespace tess {

class World;
class Renderer;
class SceneWriter;
class SceneReader;
class SceneIndex;

// --- the notices ------------------------------------------------------------------------------

/// An element is destroyed for good (its records elsewhere must go).
struct ElementRemoved {
  Handle element;
};

/// An element was put down while the simulation is stopped (previews that follow it redraw).
struct ElementPlaced {
  Handle element;
};

/// An element takes focus and wants the panel of class `panel` (empty: the column stays).
struct ElementFocused {
  Handle element;
  std::string panel;
};

/// The state that a command button shows changed: its button shows `value` (its frame, or for
/// undo and redo whether it is active). StartStop comes from a stop that no button made (a load).
struct CommandStateChanged {
  enum class Command { Undo, Redo, Delete, Cut, HideView, StartStop } command;
  int value = 0;
};

/// The panel column's width may have changed: cameras re-lay the view.
struct ViewLayoutChanged {};

/// A short message for the user.
struct ToastRequested {
  std::string text;
};

/// The simulation starts (bodies switch on in the next main phase).
struct SimulationStarted {};

/// The simulation stops: everything the run made goes before the start poses return.
struct SimulationStopped {};

/// The sandbox scene's controller has set the shared state; the features fill in their parts and
/// the panels open on `guiLayer`.
struct SandboxOpened {
  int32_t guiLayer = 0;
};

/// The frame is to be put on the screen (the final composite, in logical display pixels): the
/// screen effects draw it and set `drawn`; when nobody does, the frame goes up as it is.
struct FrameComposite {
  Renderer* renderer = nullptr;
  bool drawn = false;
};

/// Asks which element class a tap in the world places now (the current panel's answer).
struct PlacementQuery {
  std::string elementClass;  ///< empty: nothing is placed
  bool answered = false;
};

/// A scene is being saved: each feature writes its own section of the file (the elements are
/// written already; `index` gives each saved element its place in the file's element list).
struct SceneSaving {
  SceneWriter& root;
  const SceneIndex& index;
};

/// The scene is emptied before a load: the elements are gone; each feature drops what it holds
/// of the old scene (line terrain, joints, liquid) and returns to its values at scene start.
struct SceneClearing {};

/// A scene is being loaded: the elements are made already (`index` maps the file's element
/// places to them; a left-out element maps to none); each feature reads its own section, checks
/// it and reports what it leaves out through the reader.
struct SceneLoading {
  SceneReader& root;
  const SceneIndex& index;
};

/// The sandbox scene is about to end (another scene, a restart, the end of the application):
/// the last moment the whole scene still exists.
struct SceneEnding {};

/// The system is sending the application to the background (the home key of a phone) or ending
/// it, between two frames: whatever must not be lost is written now, since the process may be
/// killed without another frame.
struct AppSuspending {};

// --- the hub --------------------------------------------------------------------------------

class Notices {
 public:
  template <class N>
  using Handler = std::function<void(World&, N&)>;

  /// Adds a handler for notices of type N; handlers run in the order they were added.
  template <class N>
  void on(Handler<N> handler) {
    list<N>().handlers.push_back(std::move(handler));
  }

  /// Hands the notice to every handler of its type; nothing when there is none.
  template <class N>
  void raise(World& world, N& notice) const {
    const size_t i = typeIndex<N>();
    if (i >= lists_.size() || !lists_[i]) return;
    for (const auto& h : static_cast<const List<N>&>(*lists_[i]).handlers) h(world, notice);
  }

  /// Number of handlers of type N (tests use it to see that a feature registered).
  template <class N>
  size_t count() const {
    const size_t i = typeIndex<N>();
    return i < lists_.size() && lists_[i] ? static_cast<const List<N>&>(*lists_[i]).handlers.size() : 0;
  }

 private:
  struct ListBase {
    virtual ~ListBase() = default;
  };
  template <class N>
  struct List : ListBase {
    std::vector<Handler<N>> handlers;
  };

  static size_t nextIndex() {
    static size_t counter = 0;
    return counter++;
  }
  template <class N>
  static size_t typeIndex() {
    static const size_t index = nextIndex();
    return index;
  }
  template <class N>
  List<N>& list() {
    const size_t i = typeIndex<N>();
    if (lists_.size() <= i) lists_.resize(i + 1);
    if (!lists_[i]) lists_[i] = std::make_unique<List<N>>();
    return static_cast<List<N>&>(*lists_[i]);
  }

  std::vector<std::unique_ptr<ListBase>> lists_;
};

}  // namespace tess
