// The checks of the pattern-drawing directives, row by row: a passing line
// and lines failing each kind of value, in the directive's order.
#include "engine/CheckCaseSupport.h"

namespace {

const TCheckCase kPatternCases[] = {
    {"GRID",
     "GRID=1,0,0,2,2,#000000,0.1,3,4,O\n"
     "GRID=x,0,0,0,2,#q,1mm,3%,4,Q\n",
     "2: Warning: The element width is zero\n"
     "2: Wrong range <x>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid expression <1mm>\n"
     "2: Invalid expression <3%>\n"
     "2: Invalid pattern <Q>, only O/D/S are accepted\n"},
    // An empty position is skipped, EMPTY is an inner colour, and the
    // hexagon side takes no sequence.
    {"HEXGRID",
     "HEXGRID=1,,,,,0.5,d l . - _,#000000,EMPTY,0.1\n"
     "HEXGRID=1,0,0,2,2,1|2,Q,#q,#kk,1cm\n",
     "2: Invalid expression <1|2>\n"
     "2: Invalid HEXGRID flags <Q>, only D/L/N/P/C/2/E/X/./-/_ are accepted\n"
     "2: Invalid color <#q>\n"
     "2: Invalid color <#kk>\n"
     "2: Invalid expression <1cm>\n"},
    // Braces do not make a factor pass: X is no expression character.
    {"TRACK",
     "TRACK=1,0,0,5,5,1,#000000,2,10,S|E,0.1,1.5,(2),O,any\n"
     "TRACK=x,0,0,5,5,1cm,#q,2%,1|2,Z,0.1,{X},1,K\n",
     "2: Wrong range <x>\n"
     "2: Invalid expression <1cm>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid expression <2%>\n"
     "2: Invalid TRACK flags <Z>, only S/E/H/L/C/R/F are accepted\n"
     "2: Invalid expression <{X}>\n"
     "2: Invalid pattern <K>, only O/D/S are accepted\n"},
    {"TRACKRECT",
     "TRACKRECT=1,0,0,5,5,1,#000000\n"
     "TRACKRECT=1,0,0,5,5,1,#000000,2,10,Z,,1,1|2\n",
     "2: Invalid TRACKRECT flags <Z>, only S/E/H/L/C/R/F are accepted\n"
     "2: Invalid expression <>\n"
     "2: Invalid expression <1|2>\n"},
    {"MANDALA",
     "MANDALA=1,0,0,2,2\n"
     "MANDALA=1,0,0,2,2,,,,,,,,#FF0000,10,,20,any\n"
     "MANDALA=1,0,0,2,0,5%,6,7,1,1cm,1,1,#FF0000|#00FF00,50%\n",
     "3: Warning: The element height is zero\n"
     "3: Invalid expression <5%>\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid color <#FF0000|#00FF00>\n"
     "3: Invalid integer expression <50%>\n"},
    {"VORONOI",
     "VORONOI=1,0,0,2,2,frames,   ,0.1\n"
     "VORONOI=1,0,0,2,0,frames,Q,1cm\n",
     "2: Warning: The element height is zero\n"
     "2: Invalid VORONOI flags <Q>, only E/M/K/R/H/D/G are accepted\n"
     "2: Invalid expression <1cm>\n"},
};

INSTANTIATE_TEST_SUITE_P(Patterns, DirectiveCheckCases, ::testing::ValuesIn(kPatternCases), CaseName);

} // namespace
