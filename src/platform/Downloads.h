// Fetching a file from the web with the curl program (Debian package curl),
// started with an argument list, never through a shell. Only http and https
// addresses are fetched, redirects included; a reply whose HTTP status is
// not a success counts as a failure, and the target file is written only
// when the whole file has arrived, so no partial file is ever left.
#pragma once

#include <QString>

// The program that downloads, found on the search path.
inline constexpr char kDownloadProgram[] = "curl";

// Downloads url into file, replacing it. False when the address is not an
// http or https one, curl is missing or fails, or the server's status is
// not 2xx; error then tells why.
bool DownloadFile(const QString& url, const QString& file, QString* error = nullptr);

// A file whose extension is one of the pictures the program reads (.bmp,
// .jpg, .jpeg, .png, .gif, .tif, .tiff) loads as a picture; any other file
// counts as loadable.
bool IsLoadablePicture(const QString& file);
