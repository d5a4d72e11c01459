// Label references in directive lines as the validation leaves them: the
// plain reference (one label, nothing around it that the reference rules
// look at) and the cases beside it that take the general rules.
#include "labels/LabelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One row of the table. Labels and directive are kept apart so that the test can put the directive
// last, where its working line is looked up.
struct ReferenceLineCase {
    const char16_t* labels; // label lines before the directive line
    const char16_t* line;
    // Since segment marks are shown as braces, they look the same here as braces typed in the
    // script.
    const char16_t* written; // the working line, segment marks as { and }
};

TEST(LabelReferenceLines, PlainReferencesAndTheirNeighbours)
{
    // Small changes around a reference decide how it goes in. Spaces inside the brackets are part
    // of the name, so [ a ] is a missing label and not [a]. Number pairs swap their comma for a
    // semicolon, while text with a comma, semicolon or space gets quotes around the whole
    // sequence. A closing brace after [a] is enough to spread the elements, {xy}|{yy}, but in
    // a}[a]{b the braces face away and the segment stays whole. [pre[a]] asks for two missing
    // labels and leaves two empty elements.
    const ReferenceLineCase cases[] = {
        {u"[a] = x|y", u"TEXT=1-4,[a],0,0,6,1", u"TEXT=1-4,{x|y},0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,[A],0,0,6,1", u"TEXT=1-4,{x|y},0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,[ a ],0,0,6,1", u"TEXT=1-4, A ,0,0,6,1"},
        {u"[a] = x", u"TEXT=1-4,[a],0,0,6,1", u"TEXT=1-4,x,0,0,6,1"},
        {u"[a] = x \"y\"", u"TEXT=1-4,[a],0,0,6,1", u"TEXT=1-4,x \"y\",0,0,6,1"},
        {u"[a] = 1,2|3,4", u"TEXT=1-4,[a],0,0,6,1", u"TEXT=1-4,{1;2|3;4},0,0,6,1"},
        {u"[a] = x y|z", u"TEXT=1-4,[a],0,0,6,1", u"TEXT=1-4,{\"x y|z\"},0,0,6,1"},
        {u"[a] = x,y|z", u"TEXT=1-4,[a],0,0,6,1", u"TEXT=1-4,{\"x,y|z\"},0,0,6,1"},
        {u"[a] = x;y|z", u"TEXT=1-4,[a],0,0,6,1", u"TEXT=1-4,{\"x;y|z\"},0,0,6,1"},
        {u"[a] = \"x\"|y", u"TEXT=1-4,[a],0,0,6,1", u"TEXT=1-4,{x|y},0,0,6,1"},
        {u"[a] = x\u00A0z|y", u"TEXT=1-4,[a],0,0,6,1", u"TEXT=1-4,{\"x z|y\"},0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,\"Card [a]\",0,0,6,1", u"TEXT=1-4,\"Card {x|y}\",0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,\"Card [a]\",0,0,6,\"1\"", u"TEXT=1-4,\"Card {x|y}\",0,0,6,\"1\""},
        {u"[a] = x|y", u"TEXT=1-4,{[a]*2},0,0,6,1", u"TEXT=1-4,{x*2}|{y*2},0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,{x[a]},0,0,6,1", u"TEXT=1-4,{xx}|{xy},0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,[a]y},0,0,6,1", u"TEXT=1-4,{xy}|{yy},0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,a}[a]{b,0,0,6,1", u"TEXT=1-4,a}{x|y}{b,0,0,6,1"},
        {u"[a] = abc|def", u"TEXT=1-4,[a:2,2],0,0,6,1", u"TEXT=1-4,{bc|ef},0,0,6,1"},
        {u"[a] = x|y\n[b] = p|q", u"TEXT=1-4,[a|b],0,0,6,1", u"TEXT=1-4,{x|y|p|q},0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,[a][a],0,0,6,1", u"TEXT=1-4,{x|y}{x|y},0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,a][a],0,0,6,1", u"TEXT=1-4,a]{x|y},0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,[pre[a]],0,0,6,1", u"TEXT=1-4,{|},0,0,6,1"},
        {u"[n] = 1|2\n[card1] = a|b\n[card2] = c|d", u"TEXT=1-4,[card[n]],0,0,6,1", u"TEXT=1-4,{a|d},0,0,6,1"},
        {u"[\u00E9] = x|y", u"TEXT=1-4,[\u00C9],0,0,6,1", u"TEXT=1-4,{x|y},0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,[missing],0,0,6,1", u"TEXT=1-4,MISSING,0,0,6,1"},
        {u"[a] = x|y", u"TEXT=1-4,[],0,0,6,1", u"TEXT=1-4,,0,0,6,1"},
        {u"[a] = x|y\n[b] = [a]|z", u"TEXT=1-4,[b],0,0,6,1", u"TEXT=1-4,{x|y|z},0,0,6,1"},
    };
    // Messages are not compared here, so a row checks the written line and nothing else.
    for (const ReferenceLineCase& c : cases) {
        ScriptRun run;
        const QString labels = QString::fromUtf16(c.labels);
        const QString script = QStringLiteral("CARDS=4\n") + labels + u'\n' + QString::fromUtf16(c.line);
        run.Validate(script);
        const int last = run.Deck.Script().Lines.Count() - 1;
        // Stops before an index of -1 is used if the validation left no lines.
        ASSERT_GE(last, 0) << script.toStdString();
        EXPECT_EQ(run.Line(last), QString::fromUtf16(c.written)) << script.toStdString();
    }
}

} // namespace
