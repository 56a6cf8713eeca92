#pragma once
// The sandbox scene: the world on the left, seen through camera 0, and the panel column on the
// right, seen through camera 1.
namespace tess {

class Engine;

/// Scene size and the two cameras' starting views. The world is x in [0, 2600): wide enough for
/// camera 0 zoomed out to 1.5 (1800 x 900) to pan, and tall enough to pan up by half a view.
inline constexpr int kSandboxWidth = 2975;   ///< world plus panel column
inline constexpr int kSandboxHeight = 1350;
inline constexpr int kPanelViewW = 375;      ///< camera 1's view width
inline constexpr int kWorldViewW = 1200;     ///< camera 0's view width (its port, one to one)
inline constexpr int kPanelPortW = 400;      ///< camera 1's port width, right of the world's

/// Creates the sandbox scene's contents.
void buildSandbox(Engine& engine);

}  // namespace tess
