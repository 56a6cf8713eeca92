/*
 * Leads from a button to a web page through one table of addresses indexed by Link. Imprint and
 * feedback open their page on the tap, while rating asks first and opens the store page from
 * onDialog if the user agrees. An address is looked up at each opening, so one replaced by
 * setLinkUrl counts from the next tap on.
 */
#include "shell/LinkButtons.h"

#include <nlohmann/json.hpp>

#include "ui/Messages.h"

// The web addresses are settings of the build; without them the buttons open nothing.
#ifndef TESSALY_URL_STORE
#define TESSALY_URL_STORE ""
#endif
#ifndef TESSALY_URL_IMPRINT
#define TESSALY_URL_IMPRINT ""
#endif
#ifndef TESSALY_URL_COMMUNITY
#define TESSALY_URL_COMMUNITY ""
#endif

namespace tess {

namespace {
std::string& slot(Link link) {
  // The order must match the enum Link, whose value is the index: Link::Community is 2 and picks
  // the third entry. The array is built on the first call and lives until the program ends, so the
  // references handed out stay valid.
  static std::string urls[] = {TESSALY_URL_STORE, TESSALY_URL_IMPRINT, TESSALY_URL_COMMUNITY};
  return urls[int(link)];
}

/// Opens a link's page in the system browser; without an address the user is told so.
void openPage(Engine& e, Link link) {
  const std::string& url = linkUrl(link);
  if (url.empty()) toast(e, kPageNotAvailable);
  else e.services().openUrl(url);
}
}  // namespace

const std::string& linkUrl(Link link) { return slot(link); }
void setLinkUrl(Link link, std::string url) { slot(link) = std::move(url); }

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
  // Answers to other questions pass by: with question 5 pending, an answer with id 7 leaves it
  // pending.
  if (question < 0 || a.id != question) return;
  if (question_async_dialog(engine(), question)) openPage(engine(), Link::Store);
  // Cleared after a yes and a no alike, so that a later tap can ask again.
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
  openPage(engine(), Link::Imprint);
}

void gui_general_bFeedback::onCreate() {
  sprite = engine().images().find("spr_cmd_Feedback");
  gui_button::onCreate();
}

void gui_general_bFeedback::onClick() {
  gui_button::onClick();
  openPage(engine(), Link::Community);
}

}  // namespace tess
