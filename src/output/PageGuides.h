// The BORDER and GAP guidelines of a page as line commands: full lines
// across or down the sheet, marks in the margins, crosses at the card
// corners and gap middles, or short lines along the card edges; each guide
// drawn as 2n + 1 parallel lines for n guides, coloured from its colour
// list in turn.
#pragma once

#include "output/PageCommands.h"
#include "output/PageLayout.h"

// The centre of the printable area of a page, across and down.
qint64 GuideCentreX(const TPageLayout& layout, int page);
qint64 GuideCentreY(const TPageLayout& layout, int page);

// Appends the guides of page (from 1) unless PAGE E or O leaves them off it.
void AddPageGuides(TPageCommands& commands, const TPageLayout& layout, int page);
