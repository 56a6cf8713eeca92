// The item base: the body switched on at a start and off at a stop, and the state icons of the
// behaviours, shown only while focus lasts and stacked from the bottom without gaps.
#include "items/ItemFixture.h"

namespace tess::test {
namespace {

using Items = ItemTest;

std::string imageName(Runner& r, ImageId id) {
  const Image* img = r.engine().images().get(id);
  return img ? img->name : "";
}

TEST_F(Items, TheBodyIsOnExactlyWhileRunning) {
  map_item_box2D* item = placeItem(600, 800);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(physics().active(item->body));
  run("click gui_general_bStartStop");  // the start frame: triggers are set ...
  EXPECT_FALSE(physics().active(item->body));
  run("frames 1");  // ... and the next frame switches the body on
  EXPECT_TRUE(physics().active(item->body));
  run("frames 5\nclick gui_general_bStartStop");
  EXPECT_TRUE(physics().active(item->body));
  run("frames 1");
  EXPECT_FALSE(physics().active(item->body));
}

TEST_F(Items, StateIconsStackFromTheBottomInOrderWithoutGaps) {
  map_item_box2D* item = placeItem(600, 800);
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->GUI_HEIGHT, kDisplayH);
  EXPECT_FLOAT_EQ(item->STATE_ICON_SIZE, 200);
  run("frames 1");
  ASSERT_EQ(item->onFocus, 1);

  struct Case {
    int mover, rotator, destroyer;
    std::vector<std::pair<std::string, float>> icons;  // image and top edge, drawing order
  } cases[] = {
      {0, 0, 0, {}},
      {0, 1, 1, {{"spr_state_rotator", 700}, {"spr_state_destroyer", 500}}},
      {1, 0, 0, {{"spr_state_mover", 700}}},
      {1, 0, 1, {{"spr_state_mover", 700}, {"spr_state_destroyer", 500}}},
      {1, 1, 1, {{"spr_state_mover", 700}, {"spr_state_rotator", 500}, {"spr_state_destroyer", 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mover << c.rotator << c.destroyer);
    item->movinator_isActive = c.mover;
    item->rotator_isActive = c.rotator;
    item->destroyer_isActive = c.destroyer;
    std::array<map_item::StateIcon, 3> icons;
    const int n = item->stateIcons(icons);
    ASSERT_EQ(n, int(c.icons.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(imageName(*runner, icons[size_t(i)].image), c.icons[size_t(i)].first);
      EXPECT_FLOAT_EQ(icons[size_t(i)].x, 0);
      EXPECT_FLOAT_EQ(icons[size_t(i)].y, c.icons[size_t(i)].second);
      EXPECT_FLOAT_EQ(icons[size_t(i)].size, 200);
    }
  }
}

TEST_F(Items, StateIconsShowOnlyWhileFocusLastsNotWhenItBeginsOrEnds) {
  map_item_box2D* item = placeItem(600, 800);  // the frame after the tap: focus begins
  ASSERT_NE(item, nullptr);
  item->rotator_isActive = 1;
  std::array<map_item::StateIcon, 3> icons;
  EXPECT_EQ(item->onFocus_begin, 1);
  EXPECT_EQ(item->stateIcons(icons), 0);
  run("frames 1");
  EXPECT_EQ(item->stateIcons(icons), 1);

  run("tapw 200 1200");  // a tap in the empty world: focus ends in the release frame
  EXPECT_EQ(item->onFocus_end, 1);
  EXPECT_EQ(item->stateIcons(icons), 0);
  run("frames 1");
  EXPECT_EQ(item->priv_event_storeOnFocus, 0);
  EXPECT_EQ(item->stateIcons(icons), 0);
}

TEST_F(Items, BehaviourFieldsStartEmptyAndSurviveARun) {
  map_item_box2D* item = placeItem(600, 800);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->movinator_isActive + item->rotator_isActive + item->destroyer_isActive, 0);
  EXPECT_FALSE(item->movinator_path.has_value());
  EXPECT_EQ(item->movinator_type, 1);
  EXPECT_EQ(item->movinator_add, 1);
  item->rotator_isActive = 1;
  item->rotator_spd = 20;
  startStop();
  run("frames 3");
  startStop();
  EXPECT_EQ(item->rotator_isActive, 1);
  EXPECT_FLOAT_EQ(item->rotator_spd, 20);
}

}  // namespace
}  // namespace tess::test
