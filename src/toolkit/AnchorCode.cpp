/*
 * Membership test against a fixed table, made on a copy of the text stripped of its "O" letters,
 * so the caller's text stays as it was.
 */
#include "toolkit/AnchorCode.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char16_t* kAnchorCodes[] = {
    u"TL",  u"TC",  u"TR",  u"CL",  u"CC",  u"CR",  u"BL",  u"BC",  u"BR",  u"TW",  u"CW",  u"BW",  u"HL",
    u"HC",  u"HR",  u"PTL", u"PTC", u"PTR", u"PCL", u"PCC", u"PCR", u"PBL", u"PBC", u"PBR", u"THR", u"BHR",
    u"BHL", u"THL", u"HRT", u"HRB", u"HLB", u"HLT", u"HTL", u"HTR", u"HBL", u"HBR", u"HF1", u"HF2", u"HF3",
    u"HF4", u"HF5", u"HF6", u"HP1", u"HP2", u"HP3", u"HP4", u"HP5", u"HP6", u"TTL", u"TTC", u"TTR", u"TCL",
    u"TCR", u"TBL", u"TBC", u"TBR", u"ET",  u"EB",  u"EL",  u"ER",  u"ED",  u"EG"};
static_assert(std::size(kAnchorCodes) == 62);

} // namespace

bool AnchorCode(const QString& text)
{
    // Matching is exact, so "tl" fails. A text of nothing but "O" letters becomes empty here and
    // passes like the empty text.
    QString code = text;
    code.remove(QLatin1Char('O'));
    if (code.isEmpty())
        return true;
    return std::any_of(std::begin(kAnchorCodes), std::end(kAnchorCodes),
                       [&code](const char16_t* known) { return code == QStringView(known); });
}
