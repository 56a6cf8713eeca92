#pragma once
// The command buttons that lead out of the game: rating, imprint and feedback. The three web
// addresses are settings of the build (the CMake cache variables TESSALY_URL_STORE,
// TESSALY_URL_IMPRINT, TESSALY_URL_COMMUNITY, empty by default). A button whose address is empty
// opens nothing and says so in a toast; one the system cannot open does nothing more.
#include <string>

#include "ui/Button.h"

namespace tess {

/// The rating prompt's question.
inline constexpr const char* kRatePromptText = "Thanks for playing the game! Why not leave a comment?";

/// The toast of a link button whose page this build has no address for.
inline constexpr const char* kPageNotAvailable = "This page is not available in this build";

enum class Link { Store, Imprint, Community };
/// The web address a link leads to (the build's, empty when it sets none).
const std::string& linkUrl(Link link);
/// Replaces an address for the rest of the run (tests, and builds that read them elsewhere).
void setLinkUrl(Link link, std::string url);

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
