/*
 * Matches the answer being delivered to one dialog id; without an answer the result is 0.
 */
#include "core/GameObject.h"

namespace tess {

int question_async_dialog(const Engine& engine, int id) {
  const DialogAnswer* a = engine.currentAnswer();
  return (a && a->id == id && a->status == 1) ? 1 : 0;
}

}  // namespace tess
