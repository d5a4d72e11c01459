// The automatic layout made from a validated deck's labels: rows, slots,
// wide fields, pictures, captions and the colours.
#include "run/AutoLayout.h"
#include "run/LayoutNames.h"
#include "run/RunSupport.h"

#include "deck/TDeck.h"

#include <QImage>

namespace {

class AutoLayoutTest : public SessionTest {
protected:
    QStringList Layout(const QString& labels, const TAutoLayoutOptions& options = {})
    {
        session.LoadScript(Script(QStringLiteral("deck.qlr"), QStringLiteral("CARDS=2\n") + labels));
        EXPECT_TRUE(session.Validate()) << labels.toStdString();
        return BuildAutoLayout(session.Deck(), options);
    }
};

TEST_F(AutoLayoutTest, FieldsArePlacedAsTheirValuesAsk)
{
    QImage(4, 4, QImage::Format_RGB32).save(Path(QStringLiteral("pic.png")));
    const QString c = session.Deck().Script().GetCommentPrefix();
    const struct {
        const char* Labels;
        QStringList Lines;
    } cases[] = {
        // Three short fields fit one row, so they go one a row instead; the
        // last row takes what remains; LAB_ has a caption in reversed colours.
        {"[NAME]=Anna|Bob\n[CITY]=Oslo|Rome\n[LAB_TYPE]=A|B\n",
         {"VISUAL=, 100, 100", "<FRAME_NAME>=0%,0%,100%,33%", "<FRAME_CITY>=0%,33%,100%,33%",
          "<FRAME_LAB_TYPE>=0%,66%,100%,22%", "<FRAME_LAB_TYPE_L>=0%,88%,100%,12%",
          "FONT=Arial,24,F,#000000,#FFFFFF", c + "Field: NAME", "TEXT=\"1-{(NAME)}\",[NAME],<FRAME_NAME>",
          "FONT=Arial,24,F,#000000,#FFFFFF", c + "Field: CITY", "TEXT=\"1-{(CITY)}\",[CITY],<FRAME_CITY>",
          "FONT=Arial,12,F,#000000,#FFFFFF", c + "Field: LAB_TYPE",
          "TEXT=\"1-{(LAB_TYPE)}\",[LAB_TYPE],<FRAME_LAB_TYPE>", "FONT=Arial,12,F,#FFFFFF,#000000",
          "TEXT=,\"TYPE\",<FRAME_LAB_TYPE_L>", "ENDVISUAL"}},
        // 17 characters make a wide field: a row of its own, two rows high,
        // with an inner frame; REM_ keeps an empty slot.
        {"[SHORT]=abc\n[REM_X]=zz\n[LONG]=abcdefghijklmnopq\n",
         {"VISUAL=, 100, 100", "<FRAME_SHORT>=0%,0%,50%,33%", "<FRAME_LONG>=0%,33%,100%,66%",
          "<FRAME_LONG_2>=2%,35%,96%,62%", "FONT=Arial,24,F,#000000,#FFFFFF", c + "Field: SHORT",
          "TEXT=\"1-{(SHORT)}\",[SHORT],<FRAME_SHORT>", "RECTANGLE=\"1-{(LONG)}\",<FRAME_LONG>,#FFFFFF",
          "FONT=Arial,12,F,#000000,#FFFFFF", c + "Field: LONG",
          "TEXT=\"1-{(LONG)}\",[LONG],<FRAME_LONG_2>,LEFT,WWTOP", "ENDVISUAL"}},
        // 16 characters stay short: one row, so one a row.
        {"[SHORT]=abc\n[LONG]=abcdefghijklmnop\n",
         {"VISUAL=, 100, 100", "<FRAME_SHORT>=0%,0%,100%,50%", "<FRAME_LONG>=0%,50%,100%,50%",
          "FONT=Arial,24,F,#000000,#FFFFFF", c + "Field: SHORT", "TEXT=\"1-{(SHORT)}\",[SHORT],<FRAME_SHORT>",
          "FONT=Arial,24,F,#000000,#FFFFFF", c + "Field: LONG", "TEXT=\"1-{(LONG)}\",[LONG],<FRAME_LONG>",
          "ENDVISUAL"}},
        // A value naming an existing file makes a picture over a rectangle.
        {"[P]=pic.png|none\n",
         {"VISUAL=, 100, 100", "<FRAME_P>=0%,0%,100%,100%", "RECTANGLE=\"1-{(P)}\",<FRAME_P>,#FFFFFF",
          c + "Field: P", "IMAGE=\"1-{(P)}\",[P],<FRAME_P>,0,P", "ENDVISUAL"}},
        // Four short fields: three in the first row, the fourth below.
        {"[A]=1\n[B]=2\n[C]=3\n[D]=4\n",
         {"VISUAL=, 100, 100", "<FRAME_A>=0%,0%,33%,50%", "<FRAME_B>=33%,0%,33%,50%", "<FRAME_C>=66%,0%,33%,50%",
          "<FRAME_D>=0%,50%,100%,50%", "FONT=Arial,24,F,#000000,#FFFFFF", c + "Field: A",
          "TEXT=\"1-{(A)}\",[A],<FRAME_A>", "FONT=Arial,24,F,#000000,#FFFFFF", c + "Field: B",
          "TEXT=\"1-{(B)}\",[B],<FRAME_B>", "FONT=Arial,24,F,#000000,#FFFFFF", c + "Field: C",
          "TEXT=\"1-{(C)}\",[C],<FRAME_C>", "FONT=Arial,24,F,#000000,#FFFFFF", c + "Field: D",
          "TEXT=\"1-{(D)}\",[D],<FRAME_D>", "ENDVISUAL"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Layout(QString::fromUtf8(test.Labels)), test.Lines) << test.Labels;
}

TEST_F(AutoLayoutTest, WhiteOnBlackSwapsTheColours)
{
    TAutoLayoutOptions options;
    options.Inverted = true;
    const QStringList lines = Layout(QStringLiteral("[A]=1\n"), options);
    EXPECT_TRUE(lines.contains(QStringLiteral("FONT=Arial,24,F,#FFFFFF,#000000"))) << lines.join('\n').toStdString();
}

TEST_F(AutoLayoutTest, ColoursAlwaysDifferInBrightnessByMoreThanHalf)
{
    const auto brightness = [](const QString& colour) {
        const uint rgb = colour.mid(1).toUInt(nullptr, 16);
        return int(std::max({(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF})) * 100 / 255;
    };
    TAutoLayoutOptions options;
    options.Color = true;
    for (int round = 0; round < 50; ++round) {
        const QStringList lines = Layout(QStringLiteral("[A]=1\n"), options);
        const QStringList font = lines.filter(QStringLiteral("FONT=")).value(0).split(QLatin1Char(','));
        ASSERT_EQ(font.size(), 5) << lines.join('\n').toStdString();
        EXPECT_GT(std::abs(brightness(font[3]) - brightness(font[4])), 50) << font.join(',').toStdString();
    }
}

TEST_F(AutoLayoutTest, RandomOrderPlacesEveryFieldOnce)
{
    TAutoLayoutOptions options;
    options.Random = true;
    const QStringList lines = Layout(QStringLiteral("[A]=1\n[B]=2\n[C]=3\n[D]=4\n[E]=5\n"), options);
    for (const char* name : {"A", "B", "C", "D", "E"})
        EXPECT_EQ(lines.filter(QStringLiteral("<FRAME_%1>=").arg(QLatin1String(name))).size(), 1) << name;
}

// The one rule for names in a layout's lines: what would split a line or
// change its meaning is refused, naming the name; the frame name keeps
// letters, digits, "_", "-" and ".".
TEST(LayoutNames, NamesALayoutsLinesCanHold)
{
    const struct {
        QString Name;
        const char* Refusal; // empty: usable
        QString Frame;
    } cases[] = {
        {"NAME", "", "NAME"},
        {"FULL NAME", "", "FULL_NAME"},
        {"COST-2.5", "", "COST-2.5"},
        {"VILLE D'ÉTÉ", "", "VILLE_D_ÉTÉ"},
        {"A,B=C;D/E", "", "A_B_C_D_E"},
        {"\u6F22\u5B57 \U0001F600", "", "\u6F22\u5B57___"},
        {"NA\rME", "it holds a line break", ""},
        {"NA\nME", "it holds a line break", ""},
        {"NA\u2028ME", "it holds a line break", ""},
        {"NA\tME", "it holds the control character U+0009", ""},
        {"NA\u0081ME", "it holds the control character U+0081", ""},
        {"NA\uFFFDME", "it is not valid text (U+FFFD)", ""},
        {QStringLiteral("NA") + QChar(0xD800) + QStringLiteral("ME"), "it is not valid text (U+D800)", ""},
        {"NA\"ME", "it holds the character \"", ""},
        {"NA\u201CME\u201D", "it holds the character \u201C", ""},
        {"[NAME]", "it holds the character [", ""},
        {"NA\u00ABME", "it holds the character \u00AB", ""},
        {"COST (GOLD)", "it holds the character (", ""},
        {"{A}", "it holds the character {", ""},
        {"<A>", "it holds the character <", ""},
        {"A|B", "it holds the character |", ""},
        {"A:1", "it holds the character :", ""},
        {"  ", "it is empty", ""},
    };
    for (const auto& c : cases) {
        const QString refusal = LayoutNameRefusal(c.Name);
        if (*c.Refusal) {
            EXPECT_EQ(refusal, QStringLiteral("The name <") + c.Name + QStringLiteral("> cannot be used in a layout: ")
                                   + QString::fromUtf8(c.Refusal));
        } else {
            EXPECT_EQ(refusal, QString()) << c.Name.toStdString();
            EXPECT_EQ(LayoutFrameName(c.Name), c.Frame) << c.Name.toStdString();
        }
    }
}

// A label whose name the lines cannot hold gets no field and no slot; the
// caller learns the first such name. A label without a name is passed
// over. Names the rule makes alike get frames of their own.
TEST_F(AutoLayoutTest, NamesTheLinesCannotHoldGetNoField)
{
    session.LoadScript(Script(QStringLiteral("deck.qlr"),
                              QStringLiteral("CARDS=2\n[A B]=1|2\n[A_B]=3|4\n[NAME]=x|y\n")));
    ASSERT_TRUE(session.Validate());
    // Labels that LINK makes of headers no script line could define.
    session.Deck().Run.Labels.Set(QStringLiteral("[NA\"ME]"), QStringLiteral("p|q"));
    session.Deck().Run.Labels.Set(QStringLiteral("[CO\rST]"), QStringLiteral("1|2"));
    // A header's trailing comma: a column without a name, nothing to place.
    session.Deck().Run.Labels.Set(QStringLiteral("[]"), QStringLiteral("|"));
    QString refusal;
    const QStringList lines = BuildAutoLayout(session.Deck(), {}, &refusal);
    EXPECT_EQ(refusal, QStringLiteral("The name <NA\"ME> cannot be used in a layout: it holds the character \""));
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QLatin1String("NA\""))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1Char('\r'))) << all.toStdString();
    // Three fields, one a row.
    for (const char* frame : {"<FRAME_A_B>=0%,0%,100%,33%", "<FRAME_A_B_2>=0%,33%,100%,33%",
                              "<FRAME_NAME>=0%,66%,100%,34%", "TEXT=\"1-{(A B)}\",[A B],<FRAME_A_B>",
                              "TEXT=\"1-{(A_B)}\",[A_B],<FRAME_A_B_2>"})
        EXPECT_TRUE(lines.contains(QLatin1String(frame))) << frame << "\n" << all.toStdString();
}

} // namespace
