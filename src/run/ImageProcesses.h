// "Save images MT": the deck's cards written by several copies of the
// program at once, each building and saving a slice of the deck. Nobody
// waits for them; each ends by itself when its slice is written.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct TImageProcesses {
    QString Script;
    // 0 BMP, 1 JPG, 2 PNG, 3 GIF, 4 TIFF, 5 CMYK TIFF, 6 PDF, 7 PDF/A
    int Format = 0;
    QString DpiText;          // empty: the deck's own
    double Oversample = 1.0;
    int Threads = 1;          // 1 .. 16
    int CardCount = 0;
    QString Path;             // the output folder
};

// The argument list of each copy, slice by slice: the format's switch,
// /DPI=, /OVERSAMPLE= (when not 1), /ID=, /RANGE=, /OUTPUT=, the script and
// /HIDE. An argument list holds every value whole, so no value can add a
// switch.
std::vector<QStringList> ImageProcessArguments(const TImageProcesses& request);

// Starts one copy of the program in the folder, not waiting for it.
bool StartImageProcess(const QStringList& arguments, const QString& folder);
