#pragma once
// The command buttons that change stored settings: sound, graphics and the wave shader.
#include "ui/Button.h"

namespace tess {

/// Mutes and unmutes (the music keeps running; only the master volume changes).
class gui_general_bSound : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// Switches the composited rendering mode for the next start; the application ends once the
/// "requires a restart!" message is acknowledged.
class gui_general_bGraphics : public gui_button {
 public:
  int msg = -1;  ///< id of the pending restart message, or -1

  void onCreate() override;
  void onClick() override;
  void onDialog(const DialogAnswer& a) override;
  void dump(nlohmann::json& out) const override;
};

/// Switches the wave distortion of the final composite.
class gui_general_bWaveshader : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

}  // namespace tess
