#include "shell/LinkButtons.h"

#include <nlohmann/json.hpp>

// The web addresses are settings of the build; a build without them leaves the buttons inert.
#ifndef TESSALY_URL_STORE
#define TESSALY_URL_STORE "https://www.example.com/tessaly/store"
#endif
#ifndef TESSALY_URL_IMPRINT
#define TESSALY_URL_IMPRINT "https://www.example.com/tessaly/imprint"
#endif
#ifndef TESSALY_URL_COMMUNITY
#define TESSALY_URL_COMMUNITY "https://www.example.com/tessaly/community"
#endif

namespace tess {

namespace {
/// Opens an address in the system browser; an empty one, or one the system refuses, does nothing.
void openPage(Engine& e, const std::string& url) {
  if (!url.empty()) e.services().openUrl(url);
}
}  // namespace

const std::string& storeUrl() {
  static const std::string url = TESSALY_URL_STORE;
  return url;
}
const std::string& imprintUrl() {
  static const std::string url = TESSALY_URL_IMPRINT;
  return url;
}
const std::string& communityUrl() {
  static const std::string url = TESSALY_URL_COMMUNITY;
  return url;
}

void gui_general_bRateApp::onCreate() {
  sprite = engine().images().find("spr_cmd_RateApp");
  gui_button::onCreate();
  question = -1;
}

void gui_general_bRateApp::onClick() {
  gui_button::onClick();
  if (question < 0) question = engine().dialogs().ask(kRatePromptText, "Okay!", "Not Today!");
}

void gui_general_bRateApp::onDialog(const DialogAnswer& a) {
  gui_button::onDialog(a);
  if (question < 0 || a.id != question) return;
  if (question_async_dialog(engine(), question)) openPage(engine(), storeUrl());
  question = -1;
}

void gui_general_bRateApp::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["question"] = question;
}

void gui_general_bImprint::onCreate() {
  sprite = engine().images().find("spr_cmd_Imprint");
  gui_button::onCreate();
}

void gui_general_bImprint::onClick() {
  gui_button::onClick();
  openPage(engine(), imprintUrl());
}

void gui_general_bFeedback::onCreate() {
  sprite = engine().images().find("spr_cmd_Feedback");
  gui_button::onCreate();
}

void gui_general_bFeedback::onClick() {
  gui_button::onClick();
  openPage(engine(), communityUrl());
}

}  // namespace tess
