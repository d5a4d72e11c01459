// The buttons of the main window's side panel: a row and a layout code per
// button, placed by the panel's size.
#pragma once

#include <QRect>
#include <QString>

// A button's place in a panel of that width and height: layout 0 the whole
// width, 1 and 2 halves, 3 and 4 seven and three tenths, 5, 6 and 7 thirds;
// rows of h div 22 with a margin of h div 150, row 22 taking the rest.
QRect SideButtonGeometry(int row, int layout, int panelWidth, int panelHeight);

// A side button's caption from its action's: every single "&" (a mnemonic)
// dropped, "&&" (a shown "&") kept, so the button adds no Alt key of its own.
QString SideButtonCaption(const QString& actionCaption);
