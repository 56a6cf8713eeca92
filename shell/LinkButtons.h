#pragma once
// The command buttons that lead out of the game: rating, imprint and feedback. The three web
// addresses are settings of the build (TESSALY_URL_STORE, TESSALY_URL_IMPRINT,
// TESSALY_URL_COMMUNITY); an empty address, or one the system cannot open, does nothing more.
#include <string>

#include "ui/Button.h"

namespace tess {

/// The rating prompt's question.
inline constexpr const char* kRatePromptText = "Thanks for playing the game! Why not leave a comment?";

/// The build's web addresses (empty when the build sets none).
const std::string& storeUrl();
const std::string& imprintUrl();
const std::string& communityUrl();

/// Asks the user to rate the game; accepting opens the app's store page.
class gui_general_bRateApp : public gui_button {
 public:
  int question = -1;  ///< id of the pending rating prompt, or -1

  void onCreate() override;
  void onClick() override;
  void onDialog(const DialogAnswer& a) override;
  void dump(nlohmann::json& out) const override;
};

/// Opens the imprint page.
class gui_general_bImprint : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// Opens the community page.
class gui_general_bFeedback : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

}  // namespace tess
