// Reading and writing a VISUAL section: what comes back unchanged, what an
// edit changes, the form the editor writes a line in, and the small rules
// the reading and writing share.
#include "visual/TVisualModel.h"

#include "toolkit/CommandIds.h"
#include "support/TextHelpers.h"
#include "visual/TFrameCoo.h"

#include <gtest/gtest.h>

namespace {

// A card 6 units wide and 9 high, 10 cards, labels TITLE and KIND.
TVisualCard SectionCard()
{
    // Label names and values are parallel lists, with the values of one label joined by bars. KIND
    // has a value for each of the ten cards, A on odd and B on even ones, while TITLE has two
    // values for ten cards.
    TVisualCard card;
    card.Width = 6;
    card.Height = 9;
    card.CardCount = 10;
    card.LabelNames = {QStringLiteral("[TITLE]"), QStringLiteral("[KIND]")};
    card.LabelValues = {QStringLiteral("Hero|Villain"), QStringLiteral("A|B|A|B|A|B|A|B|A|B")};
    return card;
}

TVisualModel SectionModel(const QStringList& lines, const TVisualCard& card = SectionCard())
{
    TVisualModel model(card);
    model.Load(lines);
    return model;
}

// Empty parts are kept, so a leading line break gives a blank first line and a trailing one would
// add a blank last line.
QStringList Lines(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}

// The saved form of the object on the line: every field written anew.
QString Normalised(const TVisualModel& model, int line)
{
    for (const TVisualObject& object : model.Objects())
        if (object.Line == line)
            return model.VisualObjectToLine(object, TVisualLineFlags{});
    return {};
}

struct TRoundTrip {
    const char* Rule;
    const char* Section;   // lines joined by "\n"
    int Line;              // the directive line the second column speaks of
    const char* Saved;     // that line as the editor writes an object anew
};

// Every normalisation rule of the editor's writer, over sections that come
// back byte for byte when nothing in them is edited.
const TRoundTrip kRoundTrips[] = {
    {"blanks around = and after commas, numbers in units become per cent, exact fractions past two decimals",
     "RECTANGLE = \"1-10\", 2, 3, 4, 4, #00FF00", 0,
     "RECTANGLE=1-10,{100/3}%,{100/3}%,{200/3}%,{400/9}%,#00FF00"},
    {"per cent stays per cent", "ELLIPSE=1-10,10%,20%,50%,25%,#FF0000", 0, "ELLIPSE=1-10,10%,20%,50%,25%,#FF0000"},
    {"a range of some cards, compacted", "CIRCLE=\"5,1-3,8-7\",0,0,3,3,#000000", 0, "CIRCLE=\"1-3,5,7-8\",0%,0%,50%,{100/3}%,#000000"},
    {"kept comments above a directive, with a group and a tag",
     "; the title\n;[Front]Title(locked)\nRECTANGLE=1-10,0%,0%,100%,10%,#000000", 2, "RECTANGLE=1-10,0%,0%,100%,10%,#000000"},
    {"an inline comment loses the blank before the prefix and keeps the one after it",
     "LINE=1-10,50%,10%,10%,50%,#000000  ;; a diagonal", 0, "LINE=1-10,50%,10%,10%,50%,#000000;; a diagonal"},
    {"a data label with its counting range", "TEXT=\"1-{(TITLE)}\",[TITLE],10%,10%,80%,10%", 0,
     "TEXT=\"1-{(TITLE)}\",[TITLE],10%,10%,80%,10%"},
    {"LABELRANGE of a label of the deck, blanks removed", "RECTANGLE=LABELRANGE( [KIND] , A ),0%,0%,50%,50%,#000000", 0,
     "RECTANGLE=LABELRANGE([KIND],A),0%,0%,50%,50%,#000000"},
    {"LABELRANGE of a label the deck does not have becomes every card",
     "RECTANGLE=LABELRANGE([NONE],A),0%,0%,50%,50%,#000000", 0, "RECTANGLE=1-10,0%,0%,50%,50%,#000000"},
    {"a range label and braces kept as written", "STAR=[KIND],{1+1}%,10%,20%,20%,5,0,50,#000000", 0,
     "STAR=[KIND],{1+1}%,10%,20%,20%,5,0,50,#000000"},
    {"a quoted text with a comma", "TEXT=1-10,\"Hello, world\",0%,0%,100%,20%,center", 0,
     "TEXT=1-10,\"Hello, world\",0%,0%,100%,20%,center"},
    {"a setting without parameters", "FONT", 0, "FONT"},
    {"a setting with empty items", "FONT=Arial,32,,#000000", 0, "FONT=Arial,32,,#000000"},
    {"a frame reference", "<TOP>=1,1,2,3\nRECTANGLE=1-10,<TOP>,#000000", 1, "RECTANGLE=1-10,<TOP>,#000000"},
    {"blank lines, stray comments, unknown directives and closing comments stay",
     "; loose\n\nCARDS=3\nRECTANGLE=1-10,0%,0%,10%,10%,#000000\n\n; the end", 3,
     "RECTANGLE=1-10,0%,0%,10%,10%,#000000"},
};

// Two outputs of the same model are compared. Lines and SaveVisualSection return untouched text as
// it was read, the latter with a line break after the last line too. Normalised gives the
// rewritten form: on the 6 by 9 card the place 2,3,4,4 is 2/6, 3/9, 4/6 and 4/9 of the sides,
// hence {100/3}%, {100/3}%, {200/3}% and {400/9}%.
TEST(VisualSection, UnchangedSectionsComeBackByteForByteAndEachRuleWritesItsForm)
{
    for (const TRoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.Rule);
        const QStringList section = Lines(c.Section);
        const TVisualModel model = SectionModel(section);
        EXPECT_EQ(model.Lines(), section);
        EXPECT_EQ(model.SaveVisualSection(), section.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        EXPECT_FALSE(model.Modified());
        EXPECT_EQ(Normalised(model, c.Line), QString::fromUtf8(c.Saved));
    }
}

// Line counts from 0 over the whole section, comments and blank lines included.
struct TEdit {
    const char* Rule;
    int Line;             // the directive line moved
    double Dx;            // script units
    double Dy;
    const char* Expected; // that line afterwards
};

TEST(VisualSection, AnEditChangesOnlyItsLineAndKeepsEachValuesForm)
{
    // Four objects come out of these lines, in order the rectangle, the ellipse, the text and the
    // round rectangle; the index 2 and 3 used further down refer to that order, not to line
    // numbers.
    const QStringList section = Lines("; kept\n"
                                      "RECTANGLE = 1-10, 1, 2, 3, 4, #00FF00  ;; units\n"
                                      "\n"
                                      "ELLIPSE=1-10,10%,20%,50%,25%,#FF0000\n"
                                      "; snapping\n"
                                      ";(snap)(size)\n"
                                      "TEXT=1-10,\"Hi, there\",10%,10%,50%,10%\n"
                                      "<F>=0,0,50%,50%\n"
                                      "ROUNDRECT=1-10,<F>,#000000\n"
                                      "; closing");
    // A shift is converted to the form the value has. On the ellipse 0.6 of 6 units adds 10 per
    // cent, giving 20%, while 0.5 adds 25/3 per cent to 10 and gives 55/3, which has no short
    // decimal form.
    const TEdit edits[] = {
        {"units stay units, the rest of the line as written", 1, 0.5, -1, "RECTANGLE = 1-10,1.5,1,3,4, #00FF00  ;; units"},
        {"per cent stays per cent", 3, 0.6, 0.9, "ELLIPSE=1-10,20%,30%,50%,25%,#FF0000"},
        {"an exact fraction past two decimals", 3, 0.5, 0, "ELLIPSE=1-10,{55/3}%,20%,50%,25%,#FF0000"},
    };
    for (const TEdit& c : edits) {
        SCOPED_TRACE(c.Rule);
        TVisualModel model = SectionModel(section);
        // Stays 0 if no object is on the line.
        int id = 0;
        for (const TVisualObject& object : model.Objects())
            if (object.Line == c.Line)
                id = object.Id;
        ASSERT_TRUE(model.Move(id, c.Dx, c.Dy));
        QStringList expected = section;
        expected[c.Line] = QString::fromUtf8(c.Expected);
        EXPECT_EQ(model.Lines(), expected);
        EXPECT_TRUE(model.Modified());
    }
    // The snapping text snaps to whole grid steps of the card: 100 steps,
    // one per cent each; three steps across a third of the card.
    TVisualCard card = SectionCard();
    TVisualModel snapping = SectionModel(section, card);
    const TVisualObject& text = snapping.Objects()[2];
    EXPECT_TRUE(text.SnapPosition && text.SnapSize);
    ASSERT_TRUE(snapping.Move(text.Id, 0.5, 0));
    // The text starts at 10% and moves by 0.5 of 6 units to 18.33%, which rounds to step 18 of
    // 100.
    EXPECT_EQ(snapping.Lines()[6], QStringLiteral("TEXT=1-10,\"Hi, there\",18%,10%,50%,10%"));
    // The model got its card when it was built, so a changed step count needs a new model. The
    // assignment replaces the objects that the reference above points to, so the text is fetched
    // again by index.
    card.HSteps = 3;
    snapping = SectionModel(section, card);
    ASSERT_TRUE(snapping.Move(snapping.Objects()[2].Id, 1.5, 0));
    // 10% plus 1.5 of 6 units is 35%, nearest to one third. The width snaps as well because of the
    // size tag: 50% is one and a half steps and rounds up to two, {200/3}%. Top and height keep
    // their values, as the vertical steps were not changed.
    EXPECT_EQ(snapping.Lines()[6], QStringLiteral("TEXT=1-10,\"Hi, there\",{100/3}%,10%,{200/3}%,10%"));
    // An object tied to a frame waits for the frame to move.
    EXPECT_FALSE(snapping.Move(snapping.Objects()[3].Id, 0.5, 0));
}

TEST(VisualSection, ReadingGivesTheFieldsOfEachObject)
{
    const TVisualModel model = SectionModel(Lines("<TOP>=1,1,2,3\n"
                                           ";[Front] Heading\n"
                                           ";Big title(locked)(size)\n"
                                           "TEXT=\"1-{(TITLE)}\",[TITLE],<top>,center ;; the name\n"
                                           "RECTANGLE=LABELRANGE([KIND],A),0%,0%,50%,50%,#000000\n"
                                           "PIE=2-4,1,1,2,2,0,90,#000000\n"
                                           "IMAGE=1-10,\"a.png\",[X],1,2,2\n"
                                           "LINERECT=1-10,4,4,-2,3,#000000\n"
                                           "FONTRANGE=3,Arial,32,,#000000\n"
                                           "COMMENT=1,2,3\n"
                                           "NOSUCH=1"));
    ASSERT_EQ(model.Objects().size(), 6u) << "COMMENT and unknown directives are no objects";
    ASSERT_EQ(model.Frames().size(), 1u);
    EXPECT_EQ(model.Frames()[0].Name, QStringLiteral("TOP"));
    // Frames are held in per cent even when written in units: 1 of 6 and 1 of 9, then 2 of 6 and 3
    // of 9, printed with 15 significant digits.
    EXPECT_EQ(model.Frames()[0].Coords.CoordsText(), QStringLiteral("16.6666666666667%,11.1111111111111%,33.3333333333333%,33.3333333333333%"));

    const TVisualObject& text = model.Objects()[0];
    EXPECT_EQ(text.ToolType, kToolText);
    EXPECT_EQ(text.Index, 0);
    // Both comment lines above the directive feed the object. The bracketed group and the tags in
    // parentheses are taken out, and what remains is joined in order, with the blank before
    // Heading kept.
    EXPECT_EQ(text.Caption, QString(QStringLiteral(" Heading") + kCaptionJoin + QStringLiteral("Big title")));
    EXPECT_EQ(text.Group, QStringLiteral("Front"));
    EXPECT_TRUE(text.Locked);
    EXPECT_FALSE(text.SnapPosition);
    EXPECT_TRUE(text.SnapSize);
    // The row shows the last part of the joined caption, with the group put in front and the tags
    // put back behind it.
    EXPECT_EQ(text.RowText(false), QStringLiteral("[Front]Big title(locked)(size)"));
    EXPECT_EQ(text.DataLabel, QStringLiteral("[TITLE]"));
    EXPECT_EQ(text.Data, QStringLiteral("Hero|Villain"));
    EXPECT_EQ(text.CardMask, QStringLiteral("1111111111"));
    EXPECT_EQ(text.InlineComment, QStringLiteral(" the name"));
    EXPECT_EQ(model.FrameOf(text), 0) << "a reference in any case";
    EXPECT_EQ(text.Params, QStringLiteral("center"));
    ASSERT_TRUE(text.Rect);
    // Compared with a tolerance, since the place comes from the frame's percentages and is turned
    // back into units.
    EXPECT_NEAR(text.Rect->Left, 1, 1e-9);
    EXPECT_NEAR(text.Rect->Height, 3, 1e-9);

    const TVisualObject& box = model.Objects()[1];
    EXPECT_EQ(box.RangeLabel, QStringLiteral("[KIND]"));
    EXPECT_EQ(box.RangeValue, QStringLiteral("A"));
    EXPECT_EQ(box.RangeLabelValue, QStringLiteral("A|B|A|B|A|B|A|B|A|B"));
    // The object shows where the label's value for that card equals A: the third value is A, the
    // fourth is B.
    EXPECT_TRUE(model.ShownOnCard(box, 3));
    EXPECT_FALSE(model.ShownOnCard(box, 4));

    const TVisualObject& pie = model.Objects()[2];
    // The mask has one character per card, card 1 first, so the range 2-4 sets the second to
    // fourth of ten.
    EXPECT_EQ(pie.CardMask, QStringLiteral("0111000000"));
    EXPECT_TRUE(model.ShownOnCard(pie, 2));
    EXPECT_FALSE(model.ShownOnCard(pie, 5));
    EXPECT_EQ(pie.Params, QStringLiteral("0,90,#000000"));
    EXPECT_EQ(pie.Caption, QStringLiteral("Pie")) << "without kept comments, the tool's caption";

    const TVisualObject& image = model.Objects()[3];
    EXPECT_EQ(image.Data, QStringLiteral("a.png"));
    EXPECT_EQ(image.PositionText, QStringLiteral("[X],1,2,2"));
    EXPECT_TRUE(image.Locked) << "a position of labels or braces cannot be moved by hand";
    EXPECT_FALSE(image.Rect);

    // The line starts at 4,4 and runs by -2,3 to 2,7, so it goes left and down. The box alone
    // would not tell this.
    EXPECT_EQ(model.Objects()[4].LineDirection, kLeftDown);
    const TVisualObject& fontRange = model.Objects()[5];
    EXPECT_EQ(fontRange.Params, QStringLiteral("Arial,32,,#000000"));
    // The leading range is taken off the parameters and kept in the mask instead.
    EXPECT_EQ(fontRange.CardMask, QStringLiteral("0010000000"));
    EXPECT_FALSE(fontRange.Rect);
}

TEST(VisualSection, ObjectsFromThePaletteTakeTheNextPlaceAndTheirDefaults)
{
    TVisualModel model = SectionModel(Lines("RECTANGLE=1-10,0%,0%,10%,10%,#000000\n; closing"));
    // Comments are not added as objects: the call returns 0 and leaves the model unmodified.
    EXPECT_EQ(model.AddToolObject(kToolComment), 0);
    EXPECT_FALSE(model.Modified());
    const int first = model.AddToolObject(kToolRectangle);
    const int second = model.AddToolObject(kToolRectangle);
    model.AddToolObject(kToolLine);
    model.AddToolObject(kToolImageFilter);
    model.AddToolObject(kToolLayer);
    model.AddToolObject(kToolImage);
    model.AddToolObject(kToolEndLayer);
    // The defaults apply to objects added from here on. That is why the icon gets a line with the
    // snap tag above it, while the ones before have no comment line.
    model.SetSnapDefaults(true, false);
    model.AddToolObject(kToolIcon);
    EXPECT_TRUE(model.Modified());
    EXPECT_EQ(model.Object(first)->Index, 1);
    // The second rectangle lies to the right of the first: 20% of 6 is 1.2 and 20% of 9 is 1.8.
    // The rectangle that was loaded takes no part in the placing, as the first new one also starts
    // at 0%,0%.
    EXPECT_EQ(*model.Object(second)->Rect, (TVisualRect{1.2, 0, 1.2, 1.8}));
    EXPECT_EQ(model.Lines(), Lines("RECTANGLE=1-10,0%,0%,10%,10%,#000000\n"
                                   "RECTANGLE=1-10,0%,0%,20%,20%,#000000\n"
                                   "RECTANGLE=1-10,20%,0%,20%,20%,#000000\n"
                                   "LINE=1-10,0%,20%,100%,100%,#000000\n"
                                   "IMAGEFILTER=LINEAR\n"
                                   "LAYER=100\n"
                                   "IMAGE=1-10,\"\",0%,0%,100%,100%\n"
                                   "ENDLAYER\n"
                                   ";Icon(snap)\n"
                                   "ICON=1-10,,\n"
                                   "; closing"));
    // In an empty section they come before the closing comments.
    TVisualModel empty = SectionModel(Lines("\n; notes"));
    empty.AddToolObject(kToolTextFont);
    EXPECT_EQ(empty.Lines(), Lines("\nTEXTFONT=1-10,\"TEXT\",0%,0%,100%,20%\n; notes"));
}

TEST(VisualSection, PositionNumbers)
{
    // Distance and Side share one unit, of which the result is free. Steps counts the grid steps
    // along the side and matters when Snap is set; Size marks the value as an extent rather than a
    // position.
    struct TCase {
        double Distance;
        double Side;
        double Steps;
        bool Snap;
        bool Size;
        const char* Text;
    };
    // 61 of 600 is 10.1666 per cent and becomes {61/6}%, while 75 of 600 fits in decimals as
    // 12.5%. With snapping, 110 of 600 is 18.33 steps of 100 and gives 18%. A size of 0 is raised
    // to one whole step, a position of 0 stays, and a side of 0 gives 0% instead of a division by
    // zero.
    const TCase cases[] = {
        {60, 600, 100, false, false, "10%"},
        {61, 600, 100, false, false, "{61/6}%"},
        {0.5, 600, 100, false, false, "{1/12}%"},
        {75, 600, 100, false, false, "12.5%"},
        {110, 600, 100, true, false, "18%"},
        {200, 600, 3, true, false, "{100/3}%"},
        {0, 600, 3, true, true, "{100/3}%"},
        {0, 600, 3, true, false, "0%"},
        {250, 500, 8, true, false, "50%"},
        {0, 0, 100, false, false, "0%"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FormatPosition(c.Distance, c.Side, c.Steps, c.Snap, c.Size), QString::fromUtf8(c.Text))
            << c.Distance << " of " << c.Side;
}

TEST(VisualSection, ThePlacementOfNewObjectsFillsRows)
{
    // Places run from left to right. The third box would reach 120% and so starts a new row at
    // 20%, the height of the first. The fourth is lower, yet the next row still starts at 20 + 20
    // = 40%, because the tallest box counts. The fifth keeps its full size though it runs over the
    // bottom; the sixth would start at 140% and gets the whole card instead of its 10 by 10.
    TVisualPlacement placement;
    EXPECT_EQ(placement.NextPlacement(40, 20), QStringLiteral("0%,0%,40%,20%"));
    EXPECT_EQ(placement.NextPlacement(40, 20), QStringLiteral("40%,0%,40%,20%"));
    EXPECT_EQ(placement.NextPlacement(40, 20), QStringLiteral("0%,20%,40%,20%"));
    EXPECT_EQ(placement.NextPlacement(30, 10), QStringLiteral("40%,20%,30%,20%")) << "the row's height";
    EXPECT_EQ(placement.NextPlacement(100, 100), QStringLiteral("0%,40%,100%,100%"));
    EXPECT_EQ(placement.NextPlacement(10, 10), QStringLiteral("0%,0%,100%,100%")) << "past the bottom";
    placement.Reset();
    EXPECT_EQ(placement.NextPlacement(20, 20), QStringLiteral("0%,0%,20%,20%"));
}

TEST(VisualSection, ItemsRangesAndLabels)
{
    // Splitting a line at its commas also cuts through the call's arguments. Joining from the
    // given index puts the pieces back up to the closing parenthesis, drops the comma before it,
    // and leaves the item after it alone.
    QStringList items = {QStringLiteral("LABELRANGE([A]"), QStringLiteral("2"), QStringLiteral(")"), QStringLiteral("x")};
    JoinParenItems(items, 0);
    EXPECT_EQ(items, (QStringList{QStringLiteral("LABELRANGE([A],2)"), QStringLiteral("x")}));
    QString name;
    QString value;
    LabelRangeArgs(items[0], name, value);
    EXPECT_EQ(name, QStringLiteral("[A]"));
    EXPECT_EQ(value, QStringLiteral("2"));
    EXPECT_EQ(ReplaceLabelRange(QStringLiteral("labelrange([A]),1,2"), QStringLiteral("1-5")), QStringLiteral("1-5,1,2"));
    // The parentheses inside the braces mark a count of the label's values; without them the range
    // is an ordinary expression.
    EXPECT_TRUE(IsLabelCountRange(QStringLiteral("1-{(TITLE)}")));
    EXPECT_FALSE(IsLabelCountRange(QStringLiteral("1-{TITLE}")));
    EXPECT_EQ(ReplaceLabelCountRange(QStringLiteral("\"1-{(T)}\",[T],1"), QStringLiteral("1-3")), QStringLiteral("1-3,[T],1"));
    // Labels are matched in any case and written as the list spells them. One that is not in the
    // list keeps its brackets.
    EXPECT_EQ(LabelsToExpressions(QStringLiteral("[title],[KIND],[other]"), {QStringLiteral("[TITLE]"), QStringLiteral("[KIND]")}),
              QStringLiteral("{TITLE?},{KIND?},[other]"));
    // Card 2 and cards 4 to 5 out of 6 give 010110, and the way back joins neighbours into a range
    // again. A mask without any card becomes -1, not an empty text.
    EXPECT_EQ(RangeToVisibility(QStringLiteral("2,4-5"), 6), QStringLiteral("010110"));
    EXPECT_EQ(VisibilityToRange(QStringLiteral("010110")), QStringLiteral("2,4-5"));
    EXPECT_EQ(VisibilityToRange(QStringLiteral("000")), QStringLiteral("-1"));
    const QStringList line = {QStringLiteral("1"), QStringLiteral("50%"), QStringLiteral("10%"), QStringLiteral("10%"),
                              QStringLiteral("50%")};
    // The flag says how the last two numbers are read. As a second point, x goes from 50% to 10%
    // and y from 10% to 50%, left and down; as width and height both are positive, so the line
    // runs right and down.
    EXPECT_EQ(LineDirectionOf(line, 1, true), kLeftDown);
    EXPECT_EQ(LineDirectionOf(line, 1, false), kRightDown);
    EXPECT_EQ(LineDirectionOf({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("-2"), QStringLiteral("-3")}, 1, false),
              kLeftUp);
}

TEST(VisualSection, FramesObjectsAndUndoRecords)
{
    TFrameCoo frame;
    // The height comes before the width in this call: left and width are divided by 6, top and
    // height by 9.
    frame.ParseCoords({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 9, 6);
    EXPECT_DOUBLE_EQ(frame.Left, 100.0 / 6);
    EXPECT_DOUBLE_EQ(frame.Top, 100.0 / 9);
    EXPECT_DOUBLE_EQ(frame.Width, 200.0 / 6);
    EXPECT_DOUBLE_EQ(frame.Height, 300.0 / 9);
    // The callback evaluates the text without its per cent sign and has to hand back whatever it
    // does not know. Text that is no number then counts as 0, with or without the sign.
    frame.ParseCoords({QStringLiteral("10%"), QStringLiteral("x%"), QStringLiteral("abc"), QStringLiteral("{5*5}%")}, 9, 6,
                      [](const QString& text) { return text == QLatin1String("{5*5}") ? QStringLiteral("25") : text; });
    EXPECT_EQ(frame.CoordsText(), QStringLiteral("10%,0%,0%,25%"));

    TVisualObject object;
    object.ToolType = kToolRectangle;
    object.CardMask = QStringLiteral("11");
    // Setting a card past the end of the mask fills the gap with zeros, so cards 3 and 4 become
    // hidden. Asking for a card beyond the mask, such as 6, gives false.
    object.SetOnCard(5, true);
    EXPECT_EQ(object.CardMask, QStringLiteral("11001"));
    EXPECT_TRUE(object.IsOnCard(5));
    EXPECT_FALSE(object.IsOnCard(3));
    EXPECT_FALSE(object.IsOnCard(6));
    // Appending makes 110010, and dropping two characters from the end leaves 1100.
    object.AppendCard(false);
    object.DropLastCard();
    object.DropLastCard();
    EXPECT_EQ(object.CardMask, QStringLiteral("1100"));
    object.Group = QStringLiteral("One");
    object.Caption = QStringLiteral("kept") + kCaptionJoin + QStringLiteral("Title");
    object.SnapSize = true;
    EXPECT_EQ(object.RowText(false), QStringLiteral("[One]Title(size)"));
    // The tag is already part of the caption here and the flag is set as well, so the row must not
    // show it twice.
    object.Caption = QStringLiteral("Title(locked)");
    object.Locked = true;
    EXPECT_EQ(object.RowText(false), QStringLiteral("[One]Title(locked)(size)")) << "no second tag";
    // A fixed place looks the same on every card; a label in the position can have another value
    // on the next card, so the object has to be drawn again.
    EXPECT_FALSE(object.RedrawsPerCard());
    object.PositionText = QStringLiteral("[X],1,1,1");
    EXPECT_TRUE(object.RedrawsPerCard());

}

} // namespace
