// Fetching a file from the web with the curl program (Debian package curl),
// started with an argument list, never through a shell. Only http and https
// addresses are fetched, redirects included; a reply whose HTTP status is
// not a success counts as a failure, and the target file is written only
// when the whole file has arrived, so no partial file is ever left.
#pragma once

#include <QString>

#include <functional>

// The program that downloads, found on the search path.
inline constexpr char kDownloadProgram[] = "curl";

// Downloads url into file, replacing it. False when the address is not an
// http or https one, curl is missing or fails, or the server's status is
// not 2xx, or the file is larger than maxBytes (when above 0), or the
// transfer takes longer than maxSeconds (when above 0; 300 otherwise);
// error then tells why. With httpsRedirects a redirect is followed only to
// an https address.
bool DownloadFile(const QString& url, const QString& file, QString* error = nullptr, qint64 maxBytes = 0,
    int maxSeconds = 0, bool httpsRedirects = false);

// An address the program fetches its own files from (the script library, a
// tool's data): https, or plain http to this machine's loopback address
// only, where no one can listen in (tests serve their files so).
bool IsSecureDownloadAddress(const QString& url);

// The local file for a picture named by a web address, downloading it when
// no earlier download can serve: the name is the text after the last "/"
// with forbidden characters replaced, in folder (the temporary folder when
// empty); an earlier file of that name, or of that name with ".jpg",
// ".jpeg", ".png", ".gif", ".bmp", ".tif", ".tiff" or ".webp" added, is
// used again. The address of every download is recorded beside it (file
// ".quillor-downloads" of the folder), and an address other than the one a
// name was downloaded from gets the name with a short hash of the address
// added, so two addresses never share a file. A name without extension
// gets the one its content shows. Only http and https addresses are
// fetched; any other text comes back unchanged. An empty text when the
// download fails. Each step is told to log ("Using downloaded image <path>",
// "Downloading image <name>...", "Image not found <address>").
QString FetchImageUrl(const QString& address, const QString& folder,
    const std::function<void(const QString&)>& log);

// The address from which an on-line sheet is downloaded as a workbook.
QString OnlineSheetExportUrl(const QString& sheetKey);

// A file whose extension is one of the pictures the program reads (.bmp,
// .jpg, .jpeg, .png, .gif, .tif, .tiff) loads as a picture; any other file
// counts as loadable.
bool IsLoadablePicture(const QString& file);
