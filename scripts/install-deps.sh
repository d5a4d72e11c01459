#!/usr/bin/env bash
# Installs every Debian package Quillor needs to build, run and test.
# Idempotent: packages already present are skipped, nothing is asked.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build ccache pkg-config git lld python3
  # Qt 6
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev qt6-pdf-dev
  qt6-charts-dev libqt6opengl6-dev qt6-image-formats-plugins libgl-dev
  # editor, archives, pictures, PDF, codes
  libqscintilla2-qt6-dev libquazip1-qt6-dev libtiff-dev libgif-dev libpng-dev
  libjpeg-dev libqrencode-dev libqpdf-dev qpdf librsvg2-dev libfontconfig-dev
  # deflate of the fast PNG level (on by default; cmake -DQUILLOR_ISAL=OFF leaves it to zlib)
  libisal-dev
  # HTML text: litehtml lays documents out, a QPainter container of ours paints them
  liblitehtml-dev
  # the card store: its codec and the PostgreSQL driver of the database back end
  libzstd-dev libqt6sql6-psql
  # CMYK copies of PDF files and pictures of PDF pages (also LOADPDF's external engine)
  ghostscript
  # VECTOR's external engine: SVG pictures converted to PNG
  inkscape
  # linked workbooks: .xlsx/.xlsm/.ods read (liborcus with ixion and boost headers), .xls read
  liborcus-dev libixion-dev libboost-dev libfreexl-dev
  # linked SQLite databases: the time limit and cell bound set on the driver's handle;
  # PostgreSQL's client library, to cancel a linked query on the server
  libsqlite3-dev libpq-dev
  # downloads (DOWNLOAD and linked on-line data, the version check) and the print shop's web API
  curl
  # the print shop's API key kept in the system keyring (Secret Service)
  libsecret-1-dev
  # registering the script extension for the user (xdg-mime, update-mime-database)
  xdg-utils shared-mime-info
  # tests and benchmarks
  libgtest-dev googletest libbenchmark-dev
  # fuzzing (cmake -DQUILLOR_FUZZ=ON): clang and its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # rendering written PDF pages back to pictures in the output tests
  poppler-utils
  # reading QR codes back from built cards in the shape tests
  zbar-tools
  # a PostgreSQL server the store tests start, and an independent TIFF reader
  postgresql libtiff-tools
  # HTML text engines E and K (and their tests): the headless browser
  chromium
  # fonts the tests and example decks rely on
  fonts-dejavu-core fonts-liberation2
  # a Secret Service the keyring test starts in a session bus of its own
  gnome-keyring dbus-bin
  # a comma-decimal locale for the locale-independence tests
  locales-all
  # a virtual display for screenshots of the windows (xvfb-run, scripts/screenshots.sh)
  xvfb xauth qt6-qpa-plugins
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
