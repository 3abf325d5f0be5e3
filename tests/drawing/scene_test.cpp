/*
 * Checks how scene items are measured, hit-tested, fitted to the page and dumped as text. Labels
 * get their boxes from a text measurer, shapes from their outline, stroke and arrowheads; the page
 * fitting then works on the box around all of this content. A fixed-pitch measurer stands in for
 * real fonts, so the expected coordinates can be worked out by hand.
 */
#include "heatbal/drawing/scene.hpp"

#include <gtest/gtest.h>

#include <string>

#include "drawing/scene_dump.hpp"
#include "drawing/scene_geometry.hpp"
#include "drawing/text_measurer.hpp"

namespace heatbal::drawing {
namespace {

// Every character 6 pt wide; lines 12 pt high with the baseline 9 pt down.
class FixedPitchMeasurer final : public TextMeasurer {
 public:
  // The width counts the bytes of the text and ignores the font, so a change of size or weight
  // leaves the box as it is.
  TextExtent measure(std::string_view text, const Font&) const override {
    return {6.0 * static_cast<double>(text.size()), 12, 9};
  }
};

// Arrowheads are 9 long and 6 wide here, and the default stroke reaches 1 to each side of the
// line; the expected boxes below rest on these numbers.
Shape line_shape(std::vector<Point> points, ArrowEnds arrows, double width = 2) {
  return Shape{Polyline{std::move(points), arrows, 9, 6}, Stroke{rgb(0x112233), width, {}},
               std::nullopt, "pipe", "a"};
}

TEST(AnchoredTextBox, EachAnchorPutsThatPointOfTheBoxAtThePosition) {
  const TextExtent extent{60, 12, 9};
  struct Case {
    HorizontalAnchor horizontal;
    VerticalAnchor vertical;
    Box expected;
  };
  // The baseline case puts the top at 50 - 9 = 41, using the ascent, and the bottom at 41 + 12 =
  // 53.
  const Case cases[] = {
      {HorizontalAnchor::left, VerticalAnchor::top, {100, 50, 160, 62}},
      {HorizontalAnchor::center, VerticalAnchor::middle, {70, 44, 130, 56}},
      {HorizontalAnchor::right, VerticalAnchor::baseline, {40, 41, 100, 53}},
      {HorizontalAnchor::left, VerticalAnchor::bottom, {100, 38, 160, 50}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(anchored_text_box({100, 50}, c.horizontal, c.vertical, extent), c.expected);
  }
}

TEST(MeasuredLabel, CarriesItsBoxAndFrame) {
  const FixedPitchMeasurer measurer;
  Label label = measured_label(measurer, "12", Font{}, {10, 20}, HorizontalAnchor::center,
                               VerticalAnchor::middle, rgb(0));
  EXPECT_EQ(label.box, (Box{4, 14, 16, 26}));
  EXPECT_EQ(covered_box(label), label.box);
  label.frame = LabelFrame{2, 1, rgb(0xFFFFFF), std::nullopt};
  // The box grows by the frame's first number, 2, on each side; the second, 1, adds nothing.
  EXPECT_EQ(covered_box(label), (Box{2, 12, 18, 28}));
}

TEST(ShapeBox, HoldsTheStrokeAndTheArrowheads) {
  const Shape line = line_shape({{0, 0}, {100, 0}}, ArrowEnds::end);
  const Box box = shape_box(line);
  EXPECT_DOUBLE_EQ(box.left, -1);
  // The tip ends at x = 100, so the extra 1 comes from half the stroke width.
  EXPECT_DOUBLE_EQ(box.right, 101);
  EXPECT_DOUBLE_EQ(box.top, -3);  // the arrowhead is wider than the stroke
  EXPECT_DOUBLE_EQ(box.bottom, 3);

  const Shape both = line_shape({{0, 0}, {0, 50}}, ArrowEnds::both);
  // A wrong count must stop the test here, since the next line indexes the result. The head at the
  // start of the line comes first.
  ASSERT_EQ(arrowheads(std::get<Polyline>(both.geometry)).size(), 2u);
  EXPECT_EQ(arrowheads(std::get<Polyline>(both.geometry))[0].tip, (Point{0, 0}));
  EXPECT_TRUE(
      arrowhead_boxes(std::get<Polyline>(line_shape({{0, 0}, {9, 9}}, ArrowEnds::none).geometry))
          .empty());
}

TEST(BoxMeetsShape, UsesTheShapesOwnOutline) {
  const Shape circle{Ellipse{{50, 50}, 10, 10}, Stroke{rgb(0), 2, {}}, std::nullopt, "", ""};
  EXPECT_FALSE(box_meets_shape({60, 60, 70, 70}, circle));  // corner of the circle's box
  // The corner (58, 58) is 11.3 from the centre, beyond the radius plus half the stroke, 11, so a
  // purely radial test would fail this case. Growing the box by 1 on each side moves the corner to
  // (57, 57), 9.9 away.
  EXPECT_TRUE(box_meets_shape({58, 58, 70, 70}, circle));   // reaches the stroke
  EXPECT_TRUE(box_meets_shape({59, 45, 70, 55}, circle));   // within half the stroke
  const Shape line = line_shape({{0, 0}, {100, 0}}, ArrowEnds::end);
  // The head runs from x = 91 to 100. At x = 95 it is still 3 * 5/9 = 1.67 high on each side, past
  // the box's top at 1, which the stroke alone only touches.
  EXPECT_TRUE(box_meets_shape({95, 1, 99, 4}, line));   // the arrowhead's flank
  EXPECT_FALSE(box_meets_shape({10, 2, 20, 4}, line));  // beside the stroke
}

TEST(FitPage, GrowsAndShiftsButNeverShrinks) {
  const FixedPitchMeasurer measurer;
  Scene scene;
  scene.width = 200;
  scene.height = 100;
  scene.shapes.push_back(line_shape({{10, 10}, {50, 10}}, ArrowEnds::none));
  // With its stroke the line covers 9 to 51 across and 9 to 11 down, so it already keeps the
  // margin of 5 and the page stays as it was.
  fit_page_to_content(scene, 5);
  EXPECT_EQ(scene.width, 200);
  EXPECT_EQ(scene.height, 100);

  scene.labels.push_back(measured_label(measurer, "wide label text", Font{}, {180, 120},
                                        HorizontalAnchor::left, VerticalAnchor::top, rgb(0)));
  scene.shapes.push_back(line_shape({{-20, 10}, {0, 10}}, ArrowEnds::none));
  fit_page_to_content(scene, 5);
  const Box content = content_box(scene);
  EXPECT_DOUBLE_EQ(content.left, 5);  // moved right by 26: the stroke reached -21
  // The label's 15 characters take 90 pt from x = 180, moved right by 26, plus the margin: 301.
  // Nothing moves vertically, because the topmost content already lies 9 down.
  EXPECT_DOUBLE_EQ(scene.width, 180 + 26 + 90 + 5);
  EXPECT_DOUBLE_EQ(scene.height, 120 + 12 + 5);
  EXPECT_TRUE(inside_page(scene, content));
  EXPECT_EQ(scene.labels[0].position, (Point{206, 120}));
}

TEST(SceneDump, OneLinePerItemWithRoundedCoordinates) {
  const FixedPitchMeasurer measurer;
  Scene scene;
  scene.width = 300;
  scene.height = 200.04;
  scene.shapes.push_back(Shape{Rectangle{{10, 10.06, 60, 40}, 3}, Stroke{rgb(0x263238), 1.4, {}},
                               rgb(0xECEFF1), "equipment", "boiler"});
  // The -0.01 must come out as 0.0, without a minus sign, and the empty last string as a dash.
  scene.shapes.push_back(Shape{Polyline{{{60, 25}, {-0.01, 25}}, ArrowEnds::end, 9, 6},
                               Stroke{rgb(0xB3261E), 1.6, {5, 3}}, std::nullopt, "pipe.steam", ""});
  scene.shapes.push_back(Shape{Ellipse{{5, 5}, 2, 2}, std::nullopt, Color{0, 0, 1, 0.5}, "", ""});
  scene.shapes.push_back(Shape{Polygon{{{0, 0}, {4, 0}, {2, 3}}}, std::nullopt, rgb(0), "", ""});
  Label label = measured_label(measurer, "say \"hi\"", Font{"DejaVu Sans", 8, FontWeight::bold},
                               {100, 50}, HorizontalAnchor::left, VerticalAnchor::top, rgb(0));
  label.layer = "state.tag";
  label.key = "17";
  scene.labels.push_back(label);
  // The whole text is compared, so a change of order, rounding or quoting shows up here. Shapes
  // come before labels, an absent stroke or fill is left out, and a colour's opacity follows a
  // slash when it is not full. Arrowhead sizes are not written.
  EXPECT_EQ(dump_scene(scene),
            "page 300.0 200.0\n"
            "shape equipment boiler rect 10.0 10.1 60.0 40.0 radius 3.0 stroke #263238 1.4 fill "
            "#eceff1\n"
            "shape pipe.steam - polyline 60.0,25.0 0.0,25.0 arrows end stroke #b3261e 1.6 dash "
            "5.0 3.0\n"
            "shape - - ellipse 5.0,5.0 2.0 2.0 fill #0000ff/0.5\n"
            "shape - - polygon 0.0,0.0 4.0,0.0 2.0,3.0 fill #000000\n"
            "label state.tag 17 box 100.0 50.0 148.0 62.0 \"say \\\"hi\\\"\" DejaVu Sans 8.0 bold "
            "#000000\n");
}

}  // namespace
}  // namespace heatbal::drawing
