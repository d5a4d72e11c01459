// The deck's list of script versions (files with the time each was
// listed) and the text of the frames of the objects drawn on its card.
#pragma once

#include <QString>

class TDeck;

// Lists the file with the current time ("hh:mm:ss") unless it is listed;
// its place in the list (from 0) either way, for the main window to select.
int AddVersion(TDeck& deck, const QString& file);
// The stamps, one a line.
QString VersionListText(const TDeck& deck);
// The file or stamp of version n (from 0); empty outside the list.
QString VersionFileAt(const TDeck& deck, int n);
QString VersionStampAt(const TDeck& deck, int n);

// One line per object drawn on the current card: "<obj" + i + ">=" and its
// left, top, width and height in percent of the card, one decimal each.
QString ObjectFramesText(const TDeck& deck);
