#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navlink.h"

namespace drovana::pellix {

// Found by GoogleTest beside the type.
void PrintTo(const LinkEvent& e, std::ostream* out) {
  *out << "{" << static_cast<int>(e.kind) << ", " << e.button << ", " << e.shift << ", " << e.x << ", " << e.y << "}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace m = mouse_message;
using enum LinkEventKind;

MouseInput At(std::uint32_t message, std::int32_t x, std::int32_t y, bool inside = true, std::uint32_t keys = 0) {
  return {message, keys, false, x, y, inside};
}

TEST(PellixLinkClick, AnEmptyLinkDoesNothingAndAnyOtherIsOpened) {
  EXPECT_FALSE(OnLinkClick(u"").open);
  EXPECT_FALSE(OnLinkClick(u"").raiseClick);
  for (const std::u16string_view link : {std::u16string_view(kDefaultHyperLink), std::u16string_view(u"x")}) {
    EXPECT_TRUE(OnLinkClick(link).open);
    EXPECT_TRUE(OnLinkClick(link).raiseClick);
  }
  EXPECT_TRUE(std::u16string_view(kDefaultHyperLink) == u"http://");
}

TEST(PellixLinkMouse, AClickIsDownUpClickInTwips) {
  LinkMouse mouse(15.0f);
  EXPECT_THAT(mouse.Translate(At(m::kLeftDown, 3, 4)), ElementsAre(LinkEvent{kMouseDown, 1, 0, 45, 60}));
  EXPECT_TRUE(mouse.Pressed());
  EXPECT_THAT(mouse.Translate(At(m::kLeftUp, 5, 4)), ElementsAre(LinkEvent{kMouseUp, 1, 0, 75, 60}, LinkEvent{kClick}));
  EXPECT_FALSE(mouse.Pressed());
}

TEST(PellixLinkMouse, ADoubleClickAddsDblClickAndASecondUpButNoSecondClick) {
  LinkMouse mouse(15.0f);
  std::vector<LinkEvent> events;
  for (const std::uint32_t message : {m::kLeftDown, m::kLeftUp, m::kLeftDoubleClick, m::kLeftUp}) {
    const auto more = mouse.Translate(At(message, 1, 1));
    events.insert(events.end(), more.begin(), more.end());
  }
  EXPECT_THAT(events, ElementsAre(LinkEvent{kMouseDown, 1, 0, 15, 15}, LinkEvent{kMouseUp, 1, 0, 15, 15},
                                  LinkEvent{kClick}, LinkEvent{kDblClick}, LinkEvent{kMouseUp, 1, 0, 15, 15}));
}

TEST(PellixLinkMouse, NoClickUnlessPressedAndReleasedOnTheControl) {
  LinkMouse mouse(15.0f);
  mouse.Translate(At(m::kLeftDown, 1, 1));
  EXPECT_THAT(mouse.Translate(At(m::kLeftUp, -40, 1, false)), ElementsAre(LinkEvent{kMouseUp, 1, 0, -600, 15}));
  // A release without a press on the control (it began elsewhere).
  EXPECT_THAT(mouse.Translate(At(m::kLeftUp, 1, 1)), ElementsAre(LinkEvent{kMouseUp, 1, 0, 15, 15}));
}

TEST(PellixLinkMouse, OtherButtonsPassDownAndUpWithoutClicks) {
  struct Case {
    std::uint32_t down, up;
    std::int16_t button;
  };
  for (const Case c : {Case{m::kRightDown, m::kRightUp, 2}, Case{m::kMiddleDown, m::kMiddleUp, 4},
                       Case{m::kRightDoubleClick, m::kRightUp, 2}, Case{m::kMiddleDoubleClick, m::kMiddleUp, 4}}) {
    LinkMouse mouse(15.0f);
    EXPECT_THAT(mouse.Translate(At(c.down, 2, 0)), ElementsAre(LinkEvent{kMouseDown, c.button, 0, 30, 0}));
    EXPECT_TRUE(mouse.Pressed());
    EXPECT_THAT(mouse.Translate(At(c.up, 2, 0)), ElementsAre(LinkEvent{kMouseUp, c.button, 0, 30, 0}));
    EXPECT_FALSE(mouse.Pressed());
  }
}

TEST(PellixLinkMouse, MovesCarryTheHeldButtonsAndEveryEventTheShiftKeys) {
  namespace k = key_state;
  LinkMouse mouse(12.0f);
  struct Case {
    std::uint32_t keys;
    bool alt;
    std::int16_t button, shift;
  };
  const Case cases[] = {
      {0, false, 0, 0},
      {k::kLeft, false, 1, 0},
      {k::kLeft | k::kRight | k::kMiddle, false, 7, 0},
      {k::kShift, false, 0, 1},
      {k::kControl | k::kRight, false, 2, 2},
      {k::kShift | k::kControl, true, 0, 7},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(mouse.Translate({m::kMove, c.keys, c.alt, 10, 2, true}),
                ElementsAre(LinkEvent{kMouseMove, c.button, c.shift, 120, 24}))
        << c.keys;
  }
  EXPECT_THAT(mouse.Translate({m::kLeftDown, k::kLeft | k::kControl, true, 0, 0, true}),
              ElementsAre(LinkEvent{kMouseDown, 1, 6, 0, 0}));
  EXPECT_THAT(mouse.Translate(At(0x20A, 0, 0)), IsEmpty()) << "the wheel";
}

// A handler opened a menu or a message box on a press, which took the
// mouse: the release never comes to the label.
TEST(PellixLinkMouse, LosingTheCaptureForgetsEveryButtonHeld) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> presses;
  };
  const Case cases[] = {
      {"left", {m::kLeftDown}},
      {"left double-click", {m::kLeftDown, m::kLeftUp, m::kLeftDoubleClick}},
      {"right", {m::kRightDown}},
      {"middle", {m::kMiddleDoubleClick}},
      {"all three", {m::kLeftDown, m::kRightDown, m::kMiddleDown}},
  };
  for (const Case& c : cases) {
    LinkMouse mouse(15.0f);
    for (const std::uint32_t press : c.presses) mouse.Translate(At(press, 2, 2));
    ASSERT_TRUE(mouse.Pressed()) << c.what;
    mouse.CaptureLost();
    EXPECT_FALSE(mouse.Pressed()) << c.what;
    // The pointer comes back over the label with no button down: the
    // label must not take the mouse again.
    EXPECT_THAT(mouse.Translate(At(m::kMove, 4, 1)), ElementsAre(LinkEvent{kMouseMove, 0, 0, 60, 15})) << c.what;
    EXPECT_FALSE(mouse.Pressed()) << c.what;
  }
}

TEST(PellixLinkMouse, APressWhoseCaptureWasLostNeverBecomesAClick) {
  LinkMouse mouse(15.0f);
  mouse.Translate(At(m::kLeftDown, 1, 1));
  mouse.CaptureLost();
  // A release on the label without a press after the loss: no Click.
  EXPECT_THAT(mouse.Translate(At(m::kLeftUp, 1, 1)), ElementsAre(LinkEvent{kMouseUp, 1, 0, 15, 15}));
  EXPECT_FALSE(mouse.Pressed());
  // The next whole click is one.
  EXPECT_THAT(mouse.Translate(At(m::kLeftDown, 2, 1)), ElementsAre(LinkEvent{kMouseDown, 1, 0, 30, 15}));
  EXPECT_TRUE(mouse.Pressed());
  EXPECT_THAT(mouse.Translate(At(m::kLeftUp, 2, 1)), ElementsAre(LinkEvent{kMouseUp, 1, 0, 30, 15}, LinkEvent{kClick}));
}

TEST(PellixLinkMouse, LosingTheCaptureWithNothingHeldChangesNothing) {
  LinkMouse mouse(15.0f);
  mouse.CaptureLost();
  EXPECT_FALSE(mouse.Pressed());
  EXPECT_THAT(mouse.Translate(At(m::kLeftDown, 0, 0)), ElementsAre(LinkEvent{kMouseDown, 1, 0, 0, 0}));
  EXPECT_THAT(mouse.Translate(At(m::kLeftUp, 0, 0)), ElementsAre(LinkEvent{kMouseUp, 1, 0, 0, 0}, LinkEvent{kClick}));
}

// Records what goes out; the label goes when the call named `dieIn` is made.
class RecordingOutlet final : public LinkOutlet {
 public:
  explicit RecordingOutlet(std::string dieIn = "") : dieIn_(std::move(dieIn)) {}
  std::vector<std::string> calls;

  bool Alive() const override { return alive_; }
  void Open(std::u16string_view hyperLink) override {
    Record("open " + std::string(hyperLink.begin(), hyperLink.end()));
  }
  void Raise(const LinkEvent& event) override {
    static const char* const names[] = {"MouseDown", "MouseMove", "MouseUp", "Click", "DblClick"};
    Record(names[static_cast<int>(event.kind)]);
  }

 private:
  void Record(const std::string& call) {
    EXPECT_TRUE(alive_) << call << " after the label went";
    calls.push_back(call);
    if (call == dieIn_) alive_ = false;
  }
  std::string dieIn_;
  bool alive_ = true;
};

TEST(PellixLinkDelivery, AClickOpensTheLinkBetweenMouseUpAndClick) {
  const LinkEvent events[] = {{kMouseUp, 1}, {kClick}};
  RecordingOutlet outlet;
  DeliverLinkEvents(events, u"http://", outlet);
  EXPECT_THAT(outlet.calls, ElementsAre("MouseUp", "open http://", "Click"));
}

TEST(PellixLinkDelivery, NothingGoesOutOnceTheLabelIsGone) {
  struct Case {
    const char* dieIn;
    std::vector<std::string> calls;
  };
  const LinkEvent click[] = {{kMouseUp, 1}, {kClick}};
  const Case cases[] = {
      // The shell ran a message loop in which the host let go of the control.
      {"open x.html", {"MouseUp", "open x.html"}},
      // MouseUp's handler let go of it: the link is not opened either.
      {"MouseUp", {"MouseUp"}},
      {"", {"MouseUp", "open x.html", "Click"}},
  };
  for (const Case& c : cases) {
    RecordingOutlet outlet(c.dieIn);
    DeliverLinkEvents(click, u"x.html", outlet);
    EXPECT_EQ(outlet.calls, c.calls) << c.dieIn;
  }
  const LinkEvent doubleClick[] = {{kDblClick}, {kMouseUp, 1}};
  RecordingOutlet outlet("DblClick");
  DeliverLinkEvents(doubleClick, u"x.html", outlet);
  EXPECT_THAT(outlet.calls, ElementsAre("DblClick"));
}

TEST(PellixLinkDelivery, AnEmptyLinkIsNotOpenedAndRaisesNoClick) {
  const LinkEvent events[] = {{kMouseUp, 1}, {kClick}};
  RecordingOutlet outlet;
  DeliverLinkEvents(events, u"", outlet);
  EXPECT_THAT(outlet.calls, ElementsAre("MouseUp"));
}

}  // namespace
}  // namespace drovana::pellix
