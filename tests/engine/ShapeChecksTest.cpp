// The checks of the shape directives: per directive a passing line, then
// lines that fail each kind of value the directive checks, with the size
// warning, the range check and the parameters in the directive's order.
#include "engine/CheckCaseSupport.h"

namespace {

// Holds one table row per shape directive: its name, a small script and the exact log text
// expected for it. The number before each message is the line within that row's script, counted
// from 1, so a line without a message there is one that passes. In each row the first line passes.
// The order of the messages counts as well as their text, and it differs by directive: a zero size
// is reported before a wrong range for ELLIPSE and CIRCLE, but after it for RECTANGLE and
// ROUNDRECT. The rows feed the parameterized suite at the end.
const TCheckCase kShapeCases[] = {
    {"BACKGROUND",
     "BACKGROUND=1,0,0,100%,100%,,e m,0.5,10,20,30\n"
     "BACKGROUND=1-,1,1,0,0,,Q,2cm,a,b,x\n"
     "BACKGROUND=1,2cm,,1,1,\n",
     "2: Warning: The element width is zero\n"
     "2: Warning: The element height is zero\n"
     "2: Wrong range <1->\n"
     "2: Invalid BACKGROUND flags <Q>, only E/M/K/S/I/N/O are accepted\n"
     "2: Invalid expression <2cm>\n"
     "2: Invalid expression <x>\n"
     "3: Invalid expression <2cm>\n"
     "3: Invalid expression <>\n"},
    // The range comes before the size warning; empty positions are skipped.
    {"RECTANGLE",
     "RECTANGLE=1,,,2,2,#FF0000|#00FF00,EMPTY,0.1\n"
     "RECTANGLE=x,2cm,0,0.0,1,EMPTY,#KK0000,1cm\n",
     "2: Wrong range <x>\n"
     "2: Warning: The element width is zero\n"
     "2: Invalid expression <2cm>\n"
     "2: Invalid color <EMPTY>\n"
     "2: Invalid color | keyword <#KK0000>\n"
     "2: Invalid expression <1cm>\n"},
    {"ROUNDRECT",
     "ROUNDRECT=1,0,0,2,2,#000000,,0.1,0.2,0.2,f r\n"
     "ROUNDRECT=x,0,0,2,0,#000000,#FFFFFF,1,2cm,1,X\n",
     "2: Wrong range <x>\n"
     "2: Warning: The element height is zero\n"
     "2: Invalid expression <2cm>\n"
     "2: Invalid ROUNDRECT flags <X>, only F/R are accepted\n"},
    {"ELLIPSE",
     "ELLIPSE=1,,,,,#FF0000\n"
     "ELLIPSE=0-,1,1,0,1,Q\n",
     "2: Warning: The element width is zero\n"
     "2: Wrong range <0->\n"
     "2: Invalid color <Q>\n"},
    // Unlike RECTANGLE an empty position fails.
    {"CIRCLE",
     "CIRCLE=1,1,1,2,2,#FF0000@90,EMPTY,0.2\n"
     "CIRCLE=1,,,2,2,#FF0000\n"
     "CIRCLE=x,1,1,0,2,#FF0000,#kk,2cm\n",
     "2: Invalid expression <>\n"
     "2: Invalid expression <>\n"
     "3: Warning: The element width is zero\n"
     "3: Wrong range <x>\n"
     "3: Invalid color | keyword <#kk>\n"
     "3: Invalid expression <2cm>\n"},
    {"RHOMBUS",
     "RHOMBUS=1,1,1,2,2,#FF0000,empty,0.2\n"
     "RHOMBUS=1,,1,2,0,#q\n",
     "2: Warning: The element height is zero\n"
     "2: Invalid expression <>\n"
     "2: Invalid color <#q>\n"},
    {"PIE",
     "PIE=1,,,2,2,0,90,#FF0000,EMPTY,0.1\n"
     "PIE=1,1,1,0,2,10%,9|0,#q,#kk,1mm\n",
     "2: Warning: The element width is zero\n"
     "2: Invalid expression <10%>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid color | keyword <#kk>\n"
     "2: Invalid expression <1mm>\n"},
    {"TRIANGLE",
     "TRIANGLE=1,0,0,1,1,2,0,#000000\n"
     "TRIANGLE=1,0,0,1,1,2,,#000000,none,1\n",
     "2: Invalid expression <>\n"
     "2: Invalid color | keyword <none>\n"},
    {"STAR",
     "STAR=1,0,0,2,2,5,0,0.5,#FF0000,EMPTY,0.1,10,any schema,rules\n"
     "STAR=1,0,0,2,2,5%,0,0.5,#q,,,1x\n",
     "2: Invalid expression <5%>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid expression <>\n"
     "2: Invalid expression <1x>\n"},
    {"POLYGON",
     "POLYGON=1,0,0,2,2,6,0,#FF0000,EMPTY,,1,6,100\n"
     "POLYGON=1,0,0,2,2,6,0,#FF0000,,,,,xyz\n"
     "POLYGON=1,0,0,2,2,6%,0,#FF0000,,1cm,1%,,,,,x,1,any,rules\n",
     "2: Zoom not valid: xyz\n"
     "3: Invalid expression <6%>\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <1%>\n"
     "3: Invalid expression <x>\n"},
    {"POLY",
     "POLY=1,0,0\n"
     "POLY=1,0,2cm,#q,#kk,x\n",
     "2: Invalid expression <2cm>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid color | keyword <#kk>\n"
     "2: Invalid expression <x>\n"},
    {"LINE",
     "LINE=1,0,0,1,1\n"
     "LINE=1,0,0,1,1,#000000,0.1,O|D,,,,,\n"
     "LINE=1,0,0,1,1,,,X,,,5%\n",
     "3: Invalid expression <>\n"
     "3: Invalid pattern <X>, only O/D/S are accepted\n"
     "3: Invalid expression <5%>\n"},
    {"LINERECT",
     "LINERECT=1,0,0,2,2,#000000,0.1,O,,,T|B,,,\n"
     "LINERECT=1,0,0,2,2,#000000,0.1,,1,1cm,Z,1%\n",
     "2: Invalid expression <1cm>\n"
     "2: Invalid LINERECT flags <Z>, only T/R/B/L/H/V/D/G are accepted\n"
     "2: Invalid expression <1%>\n"},
    {"BEZIER",
     "BEZIER=1,0,0,1,0,1,1,2,2,#000000\n"
     "BEZIER=1,0,0,1,0,1,1,2,2,#000000,,2cm,,1%\n",
     "2: Invalid expression <2cm>\n"
     "2: Invalid expression <1%>\n"},
    // The range alone restarts the path.
    {"BEZIERS",
     "BEZIERS=1\n"
     "BEZIERS=1,0,0,1,1,#000000,0.1\n"
     "BEZIERS=x,0,0,1,1cm,#q\n",
     "3: Wrong range <x>\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid color <#q>\n"},
    {"SYMBOL",
     "SYMBOL=1,AB,0,0,1,1,#000000\n"
     "SYMBOL=1,AB,0,0,1,0,#000000,empty,x1\n",
     "2: Warning: The element height is zero\n"
     "2: Invalid expression <x1>\n"},
    // EMPTY is no background colour of a code.
    {"QRCODE",
     "QRCODE=1,\"hello\",0,0,2,2,#000000,#FFFFFF\n"
     "QRCODE=1,\"x\",0,0,2,2,#000000,EMPTY\n",
     "2: Invalid color <EMPTY>\n"},
};

// Each row becomes a test of its own, so a failing directive does not hide the others. To extend
// the checks, add script lines at the end of a row where possible: a line put in the middle shifts
// the numbers of the messages after it. In CIRCLE, for example, the second line leaves two
// positions empty and so gives two messages with 2, and the third gives four with 3: zero width,
// range x, colour #kk and 2cm. Googletest needs the names returned by the generator to be unique
// within this instantiation and valid as test names.
INSTANTIATE_TEST_SUITE_P(Shapes, DirectiveCheckCases, ::testing::ValuesIn(kShapeCases), CaseName);

} // namespace
