// The HTMLIMAGE store of the deck and the pictures it puts into an HTML
// text: the img markup of a definition, the backwards scan that places
// pictures outside (or also inside) tags, and pictures with a variable text.
#pragma once

#include "toolkit/THImage.h"

#include <QString>

#include <functional>

class TCardRun;
class TListHImage;

// The img tags of a definition: count is the length of a variable text (0
// otherwise), scale the image factor of fitting; margins in percent with
// the setting html_imgmar_old, else in CSS pixels.
QString ImageTags(const THImage& image, int count, double scale, bool marginsInPercent);

// The div that places a picture's variable text.
QString ImagePositionDiv(bool under, double top, double left);

// Updates every field of the key's definition, or appends one; the key is
// upper-cased unless case-sensitive.
void DefineHtmlImage(TListHImage& images, const THImage& image);
// Removes the definition of the key (compared upper-cased).
void DeleteHtmlImage(TListHImage& images, const QString& key);

struct THtmlPlacement {
    QString Document;
    bool Rebuild = false; // a variable text got a font tag: build the document again
};

// Variable-text pictures first, then every other key found outside tags
// (also inside with insideTags), scanning from the end.
THtmlPlacement PlaceHtmlImages(const TListHImage& images, const QString& text, bool insideTags, double scale,
                               bool marginsInPercent);

// The picture file HTMLIMAGE or HTMLBORDER names: a web address is fetched
// into folder (a local file of the address's last name does not stand in
// for it, and its query is kept); a file as named (a relative one in
// folder), else under its file name in the zip folder or in folder. The
// name as cleaned when none is found.
QString FindOrFetchHtmlPicture(const QString& text, const QString& folder, const QString& zipFolder,
                               const std::function<void(const QString&)>& log);
