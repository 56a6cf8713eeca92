#pragma once
// logic_initApp: start-up. It lives across scene changes: on creation it reads the settings,
// asks the one-time performance question, makes the fonts, chooses the rendering mode, starts
// the music and reports the start; at every scene start it sends a screen view.
#include "core/GameObject.h"

namespace tess {

class logic_initApp : public GameObject {
 public:
  int question = -1;  ///< id of the pending performance question, or -1

  void onCreate() override;
  void onSceneStart() override;
  void onDialog(const DialogAnswer& a) override;
  void dump(nlohmann::json& out) const override;
};

/// The performance question's text.
inline constexpr const char* kPerformanceQuestion =
    "Do you have a high performance smartphone? (YES = more water; NO = less water)";

}  // namespace tess
