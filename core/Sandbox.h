#pragma once
// The sandbox scene: the world on the left, seen through camera 0, and the panel column on the
// right, seen through camera 1.
namespace tess {

class Engine;

/// Scene size and the two cameras' starting views.
inline constexpr int kSandboxWidth = 2975;   ///< world plus panel column
inline constexpr int kSandboxHeight = 1350;
inline constexpr int kPanelViewW = 375;      ///< camera 1's view width

/// Creates the sandbox scene's contents.
void buildSandbox(Engine& engine);

}  // namespace tess
